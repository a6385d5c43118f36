#include "ceos/ceos_problem.h"

#include <algorithm>

namespace ceos {

void Problem::NoteFile(const std::u16string& file, const std::string& what) {
    Keep(file, ": " + what);
}

void Problem::NoteRecord(const std::u16string& file, uint32_t record, const char* kind,
                         uint64_t offset, const std::string& what) {
    Keep(file, ": record " + std::to_string(record) + " (" + kind + "), offset " +
                   std::to_string(offset) + ": " + what);
}

// Every reason once, in the order found. The list is bounded so that a file
// of many bad fields cannot grow it without end.
void Problem::Keep(const std::u16string& file, const std::string& rest) {
    std::u16string text = file;
    for (unsigned char c : rest) text.push_back(char16_t(c < 0x80 ? c : '?'));
    NoteText(text);
}

void Problem::NoteText(const std::u16string& text) {
    if (lines_.size() >= kMaxProblems) return;
    if (std::find(lines_.begin(), lines_.end(), text) != lines_.end()) return;
    if (!text_.empty()) text_.push_back(u'\n');
    text_ += text;
    lines_.push_back(text);
}

}  // namespace ceos
