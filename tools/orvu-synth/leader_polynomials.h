// The image/ground polynomials of one image file, in that file's own
// columns and the scene's lines, in the term order of the leader's blocks:
// 1, x, y, x·y, x², y², x²·y, x·y², x³, y³.
#ifndef ORVU_SYNTH_LEADER_POLYNOMIALS_H
#define ORVU_SYNTH_LEADER_POLYNOMIALS_H

#include <array>

#include "synth_scene.h"

namespace synth {

// lat(p, l), lon(p, l), p(lat, lon), l(lat, lon): 4 x 10 coefficients,
// p the column of image file `file` and l the line, both counted from 1 as
// products count them (pixel (0, 0) is p = 1, l = 1). From four lines
// on, a least-squares cubic over a 13 x 13 grid of the file's pixels (the
// camera's own ground points); two or three lines get the bilinear fit
// through the file's four corner pixels; a scene of one line carries only
// a straight line (1, x for lat and lon; p from whichever of lat or lon
// varies more; l constant 1).
std::array<double, 40> FilePolynomials(const Scene& scene, int32_t file);

}  // namespace synth

#endif
