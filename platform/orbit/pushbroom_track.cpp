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

void RotationFromAngles(double omega, double phi, double kappa, double out[9]) {
    const double so = std::sin(omega), co = std::cos(omega);
    const double sp = std::sin(phi), cp = std::cos(phi);
    const double sk = std::sin(kappa), ck = std::cos(kappa);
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

}  // namespace

void TrackStateAt(const PushbroomModel& model, double t, TrackState* state) {
    const int first = WindowStart(model, IntervalIndex(model, t));
    const int count = model.sampleCount < kWindow ? model.sampleCount : kWindow;
    const OrbitSample* s = model.samples + first;
    double p[3] = {0.0, 0.0, 0.0};
    double angle[3] = {0.0, 0.0, 0.0};
    if (count == kWindow) {
        Interpolate<kWindow>(s, model.windowAngles[first], model.windowScales[first], count, t, p, angle);
    } else {
        Interpolate<0>(s, model.windowAngles[first], model.windowScales[first], count, t, p, angle);
    }
    for (int k = 0; k < 3; ++k) state->position[k] = p[k];
    RotationFromAngles(angle[0], angle[1], angle[2], state->rotation);
}

}  // namespace orvu_pushbroom
