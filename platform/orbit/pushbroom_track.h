// The orbit track of a pushbroom model at any time of its span: position
// and attitude interpolated between the samples.
#ifndef ORVU_PLATFORM_PUSHBROOM_TRACK_H
#define ORVU_PLATFORM_PUSHBROOM_TRACK_H

#include "orbit/pushbroom_model.h"

namespace orvu_pushbroom {

struct TrackState {
    double position[3];     // Earth-fixed
    double rotation[9];     // P, body to Earth-fixed
};

// Cubic Lagrange interpolation over the four samples around t (the window
// slides inward at the ends, which also extrapolates). The caller keeps t
// inside the model's span.
void TrackStateAt(const PushbroomModel& model, double t, TrackState* state);

// Fills the model's windowAngles from its samples.
void PrepareTrackWindows(PushbroomModel* model);

// P = Rx(omega) Ry(phi) Rz(kappa).
void RotationFromAngles(double omega, double phi, double kappa, double out[9]);

}  // namespace orvu_pushbroom

#endif
