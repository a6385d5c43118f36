// The few vector and matrix operations the derived records need, on plain
// arrays: matrices are nine doubles row by row acting on column vectors.
#ifndef ORVU_PLATFORM_CEOS_DERIVE_MATH_H
#define ORVU_PLATFORM_CEOS_DERIVE_MATH_H

#include <array>
#include <cmath>

#include "orbit/portable_trig.h"

namespace ceos {

using Vec = std::array<double, 3>;
using Mat = std::array<double, 9>;

inline Vec Sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Vec Scale(const Vec& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
inline Vec Cross(const Vec& a, const Vec& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline double Norm(const Vec& a) { return std::sqrt(Dot(a, a)); }
inline Vec Unit(const Vec& a) {
    const double n = Norm(a);
    return {a[0] / n, a[1] / n, a[2] / n};
}
inline Vec Apply(const Mat& m, const Vec& v) {
    return {m[0] * v[0] + m[1] * v[1] + m[2] * v[2], m[3] * v[0] + m[4] * v[1] + m[5] * v[2],
            m[6] * v[0] + m[7] * v[1] + m[8] * v[2]};
}
inline Vec ApplyTransposed(const Mat& m, const Vec& v) {
    return {m[0] * v[0] + m[3] * v[1] + m[6] * v[2], m[1] * v[0] + m[4] * v[1] + m[7] * v[2],
            m[2] * v[0] + m[5] * v[1] + m[8] * v[2]};
}
inline Mat Transpose(const Mat& m) { return {m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]}; }
inline Mat Multiply(const Mat& a, const Mat& b) {
    Mat out{};
    for (size_t r = 0; r < 3; ++r)
        for (size_t c = 0; c < 3; ++c) {
            out[r * 3 + c] = a[r * 3] * b[c] + a[r * 3 + 1] * b[3 + c] + a[r * 3 + 2] * b[6 + c];
        }
    return out;
}
// The sidereal rotation of the geometry notes: (cos g, sin g, 0; −sin g, cos g, 0; 0, 0, 1).
inline Mat EarthRotation(double g) {
    double s = 0.0, c = 0.0;
    PortableSinCos(g, &s, &c);
    return {c, s, 0.0, -s, c, 0.0, 0.0, 0.0, 1.0};
}
// A = inertial to body of a unit quaternion, q4 the scalar part.
inline Mat AttitudeOf(const std::array<double, 4>& q) {
    const double a = q[0], b = q[1], c = q[2], d = q[3];
    return {a * a - b * b - c * c + d * d, 2 * (a * b + c * d), 2 * (a * c - b * d),
            2 * (a * b - c * d), -a * a + b * b - c * c + d * d, 2 * (b * c + a * d),
            2 * (a * c + b * d), 2 * (b * c - a * d), -a * a - b * b + c * c + d * d};
}

}  // namespace ceos

#endif
