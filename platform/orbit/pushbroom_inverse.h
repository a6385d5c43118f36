// Ground to image's first guess, fitted to the model when it is built: a
// point's line time and the residual's rate there as low-order polynomials
// of its place over the scene and its height. A guess this close lets the
// solver settle after one refinement where the straight-line guess needs two.
#ifndef ORVU_PLATFORM_PUSHBROOM_INVERSE_H
#define ORVU_PLATFORM_PUSHBROOM_INVERSE_H

#include "orbit/pushbroom_model.h"

namespace orvu_pushbroom {

// Fills the model's inverse fields from its own image-to-ground mapping.
// Needs the straight-line guess prepared. When a grid point has no ground
// point or the fit is singular, inverseFitted stays 0.
void FitInverse(PushbroomModel* model);

// The fitted line time (not yet cut to the span) and residual rate of the
// Earth-fixed point at geodetic height `height`. False when the model has
// no fit.
bool InverseGuess(const PushbroomModel& model, const double point[3], double height, double* t,
                  double* rate);

}  // namespace orvu_pushbroom

#endif
