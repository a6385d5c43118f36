#include "ceos/ceos_problem.h"

#include <algorithm>

namespace ceos {

std::string Problem::Where(uint32_t record, const char* kind, uint64_t offset, const std::string& what) {
    return ": record " + std::to_string(record) + " (" + kind + "), offset " + std::to_string(offset) + ": " +
           what;
}

std::u16string Problem::Line(const std::u16string& file, const std::string& rest) {
    std::u16string text;
    text.reserve(file.size() + rest.size());
    text = file;
    for (unsigned char c : rest) text.push_back(char16_t(c < 0x80 ? c : '?'));
    return text;
}

void Problem::NoteFile(const std::u16string& file, const std::string& what) { NoteText(Line(file, ": " + what)); }

void Problem::NoteRecord(const std::u16string& file, uint32_t record, const char* kind,
                         uint64_t offset, const std::string& what) {
    NoteText(Line(file, Where(record, kind, offset, what)));
}

// Every reason once, in the order found. The list is bounded so that a file
// of many bad fields cannot grow it without end.
void Problem::NoteText(const std::u16string& text) {
    if (lines_.size() >= kMaxProblems) return;
    if (std::find(lines_.begin(), lines_.end(), text) != lines_.end()) return;
    if (!text_.empty()) text_.push_back(u'\n');
    text_ += text;
    lines_.push_back(text);
}

void Problem::RefuseFile(const std::u16string& file, const std::string& what) { RefuseText(Line(file, ": " + what)); }

void Problem::RefuseRecord(const std::u16string& file, uint32_t record, const char* kind, uint64_t offset,
                           const std::string& what, Scope scope) {
    RefuseText(Line(file, Where(record, kind, offset, what)), scope);
}

void Problem::RefuseText(const std::u16string& text, Scope scope) {
    NoteText(text);
    if (refusals_.size() >= kMaxProblems) return;
    if (std::find(refusals_.begin(), refusals_.end(), text) != refusals_.end()) return;
    if (!refusalText_.empty()) refusalText_.push_back(u'\n');
    refusalText_ += text;
    refusals_.push_back(text);
    if (scope == Scope::SetOnly) return;
    if (!modelText_.empty()) modelText_.push_back(u'\n');
    modelText_ += text;
}

}  // namespace ceos
