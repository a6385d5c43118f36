// The system-independent arcsine: exact where the answer is a double
// (0, +-1), odd bit for bit, and within two units in the last place of the
// C library's asin across the whole domain, both branches and their seam.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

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

TEST(PortableAsin, WithinTwoUlpOfTheLibraryEverywhere) {
    int64_t worst = 0;
    double worstAt = 0.0;
    // A dense sweep, the seam at 1/2 from both sides and the ends near +-1.
    for (int i = -200000; i <= 200000; ++i) {
        const double x = i / 200000.0;
        for (double v : {x, std::nextafter(x, 2.0), std::nextafter(x, -2.0)}) {
            if (v < -1.0 || v > 1.0) continue;
            const int64_t d = UlpDistance(PortableAsin(v), std::asin(v));
            if (d > worst) {
                worst = d;
                worstAt = v;
            }
        }
    }
    for (double tiny = 1e-300; tiny < 1e-3; tiny *= 7.0) {
        EXPECT_LE(UlpDistance(PortableAsin(tiny), std::asin(tiny)), 1) << tiny;
        EXPECT_LE(UlpDistance(PortableAsin(1.0 - tiny), std::asin(1.0 - tiny)), 1) << tiny;
    }
    EXPECT_LE(worst, 2) << "at " << worstAt;
}

}  // namespace
