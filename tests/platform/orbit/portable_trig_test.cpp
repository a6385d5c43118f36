// The system-independent sine and cosine: exact at zero, odd and even bit
// for bit, within two units in the last place of the C library across the
// angles a scene holds and past them, and the same bits on every system
// (the fixed patterns below are checked natively and under wine alike).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "orbit/portable_trig.h"
#include "support/bits.h"

namespace {

TEST(PortableTrig, ZeroSymmetryAndNonFinite) {
    EXPECT_EQ(Bits(PortableSin(0.0)), Bits(0.0));
    EXPECT_EQ(Bits(PortableSin(-0.0)), Bits(-0.0));
    EXPECT_EQ(PortableCos(0.0), 1.0);
    EXPECT_EQ(PortableCos(-0.0), 1.0);
    for (double x : {1e-300, 1e-8, 0.5, 0.7853981633974483, 1.5707963267948966, 3.0, 6.5, 1000.25}) {
        EXPECT_EQ(Bits(PortableSin(-x)), Bits(-PortableSin(x))) << x;
        EXPECT_EQ(Bits(PortableCos(-x)), Bits(PortableCos(x))) << x;
    }
    for (double x : {std::nan(""), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
        EXPECT_TRUE(std::isnan(PortableSin(x)));
        EXPECT_TRUE(std::isnan(PortableCos(x)));
    }
}

// The Windows runtime's (wine's) sin and cos reduce the argument with an
// absolute error of about |x| 1e-21, which next to a zero or for a large
// argument is many ulp; glibc's are within an ulp everywhere. So natively
// every point is held to two ulp, and under Windows a point is also close
// within 2^-60 max(1, |x|) absolute; TheSameBitsEverywhere ties the two.
bool CloseToLibrary(double x, double ours, double library) {
    if (UlpDistance(ours, library) <= 2) return true;
#ifdef _WIN32
    return std::fabs(ours - library) <= 0x1p-60 * std::fmax(1.0, std::fabs(x));
#else
    (void)x;
    return false;
#endif
}

TEST(PortableTrig, WithinTwoUlpOfTheLibrary) {
    int misses = 0;
    double firstMiss = 0.0;
    auto check = [&](double x) {
        double s = 0.0, c = 0.0;
        PortableSinCos(x, &s, &c);
        if (!CloseToLibrary(x, s, std::sin(x)) || !CloseToLibrary(x, c, std::cos(x))) {
            if (misses++ == 0) firstMiss = x;
        }
    };
    // Every quadrant of a few turns, densely, and each quadrant's seam.
    for (int i = -400000; i <= 400000; ++i) check(i * 1e-4 * 3.0);
    for (int q = -16; q <= 16; ++q) {
        const double seam = q * 0.7853981633974483;
        check(std::nextafter(seam, -100.0));
        check(std::nextafter(seam, 100.0));
    }
    for (double big = 100.0; big < 9e5; big *= 1.37) check(big);
    EXPECT_EQ(misses, 0) << "first at " << firstMiss;
}

// What makes them portable: these patterns are the same on every system.
TEST(PortableTrig, TheSameBitsEverywhere) {
    struct Case {
        double x;
        uint64_t sine, cosine;
    };
    const Case cases[] = {
        {0.1, 0x3fb98eaecb8bcb2cULL, 0x3fefd712f9a817c1ULL},
        {0.7853981633974483, 0x3fe6a09e667f3bccULL, 0x3fe6a09e667f3bcdULL},
        {-2.3, 0xbfe7dcd12d582f24ULL, 0xbfe5522217302fe0ULL},
        {3.141592653589793, 0x3ca1a62633145c07ULL, 0xbff0000000000000ULL},
        {5.4, 0xbfe8ba7c97320570ULL, 0x3fe44f676f25b08bULL},
        {-1234.5678, 0xbfb3fa00084ee3ddULL, 0xbfefe7053dc31387ULL},
    };
    for (const Case& c : cases) {
        double s = 0.0, co = 0.0;
        PortableSinCos(c.x, &s, &co);
        EXPECT_EQ(Bits(s), c.sine) << c.x;
        EXPECT_EQ(Bits(co), c.cosine) << c.x;
    }
}

}  // namespace

namespace {

// atan2 of basic operations: quadrants and signed zeros as the C library
// gives them, and within two units in the last place of it over a dense
// set of directions in every quadrant, near the axes and the diagonals.
TEST(PortableAtan2, QuadrantsZerosAndTwoUlpOfTheLibrary) {
    const double special[][2] = {{0.0, 1.0}, {-0.0, 1.0}, {0.0, -1.0}, {-0.0, -1.0}, {0.0, 0.0},
                                 {-0.0, 0.0}, {0.0, -0.0}, {-0.0, -0.0}, {1.0, 0.0}, {-1.0, 0.0},
                                 {1.0, 1.0}, {-1.0, -1.0}, {1e-300, 1.0}, {1.0, 1e-300}};
    for (const auto& s : special) {
        EXPECT_LE(UlpDistance(PortableAtan2(s[0], s[1]), std::atan2(s[0], s[1])), 1) << s[0] << " " << s[1];
        EXPECT_EQ(std::signbit(PortableAtan2(s[0], s[1])), std::signbit(std::atan2(s[0], s[1])));
    }
    EXPECT_TRUE(std::isnan(PortableAtan2(std::nan(""), 1.0)));
    int64_t worst = 0;
    for (int i = 0; i < 200000; ++i) {
        const double angle = -3.2 + 6.4 * i / 200000.0;
        const double r = 0.3 + (i % 7);
        const double y = r * std::sin(angle), x = r * std::cos(angle);
        for (double yy : {y, std::nextafter(y, 9.0)}) worst = std::max(worst, UlpDistance(PortableAtan2(yy, x), std::atan2(yy, x)));
    }
    for (double tiny = 1e-300; tiny < 1.0; tiny *= 3.0) {
        worst = std::max(worst, UlpDistance(PortableAtan2(tiny, 1.0), std::atan2(tiny, 1.0)));
        worst = std::max(worst, UlpDistance(PortableAtan2(1.0, tiny), std::atan2(1.0, tiny)));
        worst = std::max(worst, UlpDistance(PortableAtan2(tiny, -1.0), std::atan2(tiny, -1.0)));
    }
    EXPECT_LE(worst, 2);
}

}  // namespace
