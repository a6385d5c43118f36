// Wahba's problem by Davenport's q-method: the rotation that best turns
// reference directions into observed ones, in the least-squares sense.
#ifndef ORVU_PLATFORM_CEOS_DERIVE_WAHBA_H
#define ORVU_PLATFORM_CEOS_DERIVE_WAHBA_H

#include <array>
#include <cstddef>

#include "ceos/derive_math.h"

namespace ceos {

struct WahbaFit {
    bool ok = false;                 // false: fewer than two independent directions
    std::array<double, 4> q{};       // observed = A(q) · reference, q4 scalar
    double worstResidual = 0.0;      // largest angle between observed and fitted, rad
};

// Unit reference and observed directions, equal weights.
WahbaFit SolveWahba(const Vec* reference, const Vec* observed, size_t n);

}  // namespace ceos

#endif
