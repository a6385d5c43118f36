// The platform's ERFA takes its sines, cosines and arctangents from the
// derivation's own of basic operations, not from the C library, whose last
// bits differ between glibc and the Windows runtime (a sine of the
// obliquity, inside the precession-nutation matrix, gave the builds other
// attitudes on some dates). Angles at which this system's C library and
// ours round differently show whose functions ERFA calls: eraRz's first
// row is (cos, sin), eraC2s's longitude an atan2.
#include <gtest/gtest.h>

#include <erfa.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "orbit/portable_trig.h"

namespace {

uint64_t Bits(double v) {
    uint64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

constexpr int kAngles = 2000;

double Angle(int k) { return -3.1 + 6.2 * k / kAngles; }

TEST(ErfaTrigonometry, RotationsTakeOurSineAndCosine) {
    int differing = 0;
    for (int k = 0; k < kAngles; ++k) {
        const double x = Angle(k);
        double s = 0.0, c = 0.0;
        PortableSinCos(x, &s, &c);
        if (Bits(s) == Bits(std::sin(x)) && Bits(c) == Bits(std::cos(x))) continue;
        ++differing;
        double r[3][3];
        eraIr(r);
        eraRz(x, r);
        EXPECT_EQ(Bits(r[0][0]), Bits(c)) << "cos " << x;
        EXPECT_EQ(Bits(r[0][1]), Bits(s)) << "sin " << x;
    }
    // Enough angles where the C library rounds otherwise that the check sees whose ERFA calls.
    EXPECT_GT(differing, kAngles / 50);
}

TEST(ErfaTrigonometry, DirectionsTakeOurArctangent) {
    int differing = 0;
    for (int k = 0; k < kAngles; ++k) {
        double y = 0.0, x = 0.0;
        PortableSinCos(Angle(k), &y, &x);
        x *= 1.0 + 0.37 * k / kAngles;
        if (Bits(PortableAtan2(y, x)) == Bits(std::atan2(y, x))) continue;
        ++differing;
        double p[3] = {x, y, 0.5}, theta = 0.0, phi = 0.0;
        eraC2s(p, &theta, &phi);
        EXPECT_EQ(Bits(theta), Bits(PortableAtan2(y, x))) << y << " / " << x;
    }
    EXPECT_GT(differing, kAngles / 50);
}

}  // namespace
