// The model's track and camera as plain numbers, for tools that hand the
// same geometry to other sensor models.
#include <cmath>

#include "orbit/pushbroom_camera.h"
#include "orbit/pushbroom_model.h"
#include "orbit/pushbroom_track.h"

using namespace orvu_pushbroom;

namespace {

// Half the step of the central difference that gives the velocity: small
// against the sample spacing, large against the rounding of times.
constexpr double kVelocityHalfStep = 1.0e-3;

}  // namespace

extern "C" int32_t PushbroomTrackAt(const PushbroomModel* model, double t, double position[3],
                                    double velocity[3], double rotation[9]) {
    if (model == nullptr || position == nullptr || velocity == nullptr || rotation == nullptr)
        return PUSHBROOM_INVALID_INPUT;
    if (!std::isfinite(t)) return PUSHBROOM_INVALID_INPUT;
    if (!InSpan(*model, t)) return PUSHBROOM_NO_SOLUTION;
    TrackState state, before, after;
    TrackStateAt(*model, t, &state);
    // The difference stays inside the span: near an end it is one-sided.
    const double early = t - kVelocityHalfStep < model->firstTime ? t : t - kVelocityHalfStep;
    const double late = t + kVelocityHalfStep > model->lastTime ? t : t + kVelocityHalfStep;
    TrackStateAt(*model, early, &before);
    TrackStateAt(*model, late, &after);
    for (int k = 0; k < 3; ++k) {
        position[k] = state.position[k];
        velocity[k] = (after.position[k] - before.position[k]) / (late - early);
    }
    for (int k = 0; k < 9; ++k) rotation[k] = state.rotation[k];
    return PUSHBROOM_OK;
}

extern "C" void PushbroomLookDirection(const PushbroomModel* model, double column,
                                       double direction[3]) {
    const double* io = model->interiorOrientation;
    direction[0] = io[0] * column + io[2];
    direction[1] = io[3] * column + io[5];
    direction[2] = model->focalLength;
}
