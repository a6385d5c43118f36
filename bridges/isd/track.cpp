/*
 * Resamples the model's track on an even time grid and gives each sample the CSM camera's attitude
 * and rotation rate. BuildIsdTrack settles the grid and calls FillSample for each time; that
 * evaluates the model at the sample and close to either side, and differences the rotations.
 * Matrices are stored row by row and run from camera to Earth until the quaternion is made, which
 * runs the other way. On failure the track may be partly filled and must not be used.
 */
#include "bridges/isd/track.h"

#include <cmath>

namespace {

// For a rotation the transpose is the inverse. Here and in Multiply, out must not be one of the
// inputs, as it is written while they are still being read.
void Transpose(const double m[9], double out[9]) {
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j) out[3 * i + j] = m[3 * j + i];
}

void Multiply(const double a[9], const double b[9], double out[9]) {
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j)
            out[3 * i + j] = a[3 * i] * b[j] + a[3 * i + 1] * b[3 + j] + a[3 * i + 2] * b[6 + j];
}

// The rotation rate of the camera frame from the camera-to-Earth matrices a
// little before and after: W = (dM/dt) M^T is skew, W = [w]x.
void AngularRate(const double before[9], const double after[9], const double now[9],
                 double span, double rate[3]) {
    double derivative[9], nowT[9], w[9];
    for (int k = 0; k < 9; ++k) derivative[k] = (after[k] - before[k]) / span;
    Transpose(now, nowT);
    Multiply(derivative, nowT, w);
    // Opposite elements of a skew matrix differ only in sign, so half their difference gives the
    // rate and cancels the symmetric error of the finite difference. With w[3] = 0.001 and w[1] =
    // -0.001 the z rate is 0.001 rad/s.
    rate[0] = 0.5 * (w[7] - w[5]);
    rate[1] = 0.5 * (w[2] - w[6]);
    rate[2] = 0.5 * (w[3] - w[1]);
}

bool CameraToEarthAt(const PushbroomModel& model, double t, IsdSample* sample, double m[9]) {
    double rotation[9];
    if (PushbroomTrackAt(&model, t, sample->position, sample->velocity, rotation) != PUSHBROOM_OK)
        return false;
    CsmCameraToEarth(model, rotation, m);
    return true;
}

bool FillSample(const PushbroomModel& model, double t, IsdSample* sample) {
    constexpr double kHalfStep = 1.0e-3;
    double m[9], before[9], after[9];
    IsdSample scratch{};
    sample->time = t;
    if (!CameraToEarthAt(model, t, sample, m)) return false;
    // Neither neighbour may leave the track, so at its ends the difference is one-sided: at
    // firstTime the span is 0.001 s instead of 0.002 s. That is why the divisor is late - early
    // and not a constant.
    const double early = t - kHalfStep < model.firstTime ? t : t - kHalfStep;
    const double late = t + kHalfStep > model.lastTime ? t : t + kHalfStep;
    // The neighbours' positions and velocities go to scratch, so the sample keeps those of time t.
    if (!CameraToEarthAt(model, early, &scratch, before) ||
        !CameraToEarthAt(model, late, &scratch, after))
        return false;
    AngularRate(before, after, m, late - early, sample->angularRate);
    double earthToCamera[9];
    Transpose(m, earthToCamera);
    RotationToQuaternion(earthToCamera, sample->quaternion);
    return true;
}

}  // namespace

void CsmCameraToEarth(const PushbroomModel& model, const double bodyToEarth[9], double out[9]) {
    double cameraToEarth[9];
    Multiply(bodyToEarth, model.alignment, cameraToEarth);
    for (size_t i = 0; i < 3; ++i) {
        // Negating the first and third columns multiplies by diag(-1, 1, -1) on the right; two
        // sign changes keep the determinant, so the result is still a rotation.
        out[3 * i] = -cameraToEarth[3 * i];
        out[3 * i + 1] = cameraToEarth[3 * i + 1];
        out[3 * i + 2] = -cameraToEarth[3 * i + 2];
    }
}

void QuaternionToRotation(const double q[4], double out[9]) {
    const double w = q[0], x = q[1], y = q[2], z = q[3];
    out[0] = 1.0 - 2.0 * (y * y + z * z);
    out[1] = 2.0 * (x * y - w * z);
    out[2] = 2.0 * (x * z + w * y);
    out[3] = 2.0 * (x * y + w * z);
    out[4] = 1.0 - 2.0 * (x * x + z * z);
    out[5] = 2.0 * (y * z - w * x);
    out[6] = 2.0 * (x * z - w * y);
    out[7] = 2.0 * (y * z + w * x);
    out[8] = 1.0 - 2.0 * (x * x + y * y);
}

// The largest of the four squared components is taken from the trace, so
// no division is by a small number.
void RotationToQuaternion(const double m[9], double q[4]) {
    // The trace exceeds a diagonal element exactly when w squared exceeds that axis's square, so
    // each branch divides by four times the largest component. The identity has trace 3, s = 4 and
    // w = 1; a half turn about z ends in the last branch with z = 1 and w = 0.
    const double trace = m[0] + m[4] + m[8];
    double w, x, y, z;
    if (trace > m[0] && trace > m[4] && trace > m[8]) {
        const double s = 2.0 * std::sqrt(1.0 + trace);
        w = 0.25 * s;
        x = (m[7] - m[5]) / s;
        y = (m[2] - m[6]) / s;
        z = (m[3] - m[1]) / s;
    } else if (m[0] >= m[4] && m[0] >= m[8]) {
        const double s = 2.0 * std::sqrt(1.0 + m[0] - m[4] - m[8]);
        w = (m[7] - m[5]) / s;
        x = 0.25 * s;
        y = (m[1] + m[3]) / s;
        z = (m[2] + m[6]) / s;
    } else if (m[4] >= m[8]) {
        const double s = 2.0 * std::sqrt(1.0 + m[4] - m[0] - m[8]);
        w = (m[2] - m[6]) / s;
        x = (m[1] + m[3]) / s;
        y = 0.25 * s;
        z = (m[5] + m[7]) / s;
    } else {
        const double s = 2.0 * std::sqrt(1.0 + m[8] - m[0] - m[4]);
        w = (m[3] - m[1]) / s;
        x = (m[2] + m[6]) / s;
        y = (m[5] + m[7]) / s;
        z = 0.25 * s;
    }
    // q and -q are the same rotation; this picks w >= 0, though BuildIsdTrack may flip it again.
    const double sign = w < 0.0 ? -1.0 : 1.0;
    const double norm = std::sqrt(w * w + x * x + y * y + z * z);
    q[0] = sign * w / norm;
    q[1] = sign * x / norm;
    q[2] = sign * y / norm;
    q[3] = sign * z / norm;
}

bool BuildIsdTrack(const PushbroomModel& model, IsdTrack* track, std::string* reason) {
    const double span = model.lastTime - model.firstTime;
    double step = 0.5 * model.sampleInterval;
    // Written as negations so that NaN is refused too.
    if (!(span > 0.0) || !(step > 0.0)) {
        *reason = "the model's track has no time span";
        return false;
    }
    int count = static_cast<int>(std::floor(span / step)) + 1;
    // A 10 s span at a 3 s step gives 4 samples, so it is divided anew into 25 at 10 / 24 = 0.417
    // s, the last one on the track's end.
    if (count < kIsdMinSamples) {
        count = kIsdMinSamples;
        step = span / (count - 1);
    }
    if (count > kIsdMaxSamples) {
        *reason = "the model's track is too long for one ISD";
        return false;
    }
    track->firstTime = model.firstTime;
    track->step = step;
    track->samples.assign(static_cast<size_t>(count), IsdSample{});
    for (int i = 0; i < count; ++i) {
        IsdSample& sample = track->samples[static_cast<size_t>(i)];
        // Rounding in i * step could pass lastTime by a hair; the clamp keeps the time within the
        // track.
        const double t = std::fmin(model.firstTime + i * step, model.lastTime);
        if (!FillSample(model, t, &sample)) {
            *reason = "the model's track cannot be evaluated";
            return false;
        }
        // Interpolating components needs neighbours on one side of the sphere.
        if (i > 0) {
            // The previous quaternion has already been put on its side, so the choice carries
            // along the whole track.
            const double* previous = track->samples[static_cast<size_t>(i - 1)].quaternion;
            double dot = 0.0;
            for (int k = 0; k < 4; ++k) dot += previous[k] * sample.quaternion[k];
            if (dot < 0.0)
                for (int k = 0; k < 4; ++k) sample.quaternion[k] = -sample.quaternion[k];
        }
    }
    return true;
}
