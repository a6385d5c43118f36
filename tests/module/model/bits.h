// Bit patterns of doubles, for bit-exact assertions.
#ifndef ORVU_TESTS_MODEL_BITS_H
#define ORVU_TESTS_MODEL_BITS_H

#include <cstdint>
#include <cstring>

inline uint64_t Bits(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline uint32_t FloatBits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

#endif
