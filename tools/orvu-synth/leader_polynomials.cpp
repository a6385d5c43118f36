#include "leader_polynomials.h"

#include <cmath>
#include <vector>

namespace synth {
namespace {

constexpr int kTerms = 10;
constexpr int kGrid = 13;  // grid points along each image axis

std::array<double, kTerms> Terms(double x, double y) {
    return {1.0, x, y, x * y, x * x, y * y, x * x * y, x * y * y, x * x * x, y * y * y};
}

// Least squares by Householder QR of the column-scaled design matrix, so
// that raw image coordinates (up to 10^4, cubed 10^12) keep their digits.
std::array<double, kTerms> Fit(const std::vector<std::array<double, kTerms>>& rows, const std::vector<double>& value) {
    const size_t m = rows.size();
    std::vector<std::array<double, kTerms>> a = rows;
    std::vector<double> b = value;
    std::array<double, kTerms> scale{};
    for (int c = 0; c < kTerms; ++c) {
        double s = 0.0;
        for (size_t r = 0; r < m; ++r) s += a[r][c] * a[r][c];
        scale[c] = s > 0.0 ? std::sqrt(s) : 1.0;
        for (size_t r = 0; r < m; ++r) a[r][c] /= scale[c];
    }
    for (int c = 0; c < kTerms; ++c) {
        double norm = 0.0;
        for (size_t r = c; r < m; ++r) norm += a[r][c] * a[r][c];
        norm = std::copysign(std::sqrt(norm), a[c][c]);
        std::vector<double> v(m, 0.0);
        for (size_t r = c; r < m; ++r) v[r] = a[r][c];
        v[c] += norm;
        double vv = 0.0;
        for (size_t r = c; r < m; ++r) vv += v[r] * v[r];
        if (vv == 0.0) continue;
        for (int k = c; k < kTerms; ++k) {
            double d = 0.0;
            for (size_t r = c; r < m; ++r) d += v[r] * a[r][k];
            for (size_t r = c; r < m; ++r) a[r][k] -= 2.0 * d / vv * v[r];
        }
        double d = 0.0;
        for (size_t r = c; r < m; ++r) d += v[r] * b[r];
        for (size_t r = c; r < m; ++r) b[r] -= 2.0 * d / vv * v[r];
    }
    std::array<double, kTerms> x{};
    for (int r = kTerms - 1; r >= 0; --r) {
        double sum = b[r];
        for (int k = r + 1; k < kTerms; ++k) sum -= a[r][k] * x[k];
        x[r] = sum / a[r][r];
    }
    for (int c = 0; c < kTerms; ++c) x[c] /= scale[c];
    return x;
}

}  // namespace

std::array<double, 40> CornerPolynomials(const Scene& s) {
    std::vector<std::array<double, kTerms>> image, ground;
    std::vector<double> lat, lon, column, row;
    const int64_t lastRow = s.numRows - 1;
    for (int i = 0; i < kGrid; ++i) {
        const int64_t r = lastRow * i / (kGrid - 1);
        for (int j = 0; j < kGrid; ++j) {
            const double c = (s.numColumns - 1) * static_cast<double>(j) / (kGrid - 1);
            const GroundPoint g = LocatePixel(s, c, s.sweepStart + r * s.lineMicros, static_cast<double>(r));
            image.push_back(Terms(c, static_cast<double>(r)));
            ground.push_back(Terms(g.geodetic.latitude, g.geodetic.longitude));
            lat.push_back(g.geodetic.latitude), lon.push_back(g.geodetic.longitude);
            column.push_back(c), row.push_back(static_cast<double>(r));
        }
    }
    const std::array<double, kTerms> fits[4] = {Fit(image, lat), Fit(image, lon), Fit(ground, column),
                                                Fit(ground, row)};
    std::array<double, 40> out{};
    for (int f = 0; f < 4; ++f)
        for (int k = 0; k < kTerms; ++k) out[f * 10 + k] = fits[f][k];
    return out;
}

}  // namespace synth
