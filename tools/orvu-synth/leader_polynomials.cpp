#include "leader_polynomials.h"

#include <cmath>
#include <utility>
#include <vector>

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

// Coefficients of value = a + b x through two points.
std::array<double, 2> FitLine(double x0, double x1, double v0, double v1) {
    const double b = (v1 - v0) / (x1 - x0);
    return {v0 - b * x0, b};
}

// Products count the polynomials' pixels and lines from 1: the pixel at
// 0-based (column, row) is (column + 1, row + 1) in them.
constexpr double kOrigin = 1.0;

struct FileCorners {
    double p[4], l[4], lat[4], lon[4];  // UL, UR, LR, LL
};

FileCorners CornersOf(const Scene& s, int32_t file) {
    const double lastColumn = s.filePixels - 1;
    const double lastRow = s.numRows - 1;
    const double columns[4] = {0.0, lastColumn, lastColumn, 0.0};
    const double rows[4] = {0.0, 0.0, lastRow, lastRow};
    FileCorners c{};
    for (int k = 0; k < 4; ++k) {
        const GroundPoint g = LocatePixel(s, SceneColumnOf(s, file, columns[k]), LineTime(s, rows[k]), rows[k]);
        c.p[k] = columns[k] + kOrigin;
        c.l[k] = rows[k] + kOrigin;
        c.lat[k] = g.geodetic.latitude;
        c.lon[k] = g.geodetic.longitude;
    }
    return c;
}

// One line: the corners of the top row only, a straight line each way.
std::array<double, 40> OneLineFit(const FileCorners& c) {
    std::array<double, 40> out{};
    const std::array<double, 2> lat = FitLine(c.p[0], c.p[1], c.lat[0], c.lat[1]);
    const std::array<double, 2> lon = FitLine(c.p[0], c.p[1], c.lon[0], c.lon[1]);
    out[0] = lat[0], out[1] = lat[1];
    out[10] = lon[0], out[11] = lon[1];
    const bool byLat = std::fabs(c.lat[1] - c.lat[0]) >= std::fabs(c.lon[1] - c.lon[0]);
    const std::array<double, 2> p = byLat ? FitLine(c.lat[0], c.lat[1], c.p[0], c.p[1])
                                          : FitLine(c.lon[0], c.lon[1], c.p[0], c.p[1]);
    out[20] = p[0];
    out[byLat ? 21 : 22] = p[1];
    out[30] = c.l[0];  // l(lat, lon): the one line
    return out;
}

constexpr int kTerms = 10;
constexpr int kGrid = 13;  // grid points along each image axis of a file

std::array<double, kTerms> Terms(double x, double y) {
    return {1.0, x, y, x * y, x * x, y * y, x * x * y, x * y * y, x * x * x, y * y * y};
}

// Least squares by Householder QR of the column-scaled design matrix, so
// that raw image coordinates (up to 10^4, cubed 10^12) keep their digits.
std::array<double, kTerms> LeastSquares(const std::vector<std::array<double, kTerms>>& rows,
                                        const std::vector<double>& value) {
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


// The cubic of one file over a grid of its pixels.
std::array<double, 40> CubicFit(const Scene& s, int32_t file) {
    std::vector<std::array<double, kTerms>> image, ground;
    std::vector<double> lat, lon, column, row;
    const int64_t lastRow = s.numRows - 1;
    for (int i = 0; i < kGrid; ++i) {
        const double r = static_cast<double>(lastRow * i / (kGrid - 1));
        for (int j = 0; j < kGrid; ++j) {
            const double c = (s.filePixels - 1) * static_cast<double>(j) / (kGrid - 1);
            const GroundPoint g = LocatePixel(s, SceneColumnOf(s, file, c), LineTime(s, r), r);
            image.push_back(Terms(c + kOrigin, r + kOrigin));
            ground.push_back(Terms(g.geodetic.latitude, g.geodetic.longitude));
            lat.push_back(g.geodetic.latitude), lon.push_back(g.geodetic.longitude);
            column.push_back(c + kOrigin), row.push_back(r + kOrigin);
        }
    }
    const std::array<double, kTerms> fits[4] = {LeastSquares(image, lat), LeastSquares(image, lon),
                                                LeastSquares(ground, column), LeastSquares(ground, row)};
    std::array<double, 40> out{};
    for (int f = 0; f < 4; ++f)
        for (int k = 0; k < kTerms; ++k) out[f * 10 + k] = fits[f][k];
    return out;
}

}  // namespace

std::array<double, 40> FilePolynomials(const Scene& s, int32_t file) {
    if (s.numRows >= 4) return CubicFit(s, file);
    const FileCorners c = CornersOf(s, file);
    if (s.numRows < 2) return OneLineFit(c);
    const std::array<double, 4> fits[4] = {Fit(c.p, c.l, c.lat), Fit(c.p, c.l, c.lon), Fit(c.lat, c.lon, c.p),
                                           Fit(c.lat, c.lon, c.l)};
    std::array<double, 40> out{};
    for (int f = 0; f < 4; ++f)
        for (int k = 0; k < 4; ++k) out[f * 10 + k] = fits[f][k];
    return out;
}

}  // namespace synth
