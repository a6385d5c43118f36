#include "ceos/ceos_problem.h"

namespace ceos {

void Problem::NoteFile(const std::u16string& file, const std::string& what) {
    Keep(file, ": " + what);
}

void Problem::NoteRecord(const std::u16string& file, uint32_t record, const char* kind,
                         uint64_t offset, const std::string& what) {
    Keep(file, ": record " + std::to_string(record) + " (" + kind + "), offset " +
                   std::to_string(offset) + ": " + what);
}

void Problem::Keep(const std::u16string& file, const std::string& rest) {
    if (!text_.empty()) return;  // the first reason is the one worth reporting
    std::u16string text = file;
    for (unsigned char c : rest) text.push_back(char16_t(c < 0x80 ? c : '?'));
    text_.swap(text);
}

}  // namespace ceos
