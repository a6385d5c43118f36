// The image/ground polynomials of one image file, in that file's own
// columns and the scene's lines, in the term order of the leader's blocks
// (1, x, y, xy, x², y², x²y, xy², x³, y³).
#ifndef ORVU_SYNTH_LEADER_POLYNOMIALS_H
#define ORVU_SYNTH_LEADER_POLYNOMIALS_H

#include <array>

#include "synth_scene.h"

namespace synth {

// lat(p, l), lon(p, l), p(lat, lon), l(lat, lon): 4 x 10 coefficients,
// p the column of image file `file` and l the line, both counted from 1 as
// products count them (pixel (0, 0) is p = 1, l = 1). All four are
// cubic least-squares fits over a grid of 9 columns by up to 9 rows of the
// file's ground points, lat and lon of degree at most lines - 1 in l. With
// fewer than four lines p and l are bilinear through the file's corners,
// and for one line p is linear in whichever of lat or lon varies more and
// l is 1.
std::array<double, 40> FilePolynomials(const Scene& scene, int32_t file);

}  // namespace synth

#endif
