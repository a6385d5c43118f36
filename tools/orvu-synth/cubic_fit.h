// Least-squares fit of a bivariate cubic in the term order of the leader's
// polynomial blocks: 1, x, y, xy, x², y², x²y, xy², x³, y³.
#ifndef ORVU_SYNTH_CUBIC_FIT_H
#define ORVU_SYNTH_CUBIC_FIT_H

#include <array>
#include <vector>

namespace synth {

struct FitPoint {
    double x, y, value;
};

// Terms whose power of y exceeds maxYDegree stay 0, so points on fewer
// distinct y than four still give a finite, determined fit (one line:
// maxYDegree 0). The fit scales each term's column before an orthogonal
// (modified Gram-Schmidt) decomposition, on coordinates centred and scaled
// to [-1, 1]; the coefficients are then expanded back to the raw x and y.
// Needs at least as many points, in
// general position, as terms used.
std::array<double, 10> FitCubic(const std::vector<FitPoint>& points, int maxYDegree);

}  // namespace synth

#endif
