#include "leader_polynomials.h"

#include <cmath>
#include <utility>
#include <vector>

#include "cubic_fit.h"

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
        const GroundPoint g = FileGroundPoint(s, file, columns[k], rows[k]);
        c.p[k] = columns[k] + kOrigin;
        c.l[k] = rows[k] + kOrigin;
        c.lat[k] = g.geodetic.latitude;
        c.lon[k] = g.geodetic.longitude;
    }
    return c;
}

constexpr int kGridColumns = 9, kGridRows = 9;

struct GridPoint {
    double column, row, latitude, longitude;
};

// Columns each further band's grid keeps in from either edge of the file.
constexpr double kBandInset = 7.0;

// The ground under a grid over the file: the writer's camera at each point.
// Real AVNIR-2 products give each band a block of its own; here the bands
// share one geometry, so each band's block is fitted on a grid of its own
// (band n's kept (n - 1) x 7 columns in from either edge) and the blocks
// differ by what the fit leaves, far below a pixel, as fits of one ground
// do. PRISM's CCD files each have their own ground anyway.
std::vector<GridPoint> GridOf(const Scene& s, int32_t file, int* rows) {
    *rows = s.numRows < kGridRows ? s.numRows : kGridRows;
    const double inset = s.filesSideBySide ? 0.0 : kBandInset * file;
    std::vector<GridPoint> points;
    for (int j = 0; j < *rows; ++j) {
        const double row = *rows > 1 ? double(s.numRows - 1) * j / (*rows - 1) : 0.0;
        for (int i = 0; i < kGridColumns; ++i) {
            const double column = inset + (double(s.filePixels - 1) - 2.0 * inset) * i / (kGridColumns - 1);
            const GroundPoint g = FileGroundPoint(s, file, column, row);
            points.push_back({column + kOrigin, row + kOrigin, g.geodetic.latitude, g.geodetic.longitude});
        }
    }
    return points;
}

enum class Which { Latitude, Longitude, Column, Line };

// One of the four polynomials over the grid: lat or lon in (p, l), of a
// degree in l that the grid's rows carry; p or l in (lat, lon).
std::array<double, 10> FitGrid(const std::vector<GridPoint>& grid, int rows, Which which) {
    std::vector<FitPoint> points;
    for (const GridPoint& g : grid) {
        switch (which) {
            case Which::Latitude: points.push_back({g.column, g.row, g.latitude}); break;
            case Which::Longitude: points.push_back({g.column, g.row, g.longitude}); break;
            case Which::Column: points.push_back({g.latitude, g.longitude, g.column}); break;
            case Which::Line: points.push_back({g.latitude, g.longitude, g.row}); break;
        }
    }
    const bool forward = which == Which::Latitude || which == Which::Longitude;
    return FitCubic(points, forward ? (rows - 1 < 3 ? rows - 1 : 3) : 3);
}

// p(lat, lon) and l(lat, lon) of one line: the column linear in whichever
// of lat or lon varies more, the line that one line's number.
void OneLineInverse(const FileCorners& c, std::array<double, 40>* out) {
    const bool byLat = std::fabs(c.lat[1] - c.lat[0]) >= std::fabs(c.lon[1] - c.lon[0]);
    const std::array<double, 2> p = byLat ? FitLine(c.lat[0], c.lat[1], c.p[0], c.p[1])
                                          : FitLine(c.lon[0], c.lon[1], c.p[0], c.p[1]);
    (*out)[20] = p[0];
    (*out)[byLat ? 21 : 22] = p[1];
    (*out)[30] = c.l[0];
}

}  // namespace

std::array<double, 40> FilePolynomials(const Scene& s, int32_t file) {
    int rows = 0;
    const std::vector<GridPoint> grid = GridOf(s, file, &rows);
    std::array<double, 40> out{};
    const Which order[4] = {Which::Latitude, Which::Longitude, Which::Column, Which::Line};
    // The inverse needs the grid to span the ground both ways: with fewer
    // than four rows it is bilinear through the corners, or for one line p
    // linear in lat or lon and l = 0.
    const int fitted = rows >= 4 ? 4 : 2;
    for (int f = 0; f < fitted; ++f) {
        const std::array<double, 10> c = FitGrid(grid, rows, order[f]);
        for (size_t k = 0; k < 10; ++k) out[static_cast<size_t>(f) * 10 + k] = c[k];
    }
    if (fitted == 4) return out;
    const FileCorners c = CornersOf(s, file);
    if (s.numRows < 2) {
        OneLineInverse(c, &out);
        return out;
    }
    const std::array<double, 4> p = Fit(c.lat, c.lon, c.p), l = Fit(c.lat, c.lon, c.l);
    for (int k = 0; k < 4; ++k) {
        out[20 + k] = p[k];
        out[30 + k] = l[k];
    }
    return out;
}

}  // namespace synth
