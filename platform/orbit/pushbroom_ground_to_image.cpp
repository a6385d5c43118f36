// Ground to image: find the line time at which the point lies on the
// detector line. The first guess and the first step's rate come from the
// inverse fitted to the model; later steps are secant steps, so a point
// inside the scene settles in two updates.
#include <cmath>

#include "orbit/pushbroom_camera.h"
#include "orbit/pushbroom_geodesy.h"
#include "orbit/pushbroom_inverse.h"
#include "orbit/pushbroom_model.h"

using namespace orvu_pushbroom;

namespace {

// Converged when an update moves the line by less than this many rows.
constexpr double kRowTolerance = 1.0e-7;

// The line time of the point's projection onto the centre column's track.
double StraightLineGuess(const PushbroomModel& model, const double point[3]) {
    double track[3], offset[3];
    for (int k = 0; k < 3; ++k) {
        track[k] = model.guessEnd[k] - model.guessStart[k];
        offset[k] = point[k] - model.guessStart[k];
    }
    const double length2 = track[0] * track[0] + track[1] * track[1] + track[2] * track[2];
    double t = model.guessStartTime;
    if (length2 > 0.0) {
        const double s = (offset[0] * track[0] + offset[1] * track[1] + offset[2] * track[2]) /
                         length2;
        t += s * (model.guessEndTime - model.guessStartTime);
    }
    return t;
}

// A fitted rate far from the one measured at the centre comes from a point
// far outside the fit; the measured one is then the better first step.
constexpr double kRateTrust = 0.5;

void FirstGuess(const PushbroomModel& model, const double point[3], double height, double* t,
                double* rate) {
    double fitted = 0.0, slope = 0.0;
    if (InverseGuess(model, point, height, &fitted, &slope)) {
        *t = ClampedToSpan(model, fitted);
        const double ratio = slope / model.residualRate;
        *rate = ratio > 1.0 - kRateTrust && ratio < 1.0 + kRateTrust ? slope : model.residualRate;
        return;
    }
    *t = ClampedToSpan(model, StraightLineGuess(model, point));
    *rate = model.residualRate;
}

// Keeps a step inside the span; a second step out past the same bound
// means the point is imaged outside the span.
bool KeepInSpan(const PushbroomModel& model, double current, double* next) {
    if (*next < model.firstTime) {
        if (current == model.firstTime) return false;
        *next = model.firstTime;
    } else if (*next > model.lastTime) {
        if (current == model.lastTime) return false;
        *next = model.lastTime;
    }
    return true;
}

int32_t Solve(const PushbroomModel& model, const double point[3], double height, double* column,
              double* row, int32_t* iterations) {
    const double tolerance = kRowTolerance * model.scanLineInterval;
    double t = 0.0, rate = 0.0;
    FirstGuess(model, point, height, &t, &rate);
    AttitudeNearby nearby{};
    double u = 0.0, r = 0.0;
    if (!FocalPlaneResidualNear(model, point, t, &nearby, &u, &r)) return PUSHBROOM_NO_SOLUTION;
    for (int32_t n = 1; n <= PUSHBROOM_MAX_ITERATIONS; ++n) {
        *iterations = n;
        double next = t - r / rate;
        if (!std::isfinite(next)) return PUSHBROOM_NOT_CONVERGED;
        if (std::fabs(next - t) < tolerance) {
            *column = u;
            *row = next / model.scanLineInterval;
            return PUSHBROOM_OK;
        }
        if (!KeepInSpan(model, t, &next)) return PUSHBROOM_NO_SOLUTION;
        double nextU = 0.0, nextR = 0.0;
        if (!FocalPlaneResidualNear(model, point, next, &nearby, &nextU, &nextR))
            return PUSHBROOM_NO_SOLUTION;
        const double secant = (nextR - r) / (next - t);
        if (std::isfinite(secant) && secant != 0.0) rate = secant;
        t = next;
        u = nextU;
        r = nextR;
    }
    return PUSHBROOM_NOT_CONVERGED;
}

}  // namespace

extern "C" int32_t PushbroomGroundToImage(const PushbroomModel* model, double latitude,
                                          double longitude, double height, double* column,
                                          double* row, int32_t* iterations) {
    int32_t localIterations = 0;
    int32_t* count = iterations != nullptr ? iterations : &localIterations;
    *count = 0;
    if (model == nullptr || column == nullptr || row == nullptr) return PUSHBROOM_INVALID_INPUT;
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || !std::isfinite(height) ||
        std::fabs(latitude) > 90.0 || std::fabs(longitude) > 360.0 ||
        std::fabs(height) > kMaxHeight)
        return PUSHBROOM_INVALID_INPUT;
    double point[3];
    GeodeticToEarthFixed(latitude * kDegree, longitude * kDegree, height, point);
    double u = 0.0, v = 0.0;
    const int32_t status = Solve(*model, point, height, &u, &v, count);
    if (status != PUSHBROOM_OK) return status;
    *column = u;
    *row = v;
    return PUSHBROOM_OK;
}
