#include "orbit/least_squares.h"

#include <cmath>
#include <cstddef>

namespace orvu_pushbroom {
namespace {

constexpr size_t kMaxColumns = 64;
// A column whose part left after the earlier reflections falls below this
// share of its own size carries no information of its own.
constexpr double kRankTolerance = 1.0e-12;

// The matrix A, row by row, and the sets of right-hand sides beside it.
struct System {
    double* a;
    size_t rows, cols;
    double* b;
    size_t sets;
    double& A(size_t i, size_t j) const { return a[i * cols + j]; }
    double& B(size_t i, size_t s) const { return b[i * sets + s]; }
};

double ColumnSize(const System& m, size_t k) {
    double size = 0.0;
    for (size_t i = 0; i < m.rows; ++i) size = std::fmax(size, std::fabs(m.A(i, k)));
    return size;
}

// Applies the reflection I - 2 v v^T / (v^T v), v held in rows k.. of
// column k of A, to the column that starts at y and steps by `stride`: one
// of A's or one set of b.
void ApplyReflection(const System& m, size_t k, double vv, double* y, size_t stride) {
    double dot = 0.0;
    for (size_t i = k; i < m.rows; ++i) dot += m.A(i, k) * y[i * stride];
    const double f = 2.0 * dot / vv;
    for (size_t i = k; i < m.rows; ++i) y[i * stride] -= f * m.A(i, k);
}

// Reflects rows k.. of column k onto the diagonal, applies the same
// reflection to the later columns and to b, and returns the new diagonal.
double Reflect(const System& m, size_t k) {
    double norm2 = 0.0;
    for (size_t i = k; i < m.rows; ++i) norm2 += m.A(i, k) * m.A(i, k);
    const double norm = std::sqrt(norm2);
    const double head = m.A(k, k);
    // The sign that keeps v's head away from cancellation.
    const double alpha = head > 0.0 ? -norm : norm;
    const double vv = 2.0 * (norm2 + norm * std::fabs(head));
    if (!(vv > 0.0)) return 0.0;
    m.A(k, k) = head - alpha;
    for (size_t j = k + 1; j < m.cols; ++j) ApplyReflection(m, k, vv, &m.A(0, j), m.cols);
    for (size_t s = 0; s < m.sets; ++s) ApplyReflection(m, k, vv, &m.B(0, s), m.sets);
    return alpha;
}

}  // namespace

bool SolveLeastSquares(double* a, int rows, int cols, double* b, int sets, double* x) {
    if (cols <= 0 || static_cast<size_t>(cols) > kMaxColumns || rows < cols || sets <= 0) return false;
    const System m{a, static_cast<size_t>(rows), static_cast<size_t>(cols), b,
                   static_cast<size_t>(sets)};
    double size[kMaxColumns] = {};
    double diagonal[kMaxColumns] = {};
    for (size_t k = 0; k < m.cols; ++k) size[k] = ColumnSize(m, k);
    for (size_t k = 0; k < m.cols; ++k) {
        diagonal[k] = Reflect(m, k);
        if (!(std::fabs(diagonal[k]) > kRankTolerance * size[k])) return false;
    }
    // R sits above the diagonal of A, Q^T b in the first cols rows of b.
    for (size_t s = 0; s < m.sets; ++s) {
        for (size_t k = m.cols; k-- > 0;) {
            double sum = m.B(k, s);
            for (size_t j = k + 1; j < m.cols; ++j) sum -= m.A(k, j) * x[j * m.sets + s];
            x[k * m.sets + s] = sum / diagonal[k];
        }
    }
    return true;
}

}  // namespace orvu_pushbroom
