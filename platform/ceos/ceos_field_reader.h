// Reads the fields of one record, checking each, and keeps the first
// reason with the byte offset of the field that failed.
#ifndef ORVU_PLATFORM_CEOS_FIELD_READER_H
#define ORVU_PLATFORM_CEOS_FIELD_READER_H

#include <cstdint>
#include <string>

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
    // Big-endian binary fields; B8 values must be finite.
    bool B4(Field field, const char* what, int64_t lo, int64_t hi, int32_t* out);
    bool B8(uint32_t offset, const char* what, double* out);
    bool B8Array(uint32_t offset, uint32_t n, const char* what, double* out);
    // Notes a reason at the field's offset; always false.
    bool Fail(uint32_t fieldOffset, const std::string& what);
    // From now on each reason of this reader is also a refusal: the fields
    // it reads are ones the model cannot do without.
    void Refusing(bool on) { refusing_ = on; }

private:
    bool Inside(uint32_t offset, uint32_t width, const char* what);
    const Record& record_;
    const std::u16string& file_;
    const char* kind_;
    Problem* problem_;
    bool refusing_ = false;
};

}  // namespace ceos

#endif
