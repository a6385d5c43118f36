// Decoding of single CEOS fields: big-endian binary numbers and strictly
// parsed ASCII numbers. Callers pass spans that lie inside their buffer.
#ifndef ORVU_PLATFORM_CEOS_FIELDS_H
#define ORVU_PLATFORM_CEOS_FIELDS_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace ceos {

// Inline: an attitude record holds thousands of these, each a load and a
// byte swap, which a call would cost more than.
inline uint32_t BigU32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

inline int32_t BigI32(const uint8_t* p) {
    const uint32_t u = BigU32(p);
    int32_t v;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

inline uint16_t BigU16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }

inline double BigF64(const uint8_t* p) {
    uint64_t u = 0;
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(&u, p, sizeof u);
    u = __builtin_bswap64(u);
#else
    for (int i = 0; i < 8; ++i) u = (u << 8) | p[i];
#endif
    double v;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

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
