/*
 * Turns raw scene parameters into a prepared PushbroomModel and answers image-to-ground queries
 * from it. Preparation runs in stages that read what earlier ones stored: the checked parameters
 * are copied and the track windows filled, then the straight-line guess is taken through the
 * camera, and last the inverse is fitted around that guess. A caller with many points prepares one
 * model and passes it to each query, while ImageToGround and GroundToImage build a model on the
 * stack for a single point. Failures come back as status codes.
 */
#include "orbit/pushbroom_model.h"

#include <cmath>
#include <cstring>

#include "orbit/pushbroom_camera.h"
#include "orbit/pushbroom_geodesy.h"
#include "orbit/pushbroom_inverse.h"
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

// Two samples are the least that give a spacing, since CopyParams divides by sampleCount - 1; the
// upper limit bounds its copy into the model.
bool SamplesUsable(const GenericPushbroomParams& params) {
    if (params.sampleCount < 2 || params.sampleCount > ORVU_MAX_ORBIT_SAMPLES || params.samples == nullptr)
        return false;
    for (int i = 0; i < params.sampleCount; ++i) {
        const OrbitSample& s = params.samples[i];
        const double values[] = {s.time, s.x, s.y, s.z, s.omega, s.phi, s.kappa};
        if (!Finite(values, 7) || std::fabs(s.time) > kMaxSampleTime) return false;
        // Times must rise strictly: two equal ones would put a zero factor in the denominators
        // PrepareTrackWindows inverts.
        if (i > 0 && !(s.time > params.samples[i - 1].time)) return false;
    }
    return true;
}

// Each value that is later a divisor must be nonzero here, such as interiorOrientation[0],
// inverted in CopyParams. One column or one row is enough: a single column has no width to fit
// across, so FitInverse gives up and the straight-line guess serves.
bool CameraUsable(const GenericPushbroomParams& params) {
    return params.numColumns > 0 && params.numRows > 0 && std::isfinite(params.scanLineInterval) &&
           params.scanLineInterval > 0.0 && std::isfinite(params.sensorScalar) && params.sensorScalar > 0.0 &&
           std::isfinite(params.pixelSize) && params.pixelSize > 0.0 &&
           Finite(params.interiorOrientation, 6) && params.interiorOrientation[0] != 0.0 &&
           Finite(params.sensorMatrix, 9);
}

// S = (-H X)^T: element (i, j) is -H(j, X(i)), X exchanging columns 0 and 1.
void RecoverAlignment(const double h[9], double s[9]) {
    static const int exchanged[3] = {1, 0, 2};
    for (int i = 0; i < 3; ++i) {
        // Row i of S is a negated column of H. For i = 0, j = 2 this reads h[7], so s[2] = -h[7].
        for (int j = 0; j < 3; ++j) s[3 * i + j] = -h[3 * j + exchanged[i]];
    }
}

double Determinant(const double m[9]) {
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
           m[2] * (m[3] * m[7] - m[4] * m[6]);
}

void CopyParams(const GenericPushbroomParams& params, PushbroomModel* model) {
    // Zeroing also sets inverseFitted to 0, which is what a model prepared without the fit relies
    // on.
    std::memset(model, 0, sizeof(*model));
    std::memcpy(model->samples, params.samples, sizeof(OrbitSample) * static_cast<size_t>(params.sampleCount));
    model->sampleCount = params.sampleCount;
    model->numColumns = params.numColumns;
    model->numRows = params.numRows;
    model->scanLineInterval = params.scanLineInterval;
    const double first = params.samples[0].time;
    const double last = params.samples[params.sampleCount - 1].time;
    // The mean spacing, not any single gap: times 0, 4 and 10 give 5. The span then reaches past
    // both end samples by multiples of it.
    model->sampleInterval = (last - first) / (params.sampleCount - 1);
    model->firstTime = first - PUSHBROOM_EXTRAPOLATION_INTERVALS * model->sampleInterval;
    model->lastTime = last + PUSHBROOM_EXTRAPOLATION_INTERVALS * model->sampleInterval;
    model->focalLength = params.sensorScalar;
    model->pixelSize = params.pixelSize;
    std::memcpy(model->interiorOrientation, params.interiorOrientation, sizeof(model->interiorOrientation));
    RecoverAlignment(params.sensorMatrix, model->alignment);
    model->inverseColumnScale = 1.0 / model->interiorOrientation[0];
    // Comes after the samples, their count and sampleInterval are set, because it reads all three.
    PrepareTrackWindows(model);
}

// The guess of ground to image: the centre column's ground points at the
// ends of the scene (cut to the span) and the residual's rate at the middle.
bool PrepareGuess(PushbroomModel* model) {
    // Columns count from 0, so the centre of 4 columns is 1.5.
    const double centre = (model->numColumns - 1) / 2.0;
    model->guessStartTime = ClampedToSpan(*model, 0.0);
    model->guessEndTime = ClampedToSpan(*model, (model->numRows - 1) * model->scanLineInterval);
    if (!GroundPointAt(*model, centre, model->guessStartTime, 0.0, model->guessStart) ||
        !GroundPointAt(*model, centre, model->guessEndTime, 0.0, model->guessEnd))
        return false;
    const double middle = 0.5 * (model->guessStartTime + model->guessEndTime);
    double point[3];
    if (!GroundPointAt(*model, centre, middle, 0.0, point)) return false;
    // Half a sample interval rather than a share of the scene, so a one-row scene still gets a
    // usable difference.
    const double step = 0.5 * model->sampleInterval;
    double column = 0.0, before = 0.0, after = 0.0;
    if (!FocalPlaneResidual(*model, point, ClampedToSpan(*model, middle - step), &column, &before) ||
        !FocalPlaneResidual(*model, point, ClampedToSpan(*model, middle + step), &column, &after))
        return false;
    // Clamping may shorten one side, so the divisor is the distance really covered. With an
    // interval of 1 and the middle on firstTime, it is 0.5, not 1.
    const double span = ClampedToSpan(*model, middle + step) - ClampedToSpan(*model, middle - step);
    model->residualRate = (after - before) / span;
    // Ground to image divides by this rate, so a zero or non-finite one rejects the model.
    return std::isfinite(model->residualRate) && model->residualRate != 0.0;
}

// Only the height has a range here; a column or row outside the image passes, and the row's time
// is tested later against the span.
bool CoordinatesUsable(double a, double b, double height) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(height) &&
           std::fabs(height) <= kMaxHeight;
}

// Image to ground never reads the fitted guess, so one image-to-ground call
// need not pay for the fit.
enum class Inverse { kFitted, kSkipped };

int32_t PrepareModel(const GenericPushbroomParams* params, Inverse inverse, PushbroomModel* model) {
    if (params == nullptr || model == nullptr) return PUSHBROOM_INVALID_PARAMS;
    if (!SamplesUsable(*params) || !CameraUsable(*params)) return PUSHBROOM_INVALID_PARAMS;
    // Built in a local so that a failure leaves the caller's model untouched.
    PushbroomModel prepared;
    CopyParams(*params, &prepared);
    // Written as a negated comparison so that a NaN from overflowing products is refused along
    // with a near-singular matrix.
    if (!(std::fabs(Determinant(prepared.alignment)) > 1.0e-9)) return PUSHBROOM_INVALID_PARAMS;
    if (!PrepareGuess(&prepared)) return PUSHBROOM_INVALID_PARAMS;
    // A failed fit is not an error: inverseFitted stays 0 and ground to image starts from the
    // straight line instead.
    if (inverse == Inverse::kFitted) FitInverse(&prepared);
    *model = prepared;
    return PUSHBROOM_OK;
}

}  // namespace

extern "C" int32_t PushbroomModelInit(const GenericPushbroomParams* params,
                                      PushbroomModel* model) {
    return PrepareModel(params, Inverse::kFitted, model);
}

extern "C" int32_t PushbroomImageToGround(const PushbroomModel* model, double column,
                                          double row, double height, double* latitude,
                                          double* longitude) {
    if (model == nullptr || latitude == nullptr || longitude == nullptr)
        return PUSHBROOM_INVALID_INPUT;
    if (!CoordinatesUsable(column, row, height)) return PUSHBROOM_INVALID_INPUT;
    const double t = row * model->scanLineInterval;
    // A time outside the span is refused, not clamped, since clamping would return the ground
    // point of another row.
    if (!InSpan(*model, t)) return PUSHBROOM_NO_SOLUTION;
    double point[3];
    if (!GroundPointAt(*model, column, t, height, point)) return PUSHBROOM_NO_SOLUTION;
    // The height is recomputed by the conversion but not returned; the caller already has the one
    // it asked for.
    double lat = 0.0, lon = 0.0, h = 0.0;
    EarthFixedToGeodetic(point, &lat, &lon, &h);
    *latitude = lat / kDegree;
    *longitude = lon / kDegree;
    return PUSHBROOM_OK;
}

// Parameters are judged before coordinates and output pointers, so when both are bad the caller
// sees PUSHBROOM_INVALID_PARAMS.
extern "C" int32_t ImageToGround(const GenericPushbroomParams* params, double column, double row,
                                 double height, double* latitude, double* longitude) {
    PushbroomModel model;
    const int32_t status = PrepareModel(params, Inverse::kSkipped, &model);
    if (status != PUSHBROOM_OK) return status;
    return PushbroomImageToGround(&model, column, row, height, latitude, longitude);
}

extern "C" int32_t GroundToImage(const GenericPushbroomParams* params, double latitude,
                                 double longitude, double height, double* column, double* row,
                                 int32_t* iterations) {
    // Cleared before the model is built, so a rejected model also reports 0 iterations.
    if (iterations != nullptr) *iterations = 0;
    PushbroomModel model;
    const int32_t status = PushbroomModelInit(params, &model);
    if (status != PUSHBROOM_OK) return status;
    return PushbroomGroundToImage(&model, latitude, longitude, height, column, row, iterations);
}

// Takes degrees and has no status to return, so the caller must pass finite values and room for
// three doubles.
extern "C" void PushbroomEarthFixed(double latitude, double longitude, double height,
                                    double out[3]) {
    GeodeticToEarthFixed(latitude * kDegree, longitude * kDegree, height, out);
}

// Returns string literals, which the caller must not free; an unlisted code gets a text too, never
// null.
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
