// The first thing found wrong with a dataset, kept as wide text naming the
// file, record, byte offset and what was wrong.
#ifndef ORVU_PLATFORM_CEOS_PROBLEM_H
#define ORVU_PLATFORM_CEOS_PROBLEM_H

#include <cstdint>
#include <string>

namespace ceos {

class Problem {
public:
    // "<file>: <what>"
    void NoteFile(const std::u16string& file, const std::string& what);
    // "<file>: record <n> (<kind>), offset <o>: <what>", o counted from
    // the record's first byte, as the layout tables count.
    void NoteRecord(const std::u16string& file, uint32_t record, const char* kind,
                    uint64_t offset, const std::string& what);
    // Text already formed, such as another holder's reason with a preface.
    void NoteText(const std::u16string& text) {
        if (text_.empty()) text_ = text;
    }
    bool Any() const { return !text_.empty(); }
    const char16_t* Text() const { return text_.empty() ? nullptr : text_.c_str(); }

private:
    void Keep(const std::u16string& file, const std::string& rest);
    std::u16string text_;
};

}  // namespace ceos

#endif
