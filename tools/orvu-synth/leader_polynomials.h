// Image/ground polynomials of the leader's blocks, fitted by least squares
// to the writer's own camera over a grid of the scene, in the term order
// 1, x, y, x·y, x², y², x²·y, x·y², x³, y³.
#ifndef ORVU_SYNTH_LEADER_POLYNOMIALS_H
#define ORVU_SYNTH_LEADER_POLYNOMIALS_H

#include <array>

#include "synth_scene.h"

namespace synth {

// lat(p, l), lon(p, l), p(lat, lon), l(lat, lon): 4 x 10 coefficients.
std::array<double, 40> CornerPolynomials(const Scene& scene);

}  // namespace synth

#endif
