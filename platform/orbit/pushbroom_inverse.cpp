#include "orbit/pushbroom_inverse.h"

#include <cmath>
#include <cstddef>

#include "orbit/least_squares.h"
#include "orbit/pushbroom_camera.h"

namespace orvu_pushbroom {
namespace {

// The fit's grid over the scene: columns, rows, and heights from a little
// below the sea to above most terrain; points beyond it are extrapolated,
// which costs the solver a refinement, not accuracy.
constexpr int kGridColumns = 5;
constexpr int kGridRows = 5;
constexpr int kGridHeights = 3;
constexpr int kGridPoints = kGridColumns * kGridRows * kGridHeights;
constexpr size_t kTerms = PUSHBROOM_INVERSE_TERMS;
constexpr double kLowestHeight = -500.0;
constexpr double kHighestHeight = 6000.0;
// Half the span, in lines, of the difference that measures the rate: short
// against the residual's curvature, long against its rounding.
constexpr double kRateHalfStep = 8.0;

double Dot(const double a[3], const double b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The terms of both polynomials in (along, across, height): cubic over the
// footprint, quadratic over it for the height, and linear for the height's
// square.
void Basis(const PushbroomModel& model, const double point[3], double height, double out[kTerms]) {
    const double d[3] = {point[0] - model.inverseOrigin[0], point[1] - model.inverseOrigin[1],
                         point[2] - model.inverseOrigin[2]};
    const double a = Dot(d, model.inverseAlong);
    const double b = Dot(d, model.inverseAcross);
    const double g = (height - model.inverseHeight[0]) * model.inverseHeight[1];
    const double aa = a * a, ab = a * b, bb = b * b;
    const double footprint[10] = {1.0, a, b, aa, ab, bb, aa * a, aa * b, ab * b, bb * b};
    for (int n = 0; n < 10; ++n) out[n] = footprint[n];
    for (int n = 0; n < 6; ++n) out[10 + n] = footprint[n] * g;
    for (int n = 0; n < 3; ++n) out[16 + n] = footprint[n] * (g * g);
}

// The frame of the fit: the scene centre on the ellipsoid, the direction
// of the centre column's track, and that of the centre line across it,
// each scaled so the scene spans -1 to 1.
bool PrepareFrame(PushbroomModel* model) {
    const double middle = 0.5 * (model->guessStartTime + model->guessEndTime);
    const double last = model->numColumns - 1;
    double left[3], right[3];
    if (!GroundPointAt(*model, 0.5 * last, middle, 0.0, model->inverseOrigin) ||
        !GroundPointAt(*model, 0.0, middle, 0.0, left) ||
        !GroundPointAt(*model, last, middle, 0.0, right))
        return false;
    double track[3], across[3];
    for (int k = 0; k < 3; ++k) {
        track[k] = model->guessEnd[k] - model->guessStart[k];
        across[k] = right[k] - left[k];
    }
    const double track2 = Dot(track, track);
    if (!(track2 > 0.0)) return false;
    const double along = Dot(track, across) / track2;
    for (int k = 0; k < 3; ++k) across[k] -= along * track[k];
    const double across2 = Dot(across, across);
    if (!(across2 > 0.0)) return false;
    for (int k = 0; k < 3; ++k) {
        model->inverseAlong[k] = 2.0 * track[k] / track2;
        model->inverseAcross[k] = 2.0 * across[k] / across2;
    }
    model->inverseHeight[0] = 0.5 * (kLowestHeight + kHighestHeight);
    model->inverseHeight[1] = 2.0 / (kHighestHeight - kLowestHeight);
    return true;
}

// One grid point: its basis row, its line time and the residual's rate there.
bool GridPoint(const PushbroomModel& model, double column, double t, double height,
               double basis[kTerms], double values[2]) {
    double point[3];
    if (!GroundPointAt(model, column, t, height, point)) return false;
    const double step = kRateHalfStep * model.scanLineInterval;
    const double before = ClampedToSpan(model, t - step), after = ClampedToSpan(model, t + step);
    double u = 0.0, early = 0.0, late = 0.0;
    if (!(after > before) || !FocalPlaneResidual(model, point, before, &u, &early) ||
        !FocalPlaneResidual(model, point, after, &u, &late))
        return false;
    Basis(model, point, height, basis);
    values[0] = t;
    values[1] = (late - early) / (after - before);
    return std::isfinite(values[1]) && values[1] != 0.0;
}

bool FillGrid(const PushbroomModel& model, double* basis, double* values) {
    const double lastColumn = model.numColumns - 1;
    const double span = model.guessEndTime - model.guessStartTime;
    size_t n = 0;
    for (int i = 0; i < kGridRows; ++i) {
        const double t = model.guessStartTime + span * i / (kGridRows - 1);
        for (int j = 0; j < kGridColumns; ++j) {
            const double column = lastColumn * j / (kGridColumns - 1);
            for (int k = 0; k < kGridHeights; ++k) {
                const double height =
                    kLowestHeight + (kHighestHeight - kLowestHeight) * k / (kGridHeights - 1);
                if (!GridPoint(model, column, t, height, basis + n * kTerms, values + n * 2))
                    return false;
                ++n;
            }
        }
    }
    return true;
}

}  // namespace

void FitInverse(PushbroomModel* model) {
    model->inverseFitted = 0;
    if (!PrepareFrame(model)) return;
    double basis[kGridPoints * kTerms];
    double values[kGridPoints * 2];
    double solution[kTerms * 2];
    if (!FillGrid(*model, basis, values)) return;
    if (!SolveLeastSquares(basis, kGridPoints, static_cast<int>(kTerms), values, 2, solution)) return;
    for (size_t n = 0; n < kTerms; ++n) {
        model->inverseTime[n] = solution[2 * n];
        model->inverseRate[n] = solution[2 * n + 1];
        if (!std::isfinite(solution[2 * n]) || !std::isfinite(solution[2 * n + 1])) return;
    }
    model->inverseFitted = 1;
}

bool InverseGuess(const PushbroomModel& model, const double point[3], double height, double* t,
                  double* rate) {
    if (model.inverseFitted == 0) return false;
    double basis[kTerms];
    Basis(model, point, height, basis);
    double time = 0.0, slope = 0.0;
    for (size_t n = 0; n < kTerms; ++n) {
        time += model.inverseTime[n] * basis[n];
        slope += model.inverseRate[n] * basis[n];
    }
    *t = time;
    *rate = slope;
    return std::isfinite(time) && std::isfinite(slope);
}

}  // namespace orvu_pushbroom
