#include "bridges/rpc/solve.h"

#include <cmath>
#include <limits>

#include <Eigen/SVD>

namespace {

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
    // Each column scaled to unit length, so that the ridge weighs the terms alike.
    Eigen::MatrixXd scaled = Eigen::Map<const Eigen::MatrixXd>(system.a.data(), m, n);
    const Eigen::VectorXd scale = scaled.colwise().norm().transpose();
    if (!(scale.minCoeff() > 0.0)) return false;
    for (int j = 0; j < n; ++j) scaled.col(j) /= scale[j];
    // Thin U and V: the QR preconditioner reduces the tall design to its
    // square R before the Jacobi sweeps.
    const Eigen::JacobiSVD<Eigen::MatrixXd> svd(scaled, Eigen::ComputeThinU | Eigen::ComputeThinV);
    const Eigen::VectorXd& sigma = svd.singularValues();  // descending
    const double largest = sigma[0], smallest = sigma[n - 1];
    const double ridge = lambda * largest;
    // x = sum_j v_j s_j (u_j . b) / (s_j^2 + ridge^2); a direction with
    // neither a singular value nor a ridge adds nothing.
    const Eigen::VectorXd projected = svd.matrixU().transpose() * Eigen::Map<const Eigen::VectorXd>(system.b.data(), m);
    Eigen::VectorXd weight(n);
    for (int j = 0; j < n; ++j) {
        const double s = sigma[j];
        const double w = s * projected[j] / (s * s + ridge * ridge);
        weight[j] = std::isfinite(w) ? w : 0.0;
    }
    const Eigen::VectorXd x = (svd.matrixV() * weight).cwiseQuotient(scale);
    answer->x.assign(x.data(), x.data() + n);
    answer->condition = smallest > 0.0 ? largest / smallest : std::numeric_limits<double>::infinity();
    return true;
}
