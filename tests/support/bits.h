// Bit patterns of doubles, for bit-exact assertions, and the distance of
// two doubles in units in the last place.
#ifndef ORVU_TESTS_SUPPORT_BITS_H
#define ORVU_TESTS_SUPPORT_BITS_H

#include <cstdint>
#include <cstring>
#include <limits>

inline uint64_t Bits(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline double FromBits(uint64_t bits) {
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Doubles mapped onto integers in their order, so that neighbours differ
// by one across zero too.
inline int64_t OrderedBits(double value) {
    int64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits < 0 ? std::numeric_limits<int64_t>::min() - bits : bits;
}

inline int64_t UlpDistance(double a, double b) {
    const int64_t d = OrderedBits(a) - OrderedBits(b);
    return d < 0 ? -d : d;
}

inline uint32_t FloatBits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

#endif
