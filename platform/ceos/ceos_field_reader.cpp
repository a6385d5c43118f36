#include "ceos/ceos_field_reader.h"

#include <cmath>

#include "ceos/ceos_fields.h"

namespace ceos {

namespace {
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }
}  // namespace

bool FieldReader::Fail(uint32_t fieldOffset, const std::string& what) {
    if (refusing_) {
        problem_->RefuseRecord(file_, record_.number, kind_, fieldOffset, what);
        return false;
    }
    problem_->NoteRecord(file_, record_.number, kind_, fieldOffset, what);
    return false;
}

bool FieldReader::Outside(uint32_t offset, const char* what) {
    return Fail(offset, std::string(what) + " lies outside the record");
}

bool FieldReader::OutOfRange(uint32_t offset, const char* what, int64_t value) {
    return Fail(offset, std::string(what) + " " + std::to_string(value) + " is out of range");
}

bool FieldReader::NotFinite(uint32_t offset, const char* what) {
    return Fail(offset, std::string(what) + " is not finite");
}

std::string FieldReader::Text(Field field) const {
    if (uint64_t(field.offset) + field.width > record_.bytes.size()) return std::string();
    return TrimmedText(record_.bytes.data() + field.offset, field.width);
}

bool FieldReader::Int(Field field, const char* what, int64_t lo, int64_t hi, int64_t* out) {
    if (!Inside(field.offset, field.width, what)) return false;
    int64_t value = 0;
    const Ascii r = ParseAsciiInt(record_.bytes.data() + field.offset, field.width, &value);
    if (r == Ascii::Blank) return Fail(field.offset, std::string(what) + " is blank");
    if (r == Ascii::Bad) return Fail(field.offset, std::string(what) + " " + Quoted(Text(field)) + " is not a number");
    if (value < lo || value > hi) {
        return Fail(field.offset, std::string(what) + " " + std::to_string(value) + " is out of range");
    }
    *out = value;
    return true;
}

bool FieldReader::Real(Field field, const char* what, double* out, bool* set) {
    if (!Inside(field.offset, field.width, what)) return false;
    double value = 0.0;
    const Ascii r = ParseAsciiReal(record_.bytes.data() + field.offset, field.width, &value);
    if (r == Ascii::Blank) {
        if (set == nullptr) return Fail(field.offset, std::string(what) + " is blank");
        *set = false;
        return true;
    }
    if (r == Ascii::Bad) {
        return Fail(field.offset, std::string(what) + " " + Quoted(Text(field)) + " is not a finite number");
    }
    *out = value;
    if (set != nullptr) *set = true;
    return true;
}

bool FieldReader::B8Array(uint32_t offset, uint32_t n, const char* what, double* out) {
    // One bounds check for the whole array; only an array that runs out of
    // the record goes value by value, to name the first value outside.
    if (uint64_t(offset) + 8 * uint64_t(n) > record_.bytes.size()) {
        for (uint32_t i = 0; i < n; ++i) {
            if (!B8(offset + 8 * i, what, &out[i])) return false;
        }
        return true;
    }
    const uint8_t* p = record_.bytes.data() + offset;
    for (uint32_t i = 0; i < n; ++i) {
        const double value = BigF64(p + size_t{8} * i);
        if (!std::isfinite(value)) return NotFinite(offset + 8 * i, what);
        out[i] = value;
    }
    return true;
}

}  // namespace ceos
