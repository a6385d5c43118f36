// The system-independent arcsine: exact where the answer is a double
// (0, +-1), odd bit for bit, and correctly rounded: every argument of a
// million drawn over [-1, 1] against the correctly rounded asin that
// mpmath computed at 200 bits (asin_reference.py), and the midpoint
// decision of the rare hard cases on its own, from off-by-one candidates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "orbit/asin_midpoint.h"
#include "orbit/portable_asin.h"
#include "support/bits.h"

namespace {

TEST(PortableAsin, ExactPointsOddnessAndClamping) {
    EXPECT_EQ(PortableAsin(0.0), 0.0);
    EXPECT_TRUE(std::signbit(PortableAsin(-0.0)));
    EXPECT_EQ(PortableAsin(1.0), 1.5707963267948966);
    EXPECT_EQ(PortableAsin(-1.0), -1.5707963267948966);
    EXPECT_EQ(PortableAsin(1.0000001), PortableAsin(1.0));
    EXPECT_EQ(PortableAsin(-3.0), PortableAsin(-1.0));
    EXPECT_TRUE(std::isnan(PortableAsin(std::nan(""))));
    for (double x : {1e-300, 1e-8, 0.25, 0.5, 0.5000000000000001, 0.7071067811865476, 0.999999}) {
        EXPECT_EQ(OrderedBits(PortableAsin(-x)), OrderedBits(-PortableAsin(x))) << x;
    }
}

struct Pair {
    double x;
    double asin;
};

// Little-endian 64-bit patterns, as asin_reference.py writes them.
std::vector<Pair> ReadReference(const char* path) {
    std::vector<Pair> pairs;
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return pairs;
    unsigned char bytes[16];
    while (std::fread(bytes, 1, sizeof bytes, f) == sizeof bytes) {
        uint64_t v[2] = {0, 0};
        for (int k = 0; k < 2; ++k)
            for (int b = 7; b >= 0; --b) v[k] = (v[k] << 8) | bytes[8 * k + b];
        pairs.push_back({FromBits(v[0]), FromBits(v[1])});
    }
    std::fclose(f);
    return pairs;
}

// A cross build has none: the path is empty and the reference too.
#ifndef ORVU_ASIN_REFERENCE
#define ORVU_ASIN_REFERENCE ""
#endif

const std::vector<Pair>& Reference() {
    static const std::vector<Pair> pairs = ReadReference(ORVU_ASIN_REFERENCE);
    return pairs;
}

TEST(PortableAsin, CorrectlyRoundedOnAMillionArguments) {
    const std::vector<Pair>& pairs = Reference();
    if (pairs.empty()) GTEST_SKIP() << "no mpmath reference (python3-mpmath missing, or a cross build)";
    ASSERT_GE(pairs.size(), 1000000u);
    size_t wrong = 0;
    for (const Pair& p : pairs) {
        if (Bits(PortableAsin(p.x)) == Bits(p.asin)) continue;
        if (++wrong <= 5) ADD_FAILURE() << std::hexfloat << "asin(" << p.x << ") = " << PortableAsin(p.x)
                                        << ", correctly rounded " << p.asin;
    }
    EXPECT_EQ(wrong, 0u) << "of " << pairs.size();
}

TEST(PortableAsin, MidpointDecisionSettlesCandidatesOneUnitOff) {
    const std::vector<Pair>& pairs = Reference();
    if (pairs.empty()) GTEST_SKIP() << "no mpmath reference (python3-mpmath missing, or a cross build)";
    int checked = 0;
    for (size_t i = 0; i < pairs.size() && checked < 3000; ++i) {
        const double a = std::fabs(pairs[i].x), y = std::fabs(pairs[i].asin);
        if (!(a >= 0x1p-27 && a < 1.0)) continue;
        for (double candidate : {y, std::nextafter(y, 0.0), std::nextafter(y, 2.0)})
            ASSERT_EQ(Bits(AsinRoundedNear(a, candidate)), Bits(y)) << std::hexfloat << a << " from " << candidate;
        ++checked;
    }
    EXPECT_EQ(checked, 3000);
}

}  // namespace
