// Reads the fields of one record, checking each, and keeps the first
// reason with the byte offset of the field that failed.
#ifndef ORVU_PLATFORM_CEOS_FIELD_READER_H
#define ORVU_PLATFORM_CEOS_FIELD_READER_H

#include <cmath>
#include <cstdint>
#include <string>

#include "ceos/ceos_fields.h"
#include "ceos/ceos_layout.h"
#include "ceos/ceos_problem.h"
#include "ceos/ceos_record_file.h"

namespace ceos {

class FieldReader {
public:
    FieldReader(const Record& record, const std::u16string& file, const char* kind,
                Problem* problem)
        : record_(record), file_(file), kind_(kind), problem_(problem) {}

    // ASCII integer in [lo, hi]; a blank field is an error.
    bool Int(Field field, const char* what, int64_t lo, int64_t hi, int64_t* out);
    // ASCII real; *set tells whether the field held a number (blank: not
    // set, *out untouched). With set null a blank field is an error.
    bool Real(Field field, const char* what, double* out, bool* set = nullptr);
    std::string Text(Field field) const;
    // Big-endian binary fields; B8 values must be finite. Inline: node
    // records read thousands of them, and only a failure needs more.
    bool B4(Field field, const char* what, int64_t lo, int64_t hi, int32_t* out) {
        if (!Inside(field.offset, 4, what)) return false;
        const int32_t value = BigI32(record_.bytes.data() + field.offset);
        if (value < lo || value > hi) return OutOfRange(field.offset, what, value);
        *out = value;
        return true;
    }
    bool B8(uint32_t offset, const char* what, double* out) {
        if (!Inside(offset, 8, what)) return false;
        const double value = BigF64(record_.bytes.data() + offset);
        if (!std::isfinite(value)) return NotFinite(offset, what);
        *out = value;
        return true;
    }
    bool B8Array(uint32_t offset, uint32_t n, const char* what, double* out);
    // Notes a reason at the field's offset; always false.
    bool Fail(uint32_t fieldOffset, const std::string& what);
    // From now on each reason of this reader is also a refusal: the fields
    // it reads are ones the model cannot do without.
    void Refusing(bool on) { refusing_ = on; }

private:
    bool Inside(uint32_t offset, uint32_t width, const char* what) {
        return uint64_t(offset) + width <= record_.bytes.size() || Outside(offset, what);
    }
    // The failures of the fields above; always false.
    bool Outside(uint32_t offset, const char* what);
    bool OutOfRange(uint32_t offset, const char* what, int64_t value);
    bool NotFinite(uint32_t offset, const char* what);
    const Record& record_;
    const std::u16string& file_;
    const char* kind_;
    Problem* problem_;
    bool refusing_ = false;
};

}  // namespace ceos

#endif
