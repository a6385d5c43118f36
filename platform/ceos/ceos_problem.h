// Everything found wrong with a dataset, one reason a line in the order
// found (the first line is the first reason), as wide text naming the file,
// record, byte offset and what was wrong.
#ifndef ORVU_PLATFORM_CEOS_PROBLEM_H
#define ORVU_PLATFORM_CEOS_PROBLEM_H

#include <cstdint>
#include <string>
#include <vector>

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
    void NoteText(const std::u16string& text);
    // The same for a value that would make the model wrong: the reason is
    // listed as any other and also counted among the refusals, which stop
    // a host from building the model (or the set from passing a check).
    // A refusal of the set alone (an image file cut short) stops the check
    // but leaves the model, which does not read pixels, to be built.
    enum class Scope { Model, SetOnly };
    void RefuseFile(const std::u16string& file, const std::string& what);
    void RefuseRecord(const std::u16string& file, uint32_t record, const char* kind, uint64_t offset,
                      const std::string& what, Scope scope = Scope::Model);
    void RefuseText(const std::u16string& text, Scope scope = Scope::Model);
    // Every refusal, one a line, or null.
    const char16_t* Refusals() const { return refusalText_.empty() ? nullptr : refusalText_.c_str(); }
    // Those that refuse the model, one a line, or null.
    const char16_t* ModelRefusals() const { return modelText_.empty() ? nullptr : modelText_.c_str(); }
    bool Any() const { return !lines_.empty(); }
    // The first reason: what went wrong first is what a caller reports.
    const char16_t* Text() const { return lines_.empty() ? nullptr : lines_.front().c_str(); }
    // Every reason, one a line.
    const char16_t* All() const { return text_.empty() ? nullptr : text_.c_str(); }
    size_t Count() const { return lines_.size(); }
    static constexpr uint32_t kMaxProblems = 64;

private:
    static std::u16string Line(const std::u16string& file, const std::string& rest);
    static std::string Where(uint32_t record, const char* kind, uint64_t offset, const std::string& what);
    std::vector<std::u16string> lines_;
    std::u16string text_;
    std::vector<std::u16string> refusals_;
    std::u16string refusalText_, modelText_;
};

}  // namespace ceos

#endif
