#include "ceos/derive_wahba.h"

#include <cmath>

#include <Eigen/Eigenvalues>

namespace ceos {

namespace {

using Mat4 = Eigen::Matrix4d;

// Davenport's K of B = Σ b rᵀ, for the attitude convention A(q).
Mat4 DavenportK(const Vec* reference, const Vec* observed, size_t n) {
    double b[3][3] = {};
    for (size_t i = 0; i < n; ++i)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) b[r][c] += observed[i][r] * reference[i][c];
    const double sigma = b[0][0] + b[1][1] + b[2][2];
    const double z[3] = {b[1][2] - b[2][1], b[2][0] - b[0][2], b[0][1] - b[1][0]};
    Mat4 k;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) k(r, c) = b[r][c] + b[c][r] - (r == c ? sigma : 0.0);
        k(r, 3) = k(3, r) = z[r];
    }
    k(3, 3) = sigma;
    return k;
}

}  // namespace

WahbaFit SolveWahba(const Vec* reference, const Vec* observed, size_t n) {
    WahbaFit fit;
    if (n < 2) return fit;
    // K is symmetric and fixed in size: the solver works on the stack.
    const Eigen::SelfAdjointEigenSolver<Mat4> eigen(DavenportK(reference, observed, n));
    if (eigen.info() != Eigen::Success) return fit;
    // Eigenvalues ascending: the attitude is the eigenvector of the largest.
    const Eigen::Vector4d& values = eigen.eigenvalues();
    // Collinear directions leave two equal largest eigenvalues: no unique rotation.
    if (values[3] - values[2] < 1e-9 * static_cast<double>(n)) return fit;
    const Eigen::Vector4d q = eigen.eigenvectors().col(3).normalized();
    for (int i = 0; i < 4; ++i) fit.q[i] = q[i];
    if (fit.q[3] < 0.0)
        for (double& c : fit.q) c = -c;
    const Mat a = AttitudeOf(fit.q);
    for (size_t i = 0; i < n; ++i) {
        const Vec m = Apply(a, reference[i]);
        const double cosine = Dot(m, observed[i]);
        const double sine = Norm({m[1] * observed[i][2] - m[2] * observed[i][1],
                                  m[2] * observed[i][0] - m[0] * observed[i][2],
                                  m[0] * observed[i][1] - m[1] * observed[i][0]});
        const double angle = std::atan2(sine, cosine);
        if (!(angle <= fit.worstResidual)) fit.worstResidual = angle;
    }
    fit.ok = std::isfinite(fit.worstResidual);
    return fit;
}

}  // namespace ceos
