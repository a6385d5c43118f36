// Greenwich mean sidereal angle (IAU 1982, at the preceding 0h plus the
// sidereal advance over the fraction of the day) and its modulo.
#include <cmath>
#include <cstring>

#include "model/time_scales.h"

double PositiveModulo(double a, double b) {
    const double quotient = a / b;
    // A quotient outside int32 (or NaN) would make the conversion undefined;
    // such inputs are far from any dataset time and get the plain fmod.
    if (!(quotient > -2147483648.0 && quotient < 2147483648.0)) {
        const double r = std::fmod(a, b);
        return r >= 0.0 ? r : r + b;
    }
    const int32_t q = static_cast<int32_t>(quotient);
    const double product = static_cast<double>(q) * b;
    const double r = a - product;
    if (r >= 0.0) return r;
    return r + b;
}

namespace {

// Sidereal seconds at the preceding 0h, d0 days after J2000.0 (IAU 1982).
double SiderealSecondsAtZeroHours(double d0) {
    const double t = d0 / 36525.0;
    return ((0.093104 - t * 6.2e-6) * t + 8640184.812866) * t + 24110.54841;
}

double AngleFromZeroHours(double atZeroHours, double f) {
    const double s = atZeroHours + f * 86636.555366976;
    const double r = PositiveModulo(s, 86400.0);
    return r * 6.283185307179586 / 86400.0;
}

}  // namespace

double GreenwichSiderealAngle(double d) {
    const double u = d + 0.5;
    const double f = u - std::floor(u);
    const double d0 = d - f;
    return AngleFromZeroHours(SiderealSecondsAtZeroHours(d0), f);
}

double SiderealAngleOfTime(const UtcDateTime& time, SiderealDateCache& cache) {
    if (!cache.dateSet || cache.year != time.year || cache.month != time.month ||
        cache.day != time.day) {
        cache.dateSet = true;
        cache.year = time.year;
        cache.month = time.month;
        cache.day = time.day;
        cache.dayNumber = static_cast<double>(DayOfYear(static_cast<uint16_t>(time.year),
                                                        static_cast<uint16_t>(time.month),
                                                        static_cast<uint16_t>(time.day)));
        cache.januaryZero = JanuaryZeroDaysJ2000(static_cast<double>(time.year));
    }
    // The steps of DaysSinceJ2000 and GreenwichSiderealAngle, in their order.
    const double minute = static_cast<double>(time.minute);
    const double hour = static_cast<double>(time.hour);
    const double fraction = ((time.seconds / 60.0 + minute) / 60.0 + hour) / 24.0;
    const double d = (cache.dayNumber + fraction) + cache.januaryZero;
    const double u = d + 0.5;
    const double f = u - std::floor(u);
    const double d0 = d - f;
    // d0 is formed per sample, so the polynomial is reused only for the
    // very same bits of it.
    uint64_t bits = 0;
    std::memcpy(&bits, &d0, sizeof bits);
    if (!cache.polynomialSet || cache.d0Bits != bits) {
        cache.polynomialSet = true;
        cache.d0Bits = bits;
        cache.atZeroHours = SiderealSecondsAtZeroHours(d0);
    }
    return AngleFromZeroHours(cache.atZeroHours, f);
}
