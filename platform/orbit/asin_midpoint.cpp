#include "orbit/asin_midpoint.h"

#include <cstdint>
#include <cstring>

namespace {

// Unsigned fixed point: limb 8 holds the units, limbs 0 to 7 the 256 bits
// of the fraction, least significant first.
constexpr int kLimbs = 9;
constexpr int kFractionBits = 256;

struct Fixed {
    uint32_t limb[kLimbs];
};

Fixed Zero() {
    Fixed f;
    std::memset(f.limb, 0, sizeof f.limb);
    return f;
}

uint64_t BitsOf(double d) {
    uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}

// A positive normal double below 2^32 whose lowest bit lies at or above
// 2^-256, exactly.
Fixed FromDouble(double d) {
    const uint64_t bits = BitsOf(d);
    const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    const int shift = static_cast<int>((bits >> 52) & 0x7FF) - 1075 + kFractionBits;
    Fixed f = Zero();
    for (int bit = 0; bit <= 52; ++bit) {
        if (((mantissa >> bit) & 1U) == 0) continue;
        const int at = shift + bit;
        f.limb[at / 32] |= uint32_t{1} << (at % 32);
    }
    return f;
}

Fixed Add(const Fixed& a, const Fixed& b) {
    Fixed r;
    uint64_t carry = 0;
    for (int i = 0; i < kLimbs; ++i) {
        const uint64_t s = uint64_t{a.limb[i]} + b.limb[i] + carry;
        r.limb[i] = static_cast<uint32_t>(s);
        carry = s >> 32;
    }
    return r;
}

// a - b for a >= b.
Fixed Subtract(const Fixed& a, const Fixed& b) {
    Fixed r;
    int64_t borrow = 0;
    for (int i = 0; i < kLimbs; ++i) {
        int64_t d = int64_t{a.limb[i]} - b.limb[i] - borrow;
        borrow = d < 0 ? 1 : 0;
        if (d < 0) d += int64_t{1} << 32;
        r.limb[i] = static_cast<uint32_t>(d);
    }
    return r;
}

int Compare(const Fixed& a, const Fixed& b) {
    for (int i = kLimbs - 1; i >= 0; --i) {
        if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
    }
    return 0;
}

bool IsZero(const Fixed& a) { return Compare(a, Zero()) == 0; }

// a b, the fraction cut to 256 bits (rounded down); both below 2^16.
Fixed Multiply(const Fixed& a, const Fixed& b) {
    uint64_t wide[2 * kLimbs + 1] = {};
    for (int i = 0; i < kLimbs; ++i) {
        uint64_t carry = 0;
        for (int j = 0; j < kLimbs; ++j) {
            const uint64_t t = uint64_t{a.limb[i]} * b.limb[j] + wide[i + j] + carry;
            wide[i + j] = t & 0xFFFFFFFFU;
            carry = t >> 32;
        }
        wide[i + kLimbs] += carry;
    }
    Fixed r;
    for (int i = 0; i < kLimbs; ++i) r.limb[i] = static_cast<uint32_t>(wide[i + kFractionBits / 32]);
    return r;
}

// a / d, rounded down.
Fixed DivideSmall(const Fixed& a, uint32_t d) {
    Fixed r;
    uint64_t rest = 0;
    for (int i = kLimbs - 1; i >= 0; --i) {
        const uint64_t t = (rest << 32) | a.limb[i];
        r.limb[i] = static_cast<uint32_t>(t / d);
        rest = t % d;
    }
    return r;
}

// sin(m) for 0 < m < 2, by its Taylor series; every term is cut to 256
// bits, so the sum is within 2^-248 of the sine.
Fixed Sine(const Fixed& m) {
    const Fixed m2 = Multiply(m, m);
    Fixed term = m, plus = m, minus = Zero();
    for (uint32_t k = 1; k < 200; ++k) {
        term = DivideSmall(Multiply(term, m2), (2 * k) * (2 * k + 1));
        if (IsZero(term)) break;
        if ((k & 1U) != 0) {
            minus = Add(minus, term);
        } else {
            plus = Add(plus, term);
        }
    }
    return Subtract(plus, minus);
}

double Neighbour(double d, int step) {
    uint64_t bits = BitsOf(d);
    bits = step > 0 ? bits + 1 : bits - 1;
    double r = 0.0;
    std::memcpy(&r, &bits, sizeof r);
    return r;
}

// Whether a lies above sin of the midpoint between d and its neighbour.
bool AboveSineOfMidpoint(double a, double d, int step) {
    const double n = Neighbour(d, step);
    // d + n is exact in fixed point; halve it by one bit.
    const Fixed m = DivideSmall(Add(FromDouble(d), FromDouble(n)), 2);
    return Compare(FromDouble(a), Sine(m)) > 0;
}

}  // namespace

double AsinRoundedNear(double a, double candidate) {
    double y = candidate;
    // At most one step either way for a candidate within one unit.
    for (int i = 0; i < 2; ++i) {
        if (AboveSineOfMidpoint(a, y, +1)) {
            y = Neighbour(y, +1);
        } else if (!AboveSineOfMidpoint(a, y, -1)) {
            y = Neighbour(y, -1);
        } else {
            break;
        }
    }
    return y;
}
