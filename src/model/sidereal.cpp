// Greenwich mean sidereal angle (IAU 1982, at the preceding 0h plus the
// sidereal advance over the fraction of the day) and its modulo.
#include <cmath>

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

double GreenwichSiderealAngle(double d) {
    const double u = d + 0.5;
    const double f = u - std::floor(u);
    const double d0 = d - f;
    const double t = d0 / 36525.0;
    double s = ((0.093104 - t * 6.2e-6) * t + 8640184.812866) * t + 24110.54841;
    s = s + f * 86636.555366976;
    const double r = PositiveModulo(s, 86400.0);
    return r * 6.283185307179586 / 86400.0;
}
