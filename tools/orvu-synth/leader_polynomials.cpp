#include "leader_polynomials.h"

#include <cmath>
#include <utility>

namespace synth {
namespace {

using Row = std::array<double, 5>;  // four coefficients and the right side

// Gaussian elimination with partial pivoting on a 4 x 4 system.
std::array<double, 4> Solve(std::array<Row, 4> m) {
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
        std::swap(m[c], m[pivot]);
        for (int r = c + 1; r < 4; ++r) {
            const double f = m[r][c] / m[c][c];
            for (int k = c; k < 5; ++k) m[r][k] -= f * m[c][k];
        }
    }
    std::array<double, 4> x{};
    for (int r = 3; r >= 0; --r) {
        double sum = m[r][4];
        for (int k = r + 1; k < 4; ++k) sum -= m[r][k] * x[k];
        x[r] = sum / m[r][r];
    }
    return x;
}

// Coefficients of value = a + b x + c y + d x y through the four corners.
std::array<double, 4> Fit(const double (&x)[4], const double (&y)[4], const double (&value)[4]) {
    std::array<Row, 4> m{};
    for (int k = 0; k < 4; ++k) m[k] = {1.0, x[k], y[k], x[k] * y[k], value[k]};
    return Solve(m);
}

}  // namespace

std::array<double, 40> CornerPolynomials(const Scene& s) {
    double p[4], l[4], lat[4], lon[4];
    for (int k = 0; k < 4; ++k) {
        p[k] = s.corners[k].column;
        l[k] = s.corners[k].row;
        lat[k] = s.corners[k].geodetic.latitude;
        lon[k] = s.corners[k].geodetic.longitude;
    }
    const std::array<double, 4> fits[4] = {Fit(p, l, lat), Fit(p, l, lon), Fit(lat, lon, p), Fit(lat, lon, l)};
    std::array<double, 40> out{};
    for (int f = 0; f < 4; ++f)
        for (int k = 0; k < 4; ++k) out[f * 10 + k] = fits[f][k];
    return out;
}

}  // namespace synth
