// Bilinear image/ground polynomials through the scene corners, in the
// term order of the leader's blocks (1, x, y, xy, then zero higher terms).
#ifndef ORVU_SYNTH_LEADER_POLYNOMIALS_H
#define ORVU_SYNTH_LEADER_POLYNOMIALS_H

#include <array>

#include "synth_scene.h"

namespace synth {

// lat(p, l), lon(p, l), p(lat, lon), l(lat, lon): 4 x 10 coefficients.
std::array<double, 40> CornerPolynomials(const Scene& scene);

}  // namespace synth

#endif
