// The image/ground polynomials of one image file, in that file's own
// columns and the scene's lines, in the term order of the leader's blocks
// (1, x, y, xy, then zero higher terms).
#ifndef ORVU_SYNTH_LEADER_POLYNOMIALS_H
#define ORVU_SYNTH_LEADER_POLYNOMIALS_H

#include <array>

#include "synth_scene.h"

namespace synth {

// lat(p, l), lon(p, l), p(lat, lon), l(lat, lon): 4 x 10 coefficients,
// p the column of image file `file` (0-based), l the line. The fit goes
// through the ground points of the file's four corner pixels; a scene of
// one line carries only a straight line (1, x for lat and lon; p from
// whichever of lat or lon varies more; l constant 0).
std::array<double, 40> FilePolynomials(const Scene& scene, int32_t file);

}  // namespace synth

#endif
