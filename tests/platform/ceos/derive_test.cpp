// The pieces of the derived records on their own: the conversion matrix
// against a value published for the IAU 2006/2000A model, and the attitude
// fit on directions with a known rotation.
#include <gtest/gtest.h>

#include <erfa.h>

#include <cmath>
#include <cstring>

#include "ceos/derive_conversion.h"
#include "ceos/derive_math.h"
#include "ceos/derive_polynomial.h"
#include "ceos/derive_wahba.h"

namespace {

// ERFA's and SOFA's own check of eraC2t06a: the celestial to terrestrial
// matrix at TT = UT1 = MJD 53736.0 with polar motion xp, yp.
const double kPublishedC2t[9] = {-0.1810332128305897282, 0.9834769806938592296, 0.6555550962998436505e-4,
                                 -0.9834768134136214897, -0.1810332203649130832, 0.5749800844905594110e-3,
                                 0.5773474024748545878e-3, 0.3961816829632690581e-4, 0.9999998325501747785};

TEST(DerivedConversion, SiderealRotationTimesMatrixIsThePublishedRotationLessPolarMotion) {
    const double jd1 = 2400000.5, jd2 = 53736.0, xp = 2.55060238e-7, yp = 1.860359247e-6;
    double n[9];
    ASSERT_TRUE(ceos::DerivedSecondMatrixJd(jd1, jd2, jd1, jd2, n));
    // What the assembly forms: Rz(GMST82) · N; then polar motion on top.
    const ceos::Mat r = ceos::EarthRotation(eraGmst82(jd1, jd2));
    const ceos::Mat full = ceos::Multiply(r, {n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8]});
    double pom[3][3];
    eraPom00(xp, yp, eraSp00(jd1, jd2), pom);
    const ceos::Mat polar{pom[0][0], pom[0][1], pom[0][2], pom[1][0], pom[1][1],
                          pom[1][2], pom[2][0], pom[2][1], pom[2][2]};
    const ceos::Mat c2t = ceos::Multiply(polar, full);
    // The equinox-based and CIO-based forms agree to a few microarcseconds.
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(c2t[k], kPublishedC2t[k], 1e-10) << "element " << k;
}

TEST(DerivedConversion, MatrixAtAUtcInstantIsARotationFarFromIdentity) {
    UtcDateTime utc{2006, 7, 15, 1, 23, 0, 45.5};
    double n[9], m[9];
    ASSERT_TRUE(ceos::DerivedSecondMatrix(utc, n));
    ASSERT_TRUE(ceos::DerivedInertialToEarthFixed(utc, m));
    // N Nᵀ = I, and N is far enough from I (6.5 years of precession) that a
    // transposed matrix shows in the geometry.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const double dot = n[r * 3] * n[c * 3] + n[r * 3 + 1] * n[c * 3 + 1] + n[r * 3 + 2] * n[c * 3 + 2];
            EXPECT_NEAR(dot, r == c ? 1.0 : 0.0, 1e-14);
        }
    EXPECT_GT(std::fabs(n[1]), 1e-3);
    UtcDateTime noDate{2006, 13, 1, 0, 0, 0, 0.0};
    EXPECT_FALSE(ceos::DerivedSecondMatrix(noDate, n));
    UtcDateTime badSeconds{2006, 7, 15, 1, 23, 0, 75.0};
    EXPECT_FALSE(ceos::DerivedSecondMatrix(badSeconds, n));
}

// On a day that ends in a leap second, UT1 (UTC) counts calendar days:
// the inertial to Earth-fixed rotation is ERFA's full one at the calendar
// day's Julian date, and across that midnight it turns by the sidereal
// angle of the 0.2 s between the two instants, not of 1.2 s.
TEST(DerivedConversion, UniversalTimeCountsCalendarDaysOnALeapSecondsDay) {
    const struct {
        UtcDateTime utc;
        double day, fraction;  // the calendar's: JD of 0h, seconds / 86400
    } cases[] = {
        {{2008, 12, 31, 23, 59, 0, 40.0}, 2454831.5, 86380.0 / 86400.0},
        {{2008, 12, 31, 12, 0, 0, 0.0}, 2454831.5, 0.5},
        {{2012, 6, 30, 23, 59, 0, 59.5}, 2456108.5, 86399.5 / 86400.0},
    };
    for (const auto& c : cases) {
        double m[9], tt1 = 0, tt2 = 0, a1 = 0, a2 = 0, u1 = 0, u2 = 0, npb[3][3];
        ASSERT_TRUE(ceos::DerivedInertialToEarthFixed(c.utc, m));
        ASSERT_EQ(eraDtf2d("UTC", c.utc.year, c.utc.month, c.utc.day, c.utc.hour, c.utc.minute, c.utc.seconds, &u1,
                           &u2), 0);
        ASSERT_EQ(eraUtctai(u1, u2, &a1, &a2), 0);
        ASSERT_EQ(eraTaitt(a1, a2, &tt1, &tt2), 0);
        eraPnm06a(tt1, tt2, npb);
        eraRz(eraGst06a(c.day, c.fraction, tt1, tt2), npb);
        for (int k = 0; k < 9; ++k) EXPECT_NEAR(m[k], npb[k / 3][k % 3], 1e-12) << c.day << " element " << k;
    }
    double before[9], after[9];
    ASSERT_TRUE(ceos::DerivedInertialToEarthFixed({2008, 12, 31, 23, 59, 0, 59.9}, before));
    ASSERT_TRUE(ceos::DerivedInertialToEarthFixed({2009, 1, 1, 0, 0, 0, 0.1}, after));
    // The turn about the pole between them: atan2 of the x-y block.
    const double turn = std::atan2(after[1] * before[0] - after[0] * before[1],
                                   after[0] * before[0] + after[1] * before[1]);
    EXPECT_NEAR(turn, 0.2 * 7.292115e-5, 1e-9);
}

TEST(DerivedWahba, RecoversAKnownRotationAndRefusesCollinearDirections) {
    const std::array<double, 4> truth{0.1, -0.2, 0.3, std::sqrt(1.0 - 0.14)};
    const ceos::Mat a = ceos::AttitudeOf(truth);
    ceos::Vec reference[5], observed[5];
    for (int i = 0; i < 5; ++i) {
        reference[i] = ceos::Unit({0.01 * (i - 2), 0.002 * i, 1.0});
        observed[i] = ceos::Apply(a, reference[i]);
    }
    const ceos::WahbaFit fit = ceos::SolveWahba(reference, observed, 5);
    ASSERT_TRUE(fit.ok);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(fit.q[k], truth[k], 1e-9);
    EXPECT_LT(fit.worstResidual, 1e-12);
    ceos::Vec same[3] = {reference[0], reference[0], reference[0]};
    ceos::Vec turned[3] = {observed[0], observed[0], observed[0]};
    EXPECT_FALSE(ceos::SolveWahba(same, turned, 3).ok);
    EXPECT_FALSE(ceos::SolveWahba(reference, observed, 1).ok);
}

}  // namespace

namespace {

// Blocks that differ from one another, as a product with one polynomial per
// CCD file has them; `used` of them non-zero.
void DistinctBlocks(double (*blocks)[ceos::led::kPolynomialDoubles], uint32_t used) {
    for (uint32_t b = 0; b < ceos::led::kPolynomialBlocksMax; ++b)
        for (uint32_t k = 0; k < ceos::led::kPolynomialDoubles; ++k) blocks[b][k] = b < used ? 1.0 + b + k : 0.0;
}

struct LayoutCase {
    const char* name;
    bool sideBySide, sameBlocks;
    double sceneColumn;
    uint32_t block;      // expected
    double fileColumn;   // expected
};

// PRISM: four files of 4928 columns, 16 of each edge outside the scene, so
// file b's column p is scene column b * 4896 + p - 16.
const LayoutCase kLayouts[] = {
    {"PrismFirstColumn", true, false, 0.0, 0, 16.0},
    {"PrismLastOfFirstFile", true, false, 4895.0, 0, 4911.0},
    {"PrismFirstOfSecondFile", true, false, 4896.0, 1, 16.0},
    {"PrismLastColumn", true, false, 19583.0, 3, 4911.0},
    {"PrismFraction", true, false, 9792.25, 2, 16.25},
    {"PrismOneScenePolynomial", true, true, 12000.5, 0, 12000.5},
    {"AvnirBandsOverlay", false, false, 7099.0, 0, 7099.0},
};

TEST(DerivedPolynomialLayout, OneMappingFromSceneColumnsToFileColumnsAndBack) {
    double blocks[ceos::led::kPolynomialBlocksMax][ceos::led::kPolynomialDoubles];
    for (const LayoutCase& c : kLayouts) {
        DistinctBlocks(blocks, 4);
        if (c.sameBlocks)
            for (uint32_t b = 1; b < 4; ++b) std::memcpy(blocks[b], blocks[0], sizeof blocks[0]);
        const ceos::PolynomialLayout layout = ceos::LayoutOf(
            blocks, {ceos::led::kPolynomialBlocksPrism, 0, 4, c.sideBySide ? 4928 : 7100, c.sideBySide});
        uint32_t block = 99;
        double column = -1.0;
        ceos::FileColumn(layout, c.sceneColumn, &block, &column);
        EXPECT_EQ(block, c.block) << c.name;
        EXPECT_EQ(column, c.fileColumn) << c.name;
        EXPECT_EQ(ceos::SceneColumn(layout, block, column), c.sceneColumn) << c.name;
    }
}

TEST(DerivedPolynomialLayout, OneBlockPerFileFromTheFirstCcd) {
    double blocks[ceos::led::kPolynomialBlocksMax][ceos::led::kPolynomialDoubles];
    DistinctBlocks(blocks, 8);
    // Three files of CCDs 3 to 5: blocks 2 to 4.
    const ceos::PolynomialLayout layout =
        ceos::LayoutOf(blocks, {ceos::led::kPolynomialBlocksPrism, 2, 3, 4928, true});
    EXPECT_EQ(layout.firstBlock, 2u);
    EXPECT_EQ(layout.blocks, 3u);
    EXPECT_FALSE(layout.sceneWide);
    uint32_t block = 0;
    double column = 0.0;
    ceos::FileColumn(layout, 0.0, &block, &column);
    EXPECT_EQ(block, 2u);
    EXPECT_EQ(column, 16.0);
    // Past the last file the last block extrapolates; no block beyond the files is read.
    ceos::FileColumn(layout, 19000.0, &block, &column);
    EXPECT_EQ(block, 4u);
    EXPECT_EQ(ceos::SceneColumn(layout, block, column), 19000.0);
    // A first block past the slots falls back to block 0.
    EXPECT_EQ(ceos::LayoutOf(blocks, {ceos::led::kPolynomialBlocksPrism, 9, 3, 4928, true}).firstBlock, 0u);
}

}  // namespace
