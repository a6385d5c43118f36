// Lagrange interpolation: the worked cases bit for bit, and the shared-product
// window evaluation against the literal one.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/bits.h"
#include "literal_reference.h"
#include "model/lagrange.h"

namespace {

TEST(LagrangeInterpolate, WorkedCases) {
    const double x5[] = {0, 1, 2, 3, 4};
    const double fourth[] = {0, 1, 16, 81, 256};
    const double fifth[] = {0, 1, 32, 243, 1024};
    const double minutes[] = {0, 60, 120, 180, 240};
    const double values[] = {7, -3, 11, 5, 2};
    struct Case { double x; const double* X; const double* Y; double expected; };
    const Case cases[] = {
        {2.5, x5, fourth, 39.0625}, {5.0, x5, fourth, 625.0}, {5.0, x5, fifth, 3005.0},
        {60.0, minutes, values, -3.0}, {120.0, minutes, values, 11.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Bits(LagrangeInterpolate(c.x, c.X, c.Y, 5)), Bits(c.expected)) << c.x;
    }
}

TEST(LagrangeInterpolate, NoPointsGiveZero) {
    EXPECT_EQ(Bits(LagrangeInterpolate(3.0, nullptr, nullptr, 0)), Bits(0.0));
}

TEST(LagrangeInterpolate, EqualAbscissaeAreNotFinite) {
    const double X[] = {0, 1, 1, 3, 4};
    const double Y[] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(std::isfinite(LagrangeInterpolate(2.0, X, Y, 5)));
}

// Deterministic, irregular values with all kinds of magnitudes.
double Scrambled(uint64_t& state) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const double unit = static_cast<double>(state >> 11) / 9007199254740992.0;
    const int exponent = static_cast<int>((state >> 3) % 40) - 20;
    return (unit - 0.5) * std::ldexp(1.0, exponent);
}

TEST(EvaluateLagrangeWindow, MatchesTheLiteralFormBitForBit) {
    uint64_t state = 12345;
    for (int trial = 0; trial < 200; ++trial) {
        LagrangeWindow window = {};
        const double origin = 86400.0 * Scrambled(state);
        for (int k = 0; k < kWindowNodes; ++k) {
            window.columns[0][k] = origin + 60.0 * k + Scrambled(state) * 1e-3;
        }
        for (int c = 1; c < kWindowColumns; ++c) {
            for (int k = 0; k < kWindowNodes; ++k) window.columns[c][k] = Scrambled(state) * 1e7;
        }
        LagrangeWindowPrepare(window);
        for (int sample = 0; sample < 10; ++sample) {
            const double x = origin + 240.0 * (Scrambled(state) + 0.5) * 1.5;
            double shared[kWindowOrdinates];
            double literal[kWindowOrdinates];
            EvaluateLagrangeWindow(window, x, shared);
            EvaluateLagrangeWindowLiterally(window, x, literal);
            for (int k = 0; k < kWindowOrdinates; ++k) {
                ASSERT_EQ(Bits(shared[k]), Bits(literal[k])) << trial << " " << k;
            }
        }
    }
}

TEST(EvaluateLagrangeWindow, NonFiniteValuesPropagateAlike) {
    LagrangeWindow window = {};
    for (int k = 0; k < kWindowNodes; ++k) window.columns[0][k] = k;
    window.columns[0][3] = window.columns[0][2];  // a zero denominator
    window.columns[5][1] = std::numeric_limits<double>::infinity();
    window.columns[6][0] = std::nan("");
    LagrangeWindowPrepare(window);
    double shared[kWindowOrdinates];
    double literal[kWindowOrdinates];
    EvaluateLagrangeWindow(window, 1.5, shared);
    EvaluateLagrangeWindowLiterally(window, 1.5, literal);
    for (int k = 0; k < kWindowOrdinates; ++k) {
        EXPECT_EQ(std::isnan(shared[k]), std::isnan(literal[k])) << k;
        if (!std::isnan(literal[k])) {
            EXPECT_EQ(Bits(shared[k]), Bits(literal[k])) << k;
        }
    }
}

}  // namespace
