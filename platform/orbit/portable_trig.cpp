#include "orbit/portable_trig.h"

#include <cmath>
#include <cstdint>

namespace {

// pi / 2 in three parts of at most 33 significant bits each, so that k times
// the first two is exact for |k| < 2^20 (Cody and Waite's reduction).
constexpr double kHalfPi1 = 1.5707963267341256;
constexpr double kHalfPi2 = 6.077100506303966e-11;
constexpr double kHalfPi3 = 2.0222662487959506e-21;
constexpr double kTwoOverPi = 0.6366197723675814;
constexpr double kLargest = 1.0e6;

// Taylor coefficients (-1)^k / (2k+1)! and (-1)^k / (2k)!, the doubles
// nearest to them; on |r| <= pi/4 the first term left out is below 1e-19
// of the result.
constexpr double kSin[] = {-0.16666666666666666,    0.008333333333333333,    -0.0001984126984126984,
                           2.7557319223985893e-06,  -2.505210838544172e-08,  1.6059043836821613e-10,
                           -7.647163731819816e-13,  2.8114572543455206e-15,  -8.22063524662433e-18,
                           1.9572941063391263e-20};
constexpr double kCos[] = {0.041666666666666664,    -0.001388888888888889,   2.48015873015873e-05,
                           -2.755731922398589e-07,  2.08767569878681e-09,    -1.1470745597729725e-11,
                           4.779477332387385e-14,   -1.5619206968586225e-16, 4.110317623312165e-19};

template <int N>
double Horner(const double (&c)[N], double t) {
    double p = c[N - 1];
    for (int k = N - 2; k >= 0; --k) p = p * t + c[k];
    return p;
}

// |r| <= pi/4 (a little more after rounding of the reduction).
double KernelSin(double r) {
    const double t = r * r;
    return r + r * (t * Horner(kSin, t));
}
// 1 - t/2 is formed with its rounding error carried into the small terms,
// which keeps cos near pi/4 from losing its last bit to that subtraction.
double KernelCos(double r) {
    const double t = r * r;
    const double half = 0.5 * t, w = 1.0 - half;
    return w + (((1.0 - w) - half) + t * (t * Horner(kCos, t)));
}

// Taylor coefficients (-1)^k / (2k+1) of atan, k >= 1, the nearest doubles;
// on |u| <= tan(pi/8) the first term left out is below 1e-19 of the result.
constexpr double kAtan[] = {
    -0.3333333333333333,  0.2,                  -0.14285714285714285, 0.1111111111111111,
    -0.09090909090909091, 0.07692307692307693,  -0.06666666666666667, 0.058823529411764705,
    -0.05263157894736842, 0.047619047619047616, -0.043478260869565216, 0.04,
    -0.037037037037037035, 0.034482758620689655, -0.03225806451612903, 0.030303030303030304,
    -0.02857142857142857, 0.02702702702702703,  -0.02564102564102564, 0.024390243902439025,
    -0.023255813953488372, 0.022222222222222223, -0.02127659574468085,
};
constexpr double kTanEighthPi = 0.41421356237309503;
// pi/4, pi/2 and pi as a double and the rest.
constexpr double kQuarterPi[2] = {0.7853981633974483, 3.061616997868383e-17};
constexpr double kHalfPi[2] = {1.5707963267948966, 6.123233995736766e-17};
constexpr double kPi[2] = {3.141592653589793, 1.2246467991473532e-16};

double KernelAtan(double u) {
    const double t = u * u;
    return u + u * (t * Horner(kAtan, t));
}

// atan(t) for 0 <= t <= 1; above tan(pi/8) through pi/4 + atan((t-1)/(t+1)).
double AtanUnit(double t) {
    if (t <= kTanEighthPi) return KernelAtan(t);
    return kQuarterPi[0] + (KernelAtan((t - 1.0) / (t + 1.0)) + kQuarterPi[1]);
}

}  // namespace

double PortableAtan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    if (std::isinf(x) || std::isinf(y)) return std::atan2(y, x);
    const double ay = std::fabs(y), ax = std::fabs(x);
    if (ay == 0.0 && ax == 0.0) return std::signbit(x) ? std::copysign(kPi[0], y) : y;
    double r = ay > ax ? (kHalfPi[0] - AtanUnit(ax / ay)) + kHalfPi[1] : AtanUnit(ay / ax);
    if (std::signbit(x)) r = (kPi[0] - r) + kPi[1];
    return std::signbit(y) ? -r : r;
}

void PortableSinCos(double x, double* sine, double* cosine) {
    if (!std::isfinite(x)) {
        *sine = *cosine = x - x;  // NaN for NaN and both infinities
        return;
    }
    if (x == 0.0) {  // keeps the sign of zero
        *sine = x;
        *cosine = 1.0;
        return;
    }
    if (std::fabs(x) >= kLargest) {
        *sine = std::sin(x);
        *cosine = std::cos(x);
        return;
    }
    const double k = std::nearbyint(x * kTwoOverPi);
    const double r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
    const double s = KernelSin(r);
    const double c = KernelCos(r);
    // The quadrant q of x = r + q pi/2: each quarter turn swaps the pair
    // and negates the new sine.
    const int64_t quadrant = static_cast<int64_t>(k) & 3;
    const double sines[4] = {s, c, -s, -c};
    const double cosines[4] = {c, -s, -c, s};
    *sine = sines[quadrant];
    *cosine = cosines[quadrant];
}

double PortableSin(double x) {
    double s = 0.0, c = 0.0;
    PortableSinCos(x, &s, &c);
    return s;
}

double PortableCos(double x) {
    double s = 0.0, c = 0.0;
    PortableSinCos(x, &s, &c);
    return c;
}
