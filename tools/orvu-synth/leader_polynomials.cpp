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

// Coefficients of value = a + b x through two points.
std::array<double, 2> FitLine(double x0, double x1, double v0, double v1) {
    const double b = (v1 - v0) / (x1 - x0);
    return {v0 - b * x0, b};
}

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
        c.p[k] = columns[k];
        c.l[k] = rows[k];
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
    return out;  // l(lat, lon) = 0
}

}  // namespace

std::array<double, 40> FilePolynomials(const Scene& s, int32_t file) {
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
