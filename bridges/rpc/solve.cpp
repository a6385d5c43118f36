#include "bridges/rpc/solve.h"

#include <cmath>
#include <limits>

namespace {

constexpr int kMaxSweeps = 60;
constexpr double kOrthogonal = 1.0e-15;

double Dot(const double* a, const double* b, int n) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += a[i] * b[i];
    return sum;
}

// Rotates column pair (p, q) of u and of v so that u's two columns are
// orthogonal; true when they already were.
bool Orthogonalise(std::vector<double>& u, std::vector<double>& v, int m, int n, int p, int q) {
    double* up = &u[static_cast<size_t>(p) * m];
    double* uq = &u[static_cast<size_t>(q) * m];
    const double alpha = Dot(up, up, m), beta = Dot(uq, uq, m), gamma = Dot(up, uq, m);
    if (std::fabs(gamma) <= kOrthogonal * std::sqrt(alpha * beta)) return true;
    const double zeta = (beta - alpha) / (2.0 * gamma);
    const double t = (zeta >= 0.0 ? 1.0 : -1.0) / (std::fabs(zeta) + std::sqrt(1.0 + zeta * zeta));
    const double c = 1.0 / std::sqrt(1.0 + t * t), s = c * t;
    for (int i = 0; i < m; ++i) {
        const double x = up[i], y = uq[i];
        up[i] = c * x - s * y;
        uq[i] = s * x + c * y;
    }
    double* vp = &v[static_cast<size_t>(p) * n];
    double* vq = &v[static_cast<size_t>(q) * n];
    for (int i = 0; i < n; ++i) {
        const double x = vp[i], y = vq[i];
        vp[i] = c * x - s * y;
        vq[i] = s * x + c * y;
    }
    return false;
}

bool Usable(const RidgeSystem& s) {
    if (s.rows <= 0 || s.columns <= 0 || s.rows < s.columns) return false;
    if (s.a.size() != static_cast<size_t>(s.rows) * s.columns || s.b.size() != static_cast<size_t>(s.rows))
        return false;
    for (double value : s.a)
        if (!std::isfinite(value)) return false;
    for (double value : s.b)
        if (!std::isfinite(value)) return false;
    return true;
}

}  // namespace

bool SolveRidge(const RidgeSystem& system, double lambda, RidgeAnswer* answer) {
    if (!Usable(system)) return false;
    const int m = system.rows, n = system.columns;
    std::vector<double> u = system.a, scale(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
        double* column = &u[static_cast<size_t>(j) * m];
        const double norm = std::sqrt(Dot(column, column, m));
        if (!(norm > 0.0)) return false;
        scale[static_cast<size_t>(j)] = norm;
        for (int i = 0; i < m; ++i) column[i] /= norm;
    }
    std::vector<double> v(static_cast<size_t>(n) * n, 0.0);
    for (int j = 0; j < n; ++j) v[static_cast<size_t>(j) * n + j] = 1.0;
    for (int sweep = 0; sweep < kMaxSweeps; ++sweep) {
        bool done = true;
        for (int p = 0; p < n - 1; ++p)
            for (int q = p + 1; q < n; ++q) done = Orthogonalise(u, v, m, n, p, q) && done;
        if (done) break;
    }
    std::vector<double> sigma(static_cast<size_t>(n));
    double largest = 0.0, smallest = std::numeric_limits<double>::infinity();
    for (int j = 0; j < n; ++j) {
        const double* column = &u[static_cast<size_t>(j) * m];
        sigma[static_cast<size_t>(j)] = std::sqrt(Dot(column, column, m));
        largest = std::fmax(largest, sigma[static_cast<size_t>(j)]);
        smallest = std::fmin(smallest, sigma[static_cast<size_t>(j)]);
    }
    const double ridge = lambda * largest;
    answer->x.assign(static_cast<size_t>(n), 0.0);
    // x = sum_j v_j (u_j . b) / (s_j^2 + ridge^2), u_j holding s_j times the unit vector.
    for (int j = 0; j < n; ++j) {
        const double s = sigma[static_cast<size_t>(j)];
        const double weight = Dot(&u[static_cast<size_t>(j) * m], system.b.data(), m) / (s * s + ridge * ridge);
        if (!std::isfinite(weight)) continue;
        for (int k = 0; k < n; ++k) answer->x[static_cast<size_t>(k)] += v[static_cast<size_t>(j) * n + k] * weight;
    }
    for (int k = 0; k < n; ++k) answer->x[static_cast<size_t>(k)] /= scale[static_cast<size_t>(k)];
    answer->condition = smallest > 0.0 ? largest / smallest : std::numeric_limits<double>::infinity();
    return true;
}
