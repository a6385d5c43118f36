#include "orbit/least_squares.h"

#include <cmath>

namespace orvu_pushbroom {
namespace {

constexpr int kMaxColumns = 64;
// A column whose part left after the earlier reflections falls below this
// share of its own size carries no information of its own.
constexpr double kRankTolerance = 1.0e-12;

double ColumnSize(const double* a, int rows, int cols, int k) {
    double size = 0.0;
    for (int i = 0; i < rows; ++i) size = std::fmax(size, std::fabs(a[i * cols + k]));
    return size;
}

// Applies the reflection I - 2 v v^T / (v^T v), v held in rows k.. of
// column k of a, to a column of stride `stride` starting at `y`.
void ApplyReflection(const double* a, int rows, int cols, int k, double vv, double* y, int stride) {
    double dot = 0.0;
    for (int i = k; i < rows; ++i) dot += a[i * cols + k] * y[i * stride];
    const double f = 2.0 * dot / vv;
    for (int i = k; i < rows; ++i) y[i * stride] -= f * a[i * cols + k];
}

// Reflects rows k.. of column k onto the diagonal, applies the same
// reflection to the later columns and to b, and returns the new diagonal.
double Reflect(double* a, int rows, int cols, double* b, int sets, int k) {
    double norm2 = 0.0;
    for (int i = k; i < rows; ++i) norm2 += a[i * cols + k] * a[i * cols + k];
    const double norm = std::sqrt(norm2);
    const double head = a[k * cols + k];
    // The sign that keeps v's head away from cancellation.
    const double alpha = head > 0.0 ? -norm : norm;
    const double vv = 2.0 * (norm2 + norm * std::fabs(head));
    if (!(vv > 0.0)) return 0.0;
    a[k * cols + k] = head - alpha;
    for (int j = k + 1; j < cols; ++j) ApplyReflection(a, rows, cols, k, vv, a + j, cols);
    for (int s = 0; s < sets; ++s) ApplyReflection(a, rows, cols, k, vv, b + s, sets);
    return alpha;
}

}  // namespace

bool SolveLeastSquares(double* a, int rows, int cols, double* b, int sets, double* x) {
    if (cols <= 0 || cols > kMaxColumns || rows < cols || sets <= 0) return false;
    double size[kMaxColumns], diagonal[kMaxColumns];
    for (int k = 0; k < cols; ++k) size[k] = ColumnSize(a, rows, cols, k);
    for (int k = 0; k < cols; ++k) {
        diagonal[k] = Reflect(a, rows, cols, b, sets, k);
        if (!(std::fabs(diagonal[k]) > kRankTolerance * size[k])) return false;
    }
    // R sits above the diagonal of a, Q^T b in the first cols rows of b.
    for (int s = 0; s < sets; ++s) {
        for (int k = cols - 1; k >= 0; --k) {
            double sum = b[k * sets + s];
            for (int j = k + 1; j < cols; ++j) sum -= a[k * cols + j] * x[j * sets + s];
            x[k * sets + s] = sum / diagonal[k];
        }
    }
    return true;
}

}  // namespace orvu_pushbroom
