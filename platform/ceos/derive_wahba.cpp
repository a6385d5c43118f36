#include "ceos/derive_wahba.h"

#include <cmath>

namespace ceos {

namespace {

using Mat4 = std::array<std::array<double, 4>, 4>;

// The sum of squares above the diagonal: what the sweeps drive to zero.
double OffDiagonal(const Mat4& k) {
    double off = 0.0;
    for (int p = 0; p < 4; ++p)
        for (int q = p + 1; q < 4; ++q) off += k[p][q] * k[p][q];
    return off;
}

// One Jacobi rotation that zeroes k[p][q], applied to both sides of k and
// to the columns of v.
void Rotate(Mat4& k, Mat4& v, int p, int q) {
    const double theta = (k[q][q] - k[p][p]) / (2.0 * k[p][q]);
    const double t = std::copysign(1.0, theta) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
    const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
    for (int r = 0; r < 4; ++r) {
        const double a = k[r][p], b = k[r][q];
        k[r][p] = c * a - s * b, k[r][q] = s * a + c * b;
    }
    for (int r = 0; r < 4; ++r) {
        const double a = k[p][r], b = k[q][r];
        k[p][r] = c * a - s * b, k[q][r] = s * a + c * b;
    }
    for (int r = 0; r < 4; ++r) {
        const double a = v[r][p], b = v[r][q];
        v[r][p] = c * a - s * b, v[r][q] = s * a + c * b;
    }
}

// Cyclic Jacobi rotations on a symmetric 4 x 4 matrix: eigenvalues on the
// diagonal of k, eigenvectors in the columns of v.
void Jacobi(Mat4& k, Mat4& v) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) v[i][j] = i == j ? 1.0 : 0.0;
    for (int sweep = 0; sweep < 60; ++sweep) {
        if (OffDiagonal(k) < 1e-300) return;
        for (int p = 0; p < 4; ++p)
            for (int q = p + 1; q < 4; ++q) {
                if (k[p][q] != 0.0) Rotate(k, v, p, q);
            }
    }
}

// Davenport's K of B = Σ b rᵀ, for the attitude convention A(q).
Mat4 DavenportK(const Vec* reference, const Vec* observed, size_t n) {
    double b[3][3] = {};
    for (size_t i = 0; i < n; ++i)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) b[r][c] += observed[i][r] * reference[i][c];
    const double sigma = b[0][0] + b[1][1] + b[2][2];
    const double z[3] = {b[1][2] - b[2][1], b[2][0] - b[0][2], b[0][1] - b[1][0]};
    Mat4 k{};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) k[r][c] = b[r][c] + b[c][r] - (r == c ? sigma : 0.0);
        k[r][3] = k[3][r] = z[r];
    }
    k[3][3] = sigma;
    return k;
}

}  // namespace

WahbaFit SolveWahba(const Vec* reference, const Vec* observed, size_t n) {
    WahbaFit fit;
    if (n < 2) return fit;
    Mat4 k = DavenportK(reference, observed, n);
    Mat4 v{};
    Jacobi(k, v);
    int best = 0;
    double top = k[0][0];
    for (int i = 1; i < 4; ++i) {
        if (k[i][i] > top) top = k[i][i], best = i;
    }
    // Collinear directions leave two equal largest eigenvalues: no unique rotation.
    for (int i = 0; i < 4; ++i) {
        if (i != best && top - k[i][i] < 1e-9 * static_cast<double>(n)) return fit;
    }
    const double norm = std::sqrt(v[0][best] * v[0][best] + v[1][best] * v[1][best] +
                                  v[2][best] * v[2][best] + v[3][best] * v[3][best]);
    for (int i = 0; i < 4; ++i) fit.q[i] = v[i][best] / norm;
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
