// The image/ground polynomials of one image file, in that file's own
// columns and the scene's lines, in the term order of the leader's blocks
// (1, x, y, xy, x², y², x²y, xy², x³, y³).
#ifndef ORVU_SYNTH_LEADER_POLYNOMIALS_H
#define ORVU_SYNTH_LEADER_POLYNOMIALS_H

#include <array>

#include "synth_scene.h"

namespace synth {

// lat(p, l), lon(p, l), p(lat, lon), l(lat, lon): 4 x 10 coefficients,
// p the column of image file `file` (0-based), l the line. lat and lon are
// cubic least-squares fits over a 9 x 9 grid of the file's ground points
// (of degree at most lines - 1 in l); p and l are bilinear through the
// file's four corners. A scene of one line gets p linear in whichever of
// lat or lon varies more, and l constant 0.
std::array<double, 40> FilePolynomials(const Scene& scene, int32_t file);

}  // namespace synth

#endif
