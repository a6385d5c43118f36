// Decoding of single CEOS fields: big-endian binary numbers and strictly
// parsed ASCII numbers. Callers pass spans that lie inside their buffer.
#ifndef ORVU_PLATFORM_CEOS_FIELDS_H
#define ORVU_PLATFORM_CEOS_FIELDS_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace ceos {

uint32_t BigU32(const uint8_t* p);
int32_t BigI32(const uint8_t* p);
uint16_t BigU16(const uint8_t* p);
double BigF64(const uint8_t* p);

enum class Ascii { Ok, Blank, Bad };

// Blanks (spaces or NULs) around the number are allowed; an all-blank
// field is Blank. Integers: optional sign and up to 18 digits.
Ascii ParseAsciiInt(const uint8_t* p, size_t width, int64_t* out);
// Reals: sign, digits with an optional point, optional exponent E or D.
// The result is finite, or the field is Bad.
Ascii ParseAsciiReal(const uint8_t* p, size_t width, double* out);
// The field with surrounding blanks removed.
std::string TrimmedText(const uint8_t* p, size_t width);

}  // namespace ceos

#endif
