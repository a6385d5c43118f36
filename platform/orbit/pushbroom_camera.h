// The camera of a pushbroom model: a pixel's line of sight on the ground,
// and where a ground point falls on the focal plane at a given time.
#ifndef ORVU_PLATFORM_PUSHBROOM_CAMERA_H
#define ORVU_PLATFORM_PUSHBROOM_CAMERA_H

#include "orbit/pushbroom_model.h"
#include "orbit/pushbroom_track.h"

namespace orvu_pushbroom {

bool InSpan(const PushbroomModel& model, double t);
// t moved to the nearer end of the span when it lies outside.
double ClampedToSpan(const PushbroomModel& model, double t);

// Earth-fixed point at `height` seen by `column` at time t (inside the span).
bool GroundPointAt(const PushbroomModel& model, double column, double t, double height,
                   double out[3]);

// At time t: the column the point falls on and the along-track residual
// (focal-plane y of the point minus the detector line's y, in metres).
// False when the point is not in front of the camera.
bool FocalPlaneResidual(const PushbroomModel& model, const double point[3], double t,
                        double* column, double* residual);

// The same, with the attitude's trigonometry shared with earlier calls for
// the same point through `nearby` (see TrackStateNear).
bool FocalPlaneResidualNear(const PushbroomModel& model, const double point[3], double t,
                            AttitudeNearby* nearby, double* column, double* residual);

}  // namespace orvu_pushbroom

#endif
