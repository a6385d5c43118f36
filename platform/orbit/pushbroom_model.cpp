#include "orbit/pushbroom_model.h"

#include <cmath>
#include <cstring>

#include "orbit/pushbroom_camera.h"
#include "orbit/pushbroom_geodesy.h"
#include "orbit/pushbroom_track.h"

using namespace orvu_pushbroom;

namespace {

bool Finite(const double* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) return false;
    }
    return true;
}

// Sample times are seconds from the sweep start; a track that reaches
// further than this is not one scene's.
constexpr double kMaxSampleTime = 1.0e6;

bool SamplesUsable(const GenericPushbroomParams& p) {
    if (p.sampleCount < 2 || p.sampleCount > ORVU_MAX_ORBIT_SAMPLES || p.samples == nullptr)
        return false;
    for (int i = 0; i < p.sampleCount; ++i) {
        const OrbitSample& s = p.samples[i];
        const double values[] = {s.time, s.x, s.y, s.z, s.omega, s.phi, s.kappa};
        if (!Finite(values, 7) || std::fabs(s.time) > kMaxSampleTime) return false;
        if (i > 0 && !(s.time > p.samples[i - 1].time)) return false;
    }
    return true;
}

bool CameraUsable(const GenericPushbroomParams& p) {
    return p.numColumns > 0 && p.numRows > 0 && std::isfinite(p.scanLineInterval) &&
           p.scanLineInterval > 0.0 && std::isfinite(p.sensorScalar) && p.sensorScalar > 0.0 &&
           std::isfinite(p.pixelSize) && p.pixelSize > 0.0 &&
           Finite(p.interiorOrientation, 6) && p.interiorOrientation[0] != 0.0 &&
           Finite(p.sensorMatrix, 9);
}

// S = (-H X)^T: element (i, j) is -H(j, X(i)), X exchanging columns 0 and 1.
void RecoverAlignment(const double h[9], double s[9]) {
    static const int exchanged[3] = {1, 0, 2};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) s[3 * i + j] = -h[3 * j + exchanged[i]];
    }
}

double Determinant(const double m[9]) {
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
           m[2] * (m[3] * m[7] - m[4] * m[6]);
}

void CopyParams(const GenericPushbroomParams& p, PushbroomModel* m) {
    std::memset(m, 0, sizeof(*m));
    std::memcpy(m->samples, p.samples, sizeof(OrbitSample) * static_cast<size_t>(p.sampleCount));
    m->sampleCount = p.sampleCount;
    m->numColumns = p.numColumns;
    m->numRows = p.numRows;
    m->scanLineInterval = p.scanLineInterval;
    const double first = p.samples[0].time;
    const double last = p.samples[p.sampleCount - 1].time;
    m->sampleInterval = (last - first) / (p.sampleCount - 1);
    m->firstTime = first - PUSHBROOM_EXTRAPOLATION_INTERVALS * m->sampleInterval;
    m->lastTime = last + PUSHBROOM_EXTRAPOLATION_INTERVALS * m->sampleInterval;
    m->focalLength = p.sensorScalar;
    m->pixelSize = p.pixelSize;
    std::memcpy(m->interiorOrientation, p.interiorOrientation, sizeof(m->interiorOrientation));
    RecoverAlignment(p.sensorMatrix, m->alignment);
    m->inverseColumnScale = 1.0 / m->interiorOrientation[0];
    PrepareTrackWindows(m);
}

double Clamped(double t, const PushbroomModel& m) {
    return t < m.firstTime ? m.firstTime : (t > m.lastTime ? m.lastTime : t);
}

// The guess of ground to image: the centre column's ground points at the
// ends of the scene (cut to the span) and the residual's rate at the middle.
bool PrepareGuess(PushbroomModel* m) {
    const double centre = (m->numColumns - 1) / 2.0;
    m->guessStartTime = Clamped(0.0, *m);
    m->guessEndTime = Clamped((m->numRows - 1) * m->scanLineInterval, *m);
    if (!GroundPointAt(*m, centre, m->guessStartTime, 0.0, m->guessStart) ||
        !GroundPointAt(*m, centre, m->guessEndTime, 0.0, m->guessEnd))
        return false;
    const double middle = 0.5 * (m->guessStartTime + m->guessEndTime);
    double point[3];
    if (!GroundPointAt(*m, centre, middle, 0.0, point)) return false;
    const double step = 0.5 * m->sampleInterval;
    double column = 0.0, before = 0.0, after = 0.0;
    if (!FocalPlaneResidual(*m, point, Clamped(middle - step, *m), &column, &before) ||
        !FocalPlaneResidual(*m, point, Clamped(middle + step, *m), &column, &after))
        return false;
    const double span = Clamped(middle + step, *m) - Clamped(middle - step, *m);
    m->residualRate = (after - before) / span;
    return std::isfinite(m->residualRate) && m->residualRate != 0.0;
}

bool CoordinatesUsable(double a, double b, double height) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(height) &&
           std::fabs(height) <= kMaxHeight;
}

}  // namespace

extern "C" int32_t PushbroomModelInit(const GenericPushbroomParams* params,
                                      PushbroomModel* model) {
    if (params == nullptr || model == nullptr) return PUSHBROOM_INVALID_PARAMS;
    if (!SamplesUsable(*params) || !CameraUsable(*params)) return PUSHBROOM_INVALID_PARAMS;
    PushbroomModel prepared;
    CopyParams(*params, &prepared);
    if (!(std::fabs(Determinant(prepared.alignment)) > 1.0e-9)) return PUSHBROOM_INVALID_PARAMS;
    if (!PrepareGuess(&prepared)) return PUSHBROOM_INVALID_PARAMS;
    *model = prepared;
    return PUSHBROOM_OK;
}

extern "C" int32_t PushbroomImageToGround(const PushbroomModel* model, double column,
                                          double row, double height, double* latitude,
                                          double* longitude) {
    if (model == nullptr || latitude == nullptr || longitude == nullptr)
        return PUSHBROOM_INVALID_INPUT;
    if (!CoordinatesUsable(column, row, height)) return PUSHBROOM_INVALID_INPUT;
    const double t = row * model->scanLineInterval;
    if (!InSpan(*model, t)) return PUSHBROOM_NO_SOLUTION;
    double point[3];
    if (!GroundPointAt(*model, column, t, height, point)) return PUSHBROOM_NO_SOLUTION;
    double lat = 0.0, lon = 0.0, h = 0.0;
    EarthFixedToGeodetic(point, &lat, &lon, &h);
    *latitude = lat / kDegree;
    *longitude = lon / kDegree;
    return PUSHBROOM_OK;
}

extern "C" int32_t ImageToGround(const GenericPushbroomParams* params, double column, double row,
                                 double height, double* latitude, double* longitude) {
    PushbroomModel model;
    const int32_t status = PushbroomModelInit(params, &model);
    if (status != PUSHBROOM_OK) return status;
    return PushbroomImageToGround(&model, column, row, height, latitude, longitude);
}

extern "C" int32_t GroundToImage(const GenericPushbroomParams* params, double latitude,
                                 double longitude, double height, double* column, double* row,
                                 int32_t* iterations) {
    if (iterations != nullptr) *iterations = 0;
    PushbroomModel model;
    const int32_t status = PushbroomModelInit(params, &model);
    if (status != PUSHBROOM_OK) return status;
    return PushbroomGroundToImage(&model, latitude, longitude, height, column, row, iterations);
}

extern "C" void PushbroomEarthFixed(double latitude, double longitude, double height,
                                    double out[3]) {
    GeodeticToEarthFixed(latitude * kDegree, longitude * kDegree, height, out);
}

extern "C" const char* PushbroomStatusText(int32_t status) {
    switch (status) {
        case PUSHBROOM_OK: return "ok";
        case PUSHBROOM_NO_SOLUTION: return "no solution";
        case PUSHBROOM_INVALID_PARAMS: return "invalid parameters";
        case PUSHBROOM_INVALID_INPUT: return "invalid coordinates";
        case PUSHBROOM_NOT_CONVERGED: return "not converged";
        default: return "unknown status";
    }
}
