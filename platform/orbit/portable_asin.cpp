#include "orbit/portable_asin.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "orbit/asin_midpoint.h"
#include "orbit/double_double.h"

namespace {

// Maclaurin coefficients of asin(x) = x (1 + sum_n c[n] x^(2n)), n >= 1:
// c[n] = (2n)! / (4^n (n!)^2 (2n + 1)), c[1] to c[37]; for |x| <= 1/2 the
// terms after them fall below 2^-85 of the result. As double-doubles (the
// nearest double and the nearest double to the rest) the first eleven, as
// doubles all of them.
constexpr dd::Value kLeading[] = {
    {0.16666666666666666, 9.25185853854297e-18}, {0.075, 2.7755575615628915e-18},
    {0.044642857142857144, -9.912705577010326e-19}, {0.030381944444444444, 3.854941057726238e-19},
    {0.022372159090909092, -9.462128050782583e-19}, {0.017352764423076924, -8.006416042969879e-19},
    {0.01396484375, -6.938893903907229e-19}, {0.011551800896139705, 8.163404592832033e-19},
    {0.009761609529194078, 5.478074134663601e-19}, {0.008390335809616815, 4.130293990420969e-19},
    {0.0073125258735988454, -3.394024192128536e-19},
};
constexpr double kSeries[] = {
    0.16666666666666666, 0.075, 0.044642857142857144, 0.030381944444444444,
    0.022372159090909092, 0.017352764423076924, 0.01396484375, 0.011551800896139705,
    0.009761609529194078, 0.008390335809616815, 0.0073125258735988454, 0.006447210311889649,
    0.005740037670841924, 0.005153309682319905, 0.004660143486915096, 0.004240907093679363,
    0.003880964558837669, 0.0035692053938259347, 0.003297059503473485, 0.0030578216492580306,
    0.002846178401108942, 0.00265787063820729, 0.0024894486782468836, 0.002338091892111975,
    0.0022014739737101384, 0.0020776610325181676, 0.0019650336162772837, 0.0018622264064031275,
    0.0017680811205154183, 0.0016816093935831068, 0.001601963275351444, 0.0015284115961225677,
    0.0014603208940791154, 0.0013971399176302534, 0.0013383869512751784, 0.0012836393876290285,
    0.001232525098500017,
};
constexpr int kTerms = sizeof kSeries / sizeof kSeries[0];

// Two evaluations, the first cheap. With k leading terms as double-doubles
// and the rest summed in doubles, the error is at most that sum's Horner
// bound (2^-47) times its size (below c[k+1] 4^-(k+1) 4/3): 2^-64 for
// k = 5, 2^-77 for k = 11. The rounding is taken from a result only where
// it holds on both sides of the result over a margin eight or more times
// that bound.
struct Phase {
    int leading;
    double margin;
};
constexpr Phase kFast = {5, 0x1p-61};
constexpr Phase kAccurate = {11, 0x1p-72};

// pi / 2 as a double-double.
constexpr dd::Value kHalfPi = {1.5707963267948966, 6.123233995736766e-17};

// Below 2^-27, asin(a) - a < a^3 / 6 is less than a quarter unit of a.
constexpr double kTiny = 0x1p-27;

// sum c[n] t^n, n >= 1, for 0 <= t <= 1/4, t = tHi + tLo.
dd::Value SeriesTail(const dd::Value& t, int leading) {
    double q = kSeries[kTerms - 1];
    for (int n = kTerms - 2; n >= leading; --n) q = q * t.hi + kSeries[n];
    const dd::Value tSplit = dd::Split(t.hi);
    dd::Value p{q, 0.0};
    for (int n = leading - 1; n >= 0; --n) p = dd::Add(dd::MultiplyLoose(p, t, tSplit), kLeading[n]);
    return dd::Multiply(p, t, tSplit);
}

// asin(a) for kTiny <= a <= 1/2.
dd::Value SmallAsin(double a, int leading) {
    const dd::Value t = dd::TwoProduct(a, a);
    const dd::Value correction = dd::Multiply(SeriesTail(t, leading), a);
    const dd::Value s = dd::TwoSum(a, correction.hi);
    return dd::FastTwoSum(s.hi, s.lo + correction.lo);
}

// asin(a) for 1/2 < a < 1: pi/2 - 2 asin(s), s = sqrt(z), z = (1 - a) / 2
// exact, and s^2 = z exactly, so the series runs on z itself.
dd::Value LargeAsin(double a, int leading) {
    const double z = (1.0 - a) * 0.5;
    const double sHi = std::sqrt(z);
    const dd::Value square = dd::TwoProduct(sHi, sHi);
    const double sLo = ((z - square.hi) - square.lo) / (2.0 * sHi);
    const dd::Value tail = SeriesTail({z, 0.0}, leading);
    // s (1 + tail), s = sHi + sLo.
    dd::Value y = dd::Multiply(tail, sHi);
    y = dd::Add(y, {sHi, sLo + sLo * tail.hi});
    return dd::Add(kHalfPi, {-2.0 * y.hi, -2.0 * y.lo});
}

uint64_t BitsOf(double d) {
    uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}

double FromBits(uint64_t bits) {
    double d = 0.0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// Whether hi is the rounding of every value within the margin of hi + lo,
// for a normal hi > 0 and |lo| at most half a unit of hi.
bool RoundingIsClear(const dd::Value& r, double relativeMargin) {
    const uint64_t bits = BitsOf(r.hi);
    const double unit = FromBits(((bits >> 52) - 52) << 52);
    const bool powerOfTwo = (bits & ((uint64_t{1} << 52) - 1)) == 0;
    const double above = 0.5 * unit;
    const double below = powerOfTwo ? 0.25 * unit : above;
    const double margin = relativeMargin * r.hi;
    return r.lo + margin < above && r.lo - margin > -below;
}

dd::Value AsinOf(double a, int leading) { return a <= 0.5 ? SmallAsin(a, leading) : LargeAsin(a, leading); }

// kTiny <= a < 1.
double RoundedAsin(double a) {
    const dd::Value fast = AsinOf(a, kFast.leading);
    if (RoundingIsClear(fast, kFast.margin)) return fast.hi;
    const dd::Value accurate = AsinOf(a, kAccurate.leading);
    if (RoundingIsClear(accurate, kAccurate.margin)) return accurate.hi;
    return AsinRoundedNear(a, accurate.hi);
}

}  // namespace

double PortableAsin(double x) {
    if (std::isnan(x)) return x;
    if (x > 1.0) x = 1.0;
    if (x < -1.0) x = -1.0;
    const double a = std::fabs(x);
    if (a < kTiny) return x;
    double r = kHalfPi.hi;
    if (a < 1.0) r = RoundedAsin(a);
    return x < 0.0 ? -r : r;
}
