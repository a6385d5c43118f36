#include "orbit/portable_asin.h"

#include <cmath>

namespace {

// Maclaurin coefficients of asin(x) = x + x * sum_n c[n] x^(2n), n >= 1:
// c[n] = (2n)! / (4^n (n!)^2 (2n + 1)), each the double nearest to it. For
// |x| <= 1/2 the terms after the last fall below 1e-19 of the result.
constexpr double kSeries[] = {
    0.16666666666666666,   0.075,                 0.044642857142857144,  0.030381944444444444,
    0.022372159090909092,  0.017352764423076924,  0.01396484375,         0.011551800896139705,
    0.009761609529194078,  0.008390335809616815,  0.0073125258735988454, 0.006447210311889649,
    0.005740037670841924,  0.005153309682319905,  0.004660143486915096,  0.004240907093679363,
    0.003880964558837669,  0.0035692053938259347, 0.003297059503473485,  0.0030578216492580306,
    0.002846178401108942,  0.00265787063820729,   0.0024894486782468836, 0.002338091892111975,
    0.0022014739737101384, 0.0020776610325181676,
};
constexpr int kTerms = sizeof kSeries / sizeof kSeries[0];

// pi / 2 split in two doubles, so that pi/2 - 2y keeps its last bit.
constexpr double kHalfPiHigh = 1.5707963267948966;
constexpr double kHalfPiLow = 6.123233995736766e-17;

// |x| <= 1/2.
double SeriesAsin(double x) {
    const double t = x * x;
    double p = kSeries[kTerms - 1];
    for (int n = kTerms - 2; n >= 0; --n) p = p * t + kSeries[n];
    return x + x * (t * p);
}

}  // namespace

double PortableAsin(double x) {
    if (std::isnan(x)) return x;
    if (x > 1.0) x = 1.0;
    if (x < -1.0) x = -1.0;
    const double a = std::fabs(x);
    if (a <= 0.5) return SeriesAsin(x);
    // asin(a) = pi/2 - 2 asin(sqrt((1 - a) / 2)); 1 - a is exact here.
    const double y = SeriesAsin(std::sqrt((1.0 - a) * 0.5));
    const double r = kHalfPiHigh - (2.0 * y - kHalfPiLow);
    return x < 0.0 ? -r : r;
}
