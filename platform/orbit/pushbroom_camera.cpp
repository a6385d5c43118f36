#include "orbit/pushbroom_camera.h"

#include <cmath>

#include "orbit/pushbroom_geodesy.h"
#include "orbit/pushbroom_track.h"

namespace orvu_pushbroom {
namespace {

void Multiply(const double m[9], const double v[3], double out[3]) {
    for (size_t i = 0; i < 3; ++i) out[i] = m[3 * i] * v[0] + m[3 * i + 1] * v[1] + m[3 * i + 2] * v[2];
}

void MultiplyTransposed(const double m[9], const double v[3], double out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = m[i] * v[0] + m[3 + i] * v[1] + m[6 + i] * v[2];
}

}  // namespace

bool InSpan(const PushbroomModel& model, double t) {
    return t >= model.firstTime && t <= model.lastTime;
}

double ClampedToSpan(const PushbroomModel& model, double t) {
    return t < model.firstTime ? model.firstTime : (t > model.lastTime ? model.lastTime : t);
}

// d_C = (x, y, f) with the interior orientation taken at the line itself
// (row term 0): the row's own time carries the motion.
bool GroundPointAt(const PushbroomModel& model, double column, double t, double height,
                   double out[3]) {
    const double* io = model.interiorOrientation;
    const double camera[3] = {io[0] * column + io[2], io[3] * column + io[5], model.focalLength};
    TrackState state;
    TrackStateAt(model, t, &state);
    double body[3], earth[3];
    Multiply(model.alignment, camera, body);
    Multiply(state.rotation, body, earth);
    return IntersectAtHeight(state.position, earth, height, out);
}

namespace {

bool ProjectFromState(const PushbroomModel& model, const double point[3], const TrackState& state,
                      double* column, double* residual) {
    const double offset[3] = {point[0] - state.position[0], point[1] - state.position[1],
                              point[2] - state.position[2]};
    double body[3], camera[3];
    MultiplyTransposed(state.rotation, offset, body);
    MultiplyTransposed(model.alignment, body, camera);
    if (!(camera[2] > 0.0)) return false;
    const double* io = model.interiorOrientation;
    // One division for the projection, none for the column: ground to
    // image evaluates this twice a call.
    const double scale = model.focalLength / camera[2];
    const double x = camera[0] * scale;
    const double y = camera[1] * scale;
    *column = (x - io[2]) * model.inverseColumnScale;
    *residual = y - (io[3] * *column + io[5]);
    return std::isfinite(*residual) && std::isfinite(*column);
}

}  // namespace

bool FocalPlaneResidual(const PushbroomModel& model, const double point[3], double t,
                        double* column, double* residual) {
    TrackState state;
    TrackStateAt(model, t, &state);
    return ProjectFromState(model, point, state, column, residual);
}

bool FocalPlaneResidualNear(const PushbroomModel& model, const double point[3], double t,
                            AttitudeNearby* nearby, double* column, double* residual) {
    TrackState state;
    TrackStateNear(model, t, nearby, &state);
    return ProjectFromState(model, point, state, column, residual);
}

}  // namespace orvu_pushbroom
