/*
 * Samples the pushbroom model on a grid of pixels and heights, fits line and sample as ratios of
 * cubic polynomials to those points, and measures how far the result misses other points.
 * SampleModel supplies both point sets. FitRpc normalises its set, takes the condition of the term
 * design and solves each ratio separately by reweighted linear least squares. CheckRpc then fills
 * the residuals, and RpcVerdict needs both the condition and the residuals, so it comes last.
 */
#include "bridges/rpc/fit.h"

#include <algorithm>
#include <cmath>

#include "bridges/json_numbers.h"

using bridges::JsonDouble;
#include "bridges/rpc/solve.h"

namespace {

// The first round has unit weights and so minimises the linearised error; the later rounds use the
// denominators of the round before to approach the true error of the ratio.
constexpr int kReweightings = 3;
// Twenty numerator and nineteen denominator coefficients, 39 in all; the denominator's constant is
// fixed at 1, since scaling both polynomials alike leaves the ratio unchanged.
constexpr int kUnknowns = 2 * kRpcTerms - 1;

// Without a shift the points run from low to high inclusive; with one,
// count points sit inside count cells, never on the ends.
double Axis(int index, int count, double shift, double low, double high) {
    // For 6000 columns, seven points from -0.5 to 5999.5 lie 1000 apart. The division by count - 1
    // is why a grid needs at least two points per axis.
    if (shift == 0.0) return low + index * ((high - low) / (count - 1));
    // With 14 points and shift 0.37 over the same range the cells are about 428.6 wide, so the
    // points run from about 158.1 to 5729.5.
    return low + (index + shift) * ((high - low) / count);
}

struct Normalised {
    double p, l, h, target;
};

// Offset and scale mapping the values onto [-1, 1].
void Span(const std::vector<double>& values, double* offset, double* scale) {
    // The values must not be empty, because both iterators are dereferenced; FitRpc ensures this
    // with its minimum point count.
    const auto range = std::minmax_element(values.begin(), values.end());
    *offset = 0.5 * (*range.first + *range.second);
    // Values from 10 to 30 give offset 20 and scale 10. When all values are equal the scale
    // becomes 1, so normalising gives 0 instead of dividing by zero.
    const double half = 0.5 * (*range.second - *range.first);
    *scale = half > 0.0 ? half : 1.0;
}

// How well the points determine the twenty terms.
bool TermCondition(const std::vector<Normalised>& points, double* condition) {
    const int m = static_cast<int>(points.size());
    RidgeSystem system;
    system.rows = m;
    system.columns = kRpcTerms;
    system.a.assign(static_cast<size_t>(m) * kRpcTerms, 0.0);
    system.b.assign(static_cast<size_t>(m), 0.0);
    for (int i = 0; i < m; ++i) {
        const Normalised& n = points[static_cast<size_t>(i)];
        double t[kRpcTerms];
        RpcTermsAt(n.p, n.l, n.h, t);
        // The matrix is stored column by column, so term k of point i is at k * m + i.
        for (int k = 0; k < kRpcTerms; ++k) system.a[static_cast<size_t>(k) * m + i] = t[k];
        // The right side has no influence on the condition, but SolveRidge refuses a system
        // without a full, finite one.
        system.b[static_cast<size_t>(i)] = n.target;
    }
    RidgeAnswer answer;
    // No ridge here: the condition describes the bare design. If all heights are equal, the
    // normalised height is 0 throughout, its column has no length and the solve fails, which
    // FitRpc reports as a degenerate grid.
    if (!SolveRidge(system, 0.0, &answer)) return false;
    *condition = answer.condition;
    return true;
}

// One ratio: target = num(T) / den(T), den's first coefficient 1.
bool FitRatio(const std::vector<Normalised>& points, double num[kRpcTerms], double den[kRpcTerms]) {
    const int m = static_cast<int>(points.size());
    std::vector<double> weight(points.size(), 1.0);
    for (int round = 0; round < kReweightings; ++round) {
        RidgeSystem system;
        system.rows = m;
        system.columns = kUnknowns;
        system.a.assign(static_cast<size_t>(m) * kUnknowns, 0.0);
        system.b.assign(static_cast<size_t>(m), 0.0);
        for (int i = 0; i < m; ++i) {
            const Normalised& n = points[static_cast<size_t>(i)];
            // Dividing a row by the previous denominator turns its error num - target * den into
            // about num / den - target, the error that matters.
            const double w = weight[static_cast<size_t>(i)];
            double t[kRpcTerms];
            RpcTermsAt(n.p, n.l, n.h, t);
            for (int k = 0; k < kRpcTerms; ++k) system.a[static_cast<size_t>(k) * m + i] = w * t[k];
            // Multiplying target = num / den out and moving the unknown denominator terms to the
            // left gives these columns their minus sign. They fill columns 20 to 38, for k from 1
            // to 19; the fixed constant leaves the target itself on the right.
            for (int k = 1; k < kRpcTerms; ++k)
                system.a[static_cast<size_t>(kRpcTerms + k - 1) * m + i] = -w * n.target * t[k];
            system.b[static_cast<size_t>(i)] = w * n.target;
        }
        RidgeAnswer answer;
        if (!SolveRidge(system, kRpcRidge, &answer)) return false;
        for (int k = 0; k < kRpcTerms; ++k) num[k] = answer.x[static_cast<size_t>(k)];
        den[0] = 1.0;
        for (int k = 1; k < kRpcTerms; ++k) den[k] = answer.x[static_cast<size_t>(kRpcTerms + k - 1)];
        for (int i = 0; i < m; ++i) {
            const Normalised& n = points[static_cast<size_t>(i)];
            double t[kRpcTerms];
            RpcTermsAt(n.p, n.l, n.h, t);
            double d = 0.0;
            for (int k = 0; k < kRpcTerms; ++k) d += den[k] * t[k];
            // The negated comparison refuses NaN as well as zero. After the last round the weights
            // go unused, but this test still makes sure that the final denominator does not vanish
            // at a fitted point.
            if (!(std::fabs(d) > 0.0) || !std::isfinite(d)) return false;
            weight[static_cast<size_t>(i)] = 1.0 / d;
        }
    }
    return true;
}

}  // namespace

bool SampleModel(const PushbroomModel& model, const RpcGrid& grid, const HeightRange& heights,
                 std::vector<RpcGroundPoint>* points, std::string* reason) {
    points->clear();
    // Pixel centres have whole coordinates, so the outer edges of 6000 columns are at -0.5 and
    // 5999.5.
    const double lastColumn = model.numColumns - 0.5, lastRow = model.numRows - 0.5;
    for (int k = 0; k < grid.heights; ++k) {
        const double h = Axis(k, grid.heights, grid.shift, heights.low, heights.high);
        for (int j = 0; j < grid.rows; ++j) {
            const double v = Axis(j, grid.rows, grid.shift, -0.5, lastRow);
            for (int i = 0; i < grid.columns; ++i) {
                const double u = Axis(i, grid.columns, grid.shift, -0.5, lastColumn);
                // The row v becomes the line and the column u the sample, the reverse of the
                // argument order of PushbroomImageToGround.
                RpcGroundPoint point{0.0, 0.0, h, v, u};
                const int32_t status =
                    PushbroomImageToGround(&model, u, v, h, &point.latitude, &point.longitude);
                if (status != PUSHBROOM_OK) {
                    *reason = "the model gives no ground point for pixel (" + std::to_string(u) + ", " +
                              std::to_string(v) + ") at " + std::to_string(h) + " m: " +
                              PushbroomStatusText(status);
                    // One failing point abandons the whole grid; the points gathered before it
                    // remain in the vector, so the caller must heed the result.
                    return false;
                }
                points->push_back(point);
            }
        }
    }
    return true;
}

bool FitRpc(const std::vector<RpcGroundPoint>& input, RpcModel* rpc, RpcFigures* figures,
            std::string* reason) {
    // Fewer points than unknowns would leave the system underdetermined, and SolveRidge refuses
    // it. The fit grid gives 7 * 7 * 5 = 245.
    if (input.size() < static_cast<size_t>(kUnknowns)) {
        *reason = "too few points for the fit";
        return false;
    }
    // Longitudes on one side of the scene's first point, so a scene across
    // the antimeridian stays in one piece.
    std::vector<RpcGroundPoint> points = input;
    const double reference = points.front().longitude;
    // With the reference at 179.9, a longitude of -179.9 differs by -359.8, which rounds to -1
    // turn, so it becomes 180.1. Offsets and bounds may therefore lie beyond 180 degrees.
    for (RpcGroundPoint& p : points) p.longitude -= 360.0 * std::nearbyint((p.longitude - reference) / 360.0);
    std::vector<double> lat, lon, h, line, sample;
    for (const RpcGroundPoint& p : points) {
        lat.push_back(p.latitude);
        lon.push_back(p.longitude);
        h.push_back(p.height);
        line.push_back(p.line);
        sample.push_back(p.sample);
    }
    // The result is built apart and copied out at the end, so a failed fit leaves the caller's
    // coefficients alone; the condition in the figures may already have been written by then.
    RpcModel out;
    Span(lat, &out.latOff, &out.latScale);
    Span(lon, &out.lonOff, &out.lonScale);
    Span(h, &out.heightOff, &out.heightScale);
    Span(line, &out.lineOff, &out.lineScale);
    Span(sample, &out.sampOff, &out.sampScale);
    out.minLat = *std::min_element(lat.begin(), lat.end());
    out.maxLat = *std::max_element(lat.begin(), lat.end());
    out.minLon = *std::min_element(lon.begin(), lon.end());
    out.maxLon = *std::max_element(lon.begin(), lon.end());
    std::vector<Normalised> lines, samples;
    for (const RpcGroundPoint& p : points) {
        const double np = (p.latitude - out.latOff) / out.latScale;
        const double nl = (p.longitude - out.lonOff) / out.lonScale;
        const double nh = (p.height - out.heightOff) / out.heightScale;
        lines.push_back({np, nl, nh, (p.line - out.lineOff) / out.lineScale});
        samples.push_back({np, nl, nh, (p.sample - out.sampOff) / out.sampScale});
    }
    // One condition serves both ratios, because lines and samples share the same normalised ground
    // points and differ only in their targets.
    if (!TermCondition(lines, &figures->condition) || !FitRatio(lines, out.lineNum, out.lineDen) ||
        !FitRatio(samples, out.sampNum, out.sampDen)) {
        *reason = "the least-squares system has no solution (a degenerate grid)";
        return false;
    }
    figures->fitPoints = static_cast<int>(points.size());
    *rpc = out;
    return true;
}

bool CheckRpc(const RpcModel& rpc, const std::vector<RpcGroundPoint>& points, RpcFigures* figures) {
    double worst = 0.0, sum = 0.0, worstLine = 0.0, worstSample = 0.0;
    for (const RpcGroundPoint& p : points) {
        double line = 0.0, sample = 0.0;
        // Brings the longitude to within half a turn of the fitted offset, as the polynomials are
        // only meaningful near the range they were fitted on.
        const double lon = p.longitude - 360.0 * std::nearbyint((p.longitude - rpc.lonOff) / 360.0);
        // Leaves before any figure is written, so the residuals keep their earlier values.
        if (!RpcEvaluate(rpc, p.latitude, lon, p.height, &line, &sample)) return false;
        const double dl = std::fabs(line - p.line), ds = std::fabs(sample - p.sample);
        // A miss of 0.03 in line and 0.04 in sample counts as 0.05 px.
        const double d = std::hypot(dl, ds);
        worst = std::fmax(worst, d);
        worstLine = std::fmax(worstLine, dl);
        worstSample = std::fmax(worstSample, ds);
        sum += d * d;
    }
    figures->maxResidual = worst;
    figures->maxLine = worstLine;
    figures->maxSample = worstSample;
    figures->rmsResidual = points.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(points.size()));
    figures->checkPoints = static_cast<int>(points.size());
    // An empty set writes zero residuals, so false is what keeps them from passing for a perfect
    // fit.
    return !points.empty();
}

std::string RpcVerdict(const RpcFigures& f) {
    const auto text = [](double value) { return JsonDouble(value).dump(); };
    // Both tests are written as a negated "within bound", so that a NaN figure refuses the fit.
    // The condition goes first, and an infinite one from a singular design fails here.
    if (!(f.condition <= kRpcMaxCondition))
        return "the fit is ill-conditioned: condition " + text(f.condition) + ", bound " +
               text(kRpcMaxCondition) + " (max residual " + text(f.maxResidual) + " px)";
    if (!(f.maxResidual <= kRpcMaxResidual))
        return "the fit misses the model by up to " + text(f.maxResidual) + " px (RMS " +
               text(f.rmsResidual) + " px), bound " + text(kRpcMaxResidual) + " px";
    return std::string();
}
