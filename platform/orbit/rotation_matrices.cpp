// Quaternion to rotation matrix and the matrix product, on the conventions
// of docs/geometry.md: q4 is the scalar part, the quaternion gives the body
// attitude relative to the inertial frame, and the matrix returned turns
// body coordinates into inertial ones. Matrices are row by row.
#include <cmath>

#include "host/orbit_math.h"

namespace {

void Identity(double out[9]) {
    for (int k = 0; k < 9; ++k) out[k] = (k % 4 == 0) ? 1.0 : 0.0;
}

}  // namespace

extern "C" void QuaternionToMatrix(double q1, double q2, double q3, double q4, double out[9],
                                   HostError** error) {
    if (error != nullptr) *error = nullptr;
    if (out == nullptr) return;
    const double norm = std::sqrt(q1 * q1 + q2 * q2 + q3 * q3 + q4 * q4);
    if (!(norm > 0.0) || !std::isfinite(norm)) {
        // A zero quaternion carries no attitude; a non-finite one is damaged
        // input. Neither may turn into a matrix of NaNs.
        Identity(out);
        if (norm != 0.0 && error != nullptr) {
            *error = ErrorNew(u"QuaternionToMatrix", 1, 2, nullptr,
                              u"The quaternion is not finite.");
        }
        return;
    }
    const double a = q1 / norm, b = q2 / norm, c = q3 / norm, d = q4 / norm;
    // Rows of the transpose of the inertial-to-body matrix.
    out[0] = a * a - b * b - c * c + d * d;
    out[1] = 2.0 * (a * b - c * d);
    out[2] = 2.0 * (a * c + b * d);
    out[3] = 2.0 * (a * b + c * d);
    out[4] = -a * a + b * b - c * c + d * d;
    out[5] = 2.0 * (b * c - a * d);
    out[6] = 2.0 * (a * c - b * d);
    out[7] = 2.0 * (b * c + a * d);
    out[8] = -a * a - b * b + c * c + d * d;
}

extern "C" void MultiplyMatrices(const double a[9], const double b[9], double out[9]) {
    if (a == nullptr || b == nullptr || out == nullptr) return;
    // Computed aside first so that out may be a or b.
    double product[9];
    for (size_t r = 0; r < 3; ++r) {
        for (size_t c = 0; c < 3; ++c) {
            product[r * 3 + c] =
                (a[r * 3] * b[c] + a[r * 3 + 1] * b[3 + c]) + a[r * 3 + 2] * b[6 + c];
        }
    }
    for (int k = 0; k < 9; ++k) out[k] = product[k];
}
