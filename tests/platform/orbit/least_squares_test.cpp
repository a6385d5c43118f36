// The small least-squares solver the pushbroom model fits its first guess
// with: exact data give back their coefficients, inconsistent data the
// textbook minimum, and a fit it cannot make is refused.
#include <gtest/gtest.h>

#include <vector>

#include "orbit/least_squares.h"

using orvu_pushbroom::SolveLeastSquares;

namespace {

TEST(LeastSquares, ExactDataGiveBackTheirCoefficientsForEachSet) {
    // y1 = 1 + 2x - 3x^2 and y2 = 0.5x over 9 points, basis 1, x, x^2.
    std::vector<double> a, b;
    for (int i = 0; i < 9; ++i) {
        const double x = -1.0 + 0.25 * i;
        a.insert(a.end(), {1.0, x, x * x});
        b.insert(b.end(), {1.0 + 2.0 * x - 3.0 * x * x, 0.5 * x});
    }
    double x[6] = {};
    ASSERT_TRUE(SolveLeastSquares(a.data(), 9, 3, b.data(), 2, x));
    const double expected[6] = {1.0, 0.0, 2.0, 0.5, -3.0, 0.0};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(x[k], expected[k], 1e-14) << k;
}

TEST(LeastSquares, InconsistentDataGiveTheMinimumOfTheSquares) {
    // The line through (0, 0), (1, 1), (2, 1): y = 1/6 + x/2.
    double a[] = {1.0, 0.0, 1.0, 1.0, 1.0, 2.0};
    double b[] = {0.0, 1.0, 1.0};
    double x[2] = {};
    ASSERT_TRUE(SolveLeastSquares(a, 3, 2, b, 1, x));
    EXPECT_NEAR(x[0], 1.0 / 6.0, 1e-15);
    EXPECT_NEAR(x[1], 0.5, 1e-15);
}

TEST(LeastSquares, RefusesFitsItCannotMake) {
    double x[2] = {};
    double repeated[] = {1.0, 2.0, 2.0, 4.0, -1.0, -2.0};  // second column twice the first
    double b[] = {1.0, 2.0, 3.0};
    EXPECT_FALSE(SolveLeastSquares(repeated, 3, 2, b, 1, x));
    double zero[] = {0.0, 1.0, 0.0, 2.0, 0.0, 3.0};
    EXPECT_FALSE(SolveLeastSquares(zero, 3, 2, b, 1, x));
    double few[] = {1.0, 2.0};
    EXPECT_FALSE(SolveLeastSquares(few, 1, 2, b, 1, x));
    EXPECT_FALSE(SolveLeastSquares(few, 2, 0, b, 1, x));
}

}  // namespace
