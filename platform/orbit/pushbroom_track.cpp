#include "orbit/pushbroom_track.h"

#include <cmath>

namespace orvu_pushbroom {
namespace {

constexpr double kTwoPi = 6.28318530717958647692;
constexpr int kWindow = 4;

// Index i of the interval [t_i, t_i+1] holding t, clamped to the track.
// Samples are nearly evenly spaced, so a guess from the mean spacing is
// corrected by a step or two at most.
int IntervalIndex(const PushbroomModel& model, double t) {
    const OrbitSample* s = model.samples;
    const int last = model.sampleCount - 2;
    double guess = std::floor((t - s[0].time) * model.inverseSampleInterval);
    int i = guess < 0.0 ? 0 : (guess > last ? last : static_cast<int>(guess));
    while (i > 0 && t < s[i].time) --i;
    while (i < last && t >= s[i + 1].time) ++i;
    return i;
}

// First sample of the four-point window around interval i.
int WindowStart(const PushbroomModel& model, int i) {
    if (model.sampleCount <= kWindow) return 0;
    int first = i - 1;
    if (first < 0) first = 0;
    if (first > model.sampleCount - kWindow) first = model.sampleCount - kWindow;
    return first;
}

// The angle `value` moved by whole turns to lie within half a turn of
// `reference`, so interpolation never crosses the +-pi seam.
double Unwrapped(double value, double reference) {
    return value - kTwoPi * std::nearbyint((value - reference) / kTwoPi);
}

}  // namespace

void PrepareTrackWindows(PushbroomModel* model) {
    model->inverseSampleInterval = 1.0 / model->sampleInterval;
    const int count = model->sampleCount < kWindow ? model->sampleCount : kWindow;
    for (int first = 0; first + count <= model->sampleCount; ++first) {
        const OrbitSample* s = model->samples + first;
        for (int k = 0; k < count; ++k) {
            double denominator = 1.0;
            for (int j = 0; j < count; ++j) {
                if (j != k) denominator *= s[k].time - s[j].time;
            }
            model->windowScales[first][k] = 1.0 / denominator;
            double* a = model->windowAngles[first][k];
            a[0] = Unwrapped(s[k].omega, s[0].omega);
            a[1] = Unwrapped(s[k].phi, s[0].phi);
            a[2] = Unwrapped(s[k].kappa, s[0].kappa);
        }
    }
}

namespace {

// P from the sines and cosines of omega, phi and kappa.
void RotationFromSines(const double sine[3], const double cosine[3], double out[9]) {
    const double so = sine[0], co = cosine[0];
    const double sp = sine[1], cp = cosine[1];
    const double sk = sine[2], ck = cosine[2];
    out[0] = cp * ck;
    out[1] = -cp * sk;
    out[2] = sp;
    out[3] = so * sp * ck + co * sk;
    out[4] = co * ck - so * sp * sk;
    out[5] = -so * cp;
    out[6] = so * sk - co * sp * ck;
    out[7] = co * sp * sk + so * ck;
    out[8] = co * cp;
}

// Below this step (radians) the series kept for the step's sine and
// cosine are exact to double precision: the first term left out is under
// 1e-24.
constexpr double kSmallStep = 1.0e-3;

// sin and cos of an angle a step d past one whose sine s and cosine c are
// known, each as the known value plus a small correction.
void AddSmallStep(double s, double c, double d, double* sine, double* cosine) {
    const double d2 = d * d;
    const double sinD = d * (1.0 - d2 * (1.0 / 6.0) * (1.0 - d2 * (1.0 / 20.0)));
    const double cosDMinusOne = -d2 * 0.5 * (1.0 - d2 * (1.0 / 12.0) * (1.0 - d2 * (1.0 / 30.0)));
    *sine = s + (s * cosDMinusOne + c * sinD);
    *cosine = c + (c * cosDMinusOne - s * sinD);
}

}  // namespace

void RotationFromAngles(double omega, double phi, double kappa, double out[9]) {
    const double sine[3] = {std::sin(omega), std::sin(phi), std::sin(kappa)};
    const double cosine[3] = {std::cos(omega), std::cos(phi), std::cos(kappa)};
    RotationFromSines(sine, cosine, out);
}

namespace {

// The interpolation over a window of n samples; n is a constant for the
// usual full window, so the loops unroll.
template <int N>
void Interpolate(const OrbitSample* samples, const double (*angles)[3], const double* scale, int n,
                 double t, double position[3], double angle[3]) {
    const int count = N > 0 ? N : n;
    double from[kWindow];
    for (int j = 0; j < count; ++j) from[j] = t - samples[j].time;
    for (int k = 0; k < count; ++k) {
        double w = scale[k];
        for (int j = 0; j < count; ++j) {
            if (j != k) w *= from[j];
        }
        position[0] += w * samples[k].x;
        position[1] += w * samples[k].y;
        position[2] += w * samples[k].z;
        angle[0] += w * angles[k][0];
        angle[1] += w * angles[k][1];
        angle[2] += w * angles[k][2];
    }
}

// Position and attitude angles at t.
void InterpolatedAt(const PushbroomModel& model, double t, double position[3], double angle[3]) {
    const int first = WindowStart(model, IntervalIndex(model, t));
    const int count = model.sampleCount < kWindow ? model.sampleCount : kWindow;
    const OrbitSample* s = model.samples + first;
    double p[3] = {0.0, 0.0, 0.0};
    double a[3] = {0.0, 0.0, 0.0};
    if (count == kWindow) {
        Interpolate<kWindow>(s, model.windowAngles[first], model.windowScales[first], count, t, p, a);
    } else {
        Interpolate<0>(s, model.windowAngles[first], model.windowScales[first], count, t, p, a);
    }
    for (int k = 0; k < 3; ++k) {
        position[k] = p[k];
        angle[k] = a[k];
    }
}

bool Near(const AttitudeNearby& nearby, const double angle[3]) {
    if (!nearby.known) return false;
    for (int k = 0; k < 3; ++k) {
        if (!(std::fabs(angle[k] - nearby.angle[k]) < kSmallStep)) return false;
    }
    return true;
}

}  // namespace

void TrackStateAt(const PushbroomModel& model, double t, TrackState* state) {
    double angle[3];
    InterpolatedAt(model, t, state->position, angle);
    RotationFromAngles(angle[0], angle[1], angle[2], state->rotation);
}

void TrackStateNear(const PushbroomModel& model, double t, AttitudeNearby* nearby,
                    TrackState* state) {
    double angle[3];
    InterpolatedAt(model, t, state->position, angle);
    double sine[3], cosine[3];
    if (Near(*nearby, angle)) {
        for (int k = 0; k < 3; ++k)
            AddSmallStep(nearby->sine[k], nearby->cosine[k], angle[k] - nearby->angle[k], &sine[k],
                         &cosine[k]);
    } else {
        for (int k = 0; k < 3; ++k) {
            sine[k] = std::sin(angle[k]);
            cosine[k] = std::cos(angle[k]);
            nearby->angle[k] = angle[k];
            nearby->sine[k] = sine[k];
            nearby->cosine[k] = cosine[k];
        }
        nearby->known = true;
    }
    RotationFromSines(sine, cosine, state->rotation);
}

}  // namespace orvu_pushbroom
