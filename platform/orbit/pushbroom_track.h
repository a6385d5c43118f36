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

// An attitude's angles with their sines and cosines. A rotation at a nearby
// time, as ground to image asks for while it refines one point, then comes
// from the addition formulas instead of new calls of sin and cos.
struct AttitudeNearby {
    double angle[3];
    double sine[3];
    double cosine[3];
    bool known;
};

// TrackStateAt, with the trigonometry taken from `nearby` when every angle
// lies within a small step of it; otherwise computed afresh and kept there.
void TrackStateNear(const PushbroomModel& model, double t, AttitudeNearby* nearby,
                    TrackState* state);

// Fills the model's windowAngles from its samples.
void PrepareTrackWindows(PushbroomModel* model);

// P = Rx(omega) Ry(phi) Rz(kappa).
void RotationFromAngles(double omega, double phi, double kappa, double out[9]);

}  // namespace orvu_pushbroom

#endif
