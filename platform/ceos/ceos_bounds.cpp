#include "ceos/ceos_bounds.h"

#include <cmath>
#include <cstdio>

namespace ceos {
namespace bounds {

std::string Figure(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

std::string RotationDefect(const double m[9]) {
    double worst = 0.0;
    for (size_t r = 0; r < 3; ++r) {
        for (size_t c = 0; c < 3; ++c) {
            const double dot = m[3 * r] * m[3 * c] + m[3 * r + 1] * m[3 * c + 1] + m[3 * r + 2] * m[3 * c + 2];
            const double error = std::fabs(dot - (r == c ? 1.0 : 0.0));
            // NaN compares false: a non-finite product is the worst error.
            if (!(error <= worst)) worst = error;
        }
    }
    const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                       m[2] * (m[3] * m[7] - m[4] * m[6]);
    char text[96];
    if (!(worst <= kRotationTolerance)) {
        std::snprintf(text, sizeof text, "is not orthonormal (|M*Mt - I| reaches %.3g, bound %.0e)", worst,
                      kRotationTolerance);
        return text;
    }
    if (!(std::fabs(det - 1.0) <= kRotationTolerance)) {
        std::snprintf(text, sizeof text, "is a reflection, not a rotation (determinant %.6g)", det);
        return text;
    }
    return std::string();
}

}  // namespace bounds
}  // namespace ceos
