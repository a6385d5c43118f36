#include "ceos/derive_attitude.h"

#include <algorithm>
#include <cmath>

#include "ceos/ceos_calendar.h"
#include "ceos/derive_conversion.h"
#include "ceos/derive_math.h"
#include "ceos/derive_polynomial.h"
#include "ceos/derive_wahba.h"

namespace ceos {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGrs80A = 6378137.0;
constexpr double kGrs80F = 1.0 / 298.257222101;
constexpr int kMinEphemerisPoints = 5;
constexpr int kLagrangePoints = 8;
// m: ALOS looks at most some 25 degrees off nadir (under 800 km); the
// horizon lies some 3000 km off.
constexpr double kMaxSlantRange = 2.0e6;
// Scenes take seconds; this bounds the nodes (and fits) a leader can ask for.
constexpr double kMaxSweepSeconds = 600.0;

int64_t DayNumber(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy;
}

double SecondsOfDay(const UtcDateTime& time) { return time.hour * 3600.0 + time.minute * 60.0 + time.seconds; }

Vec FromGeodetic(double latDeg, double lonDeg) {
    const double e2 = kGrs80F * (2.0 - kGrs80F);
    const double lat = latDeg * kPi / 180.0, lon = lonDeg * kPi / 180.0;
    double sinLat = 0.0, cosLat = 0.0, sinLon = 0.0, cosLon = 0.0;
    PortableSinCos(lat, &sinLat, &cosLat);
    PortableSinCos(lon, &sinLon, &cosLon);
    const double n = kGrs80A / std::sqrt(1.0 - e2 * sinLat * sinLat);
    return {n * cosLat * cosLon, n * cosLat * sinLon, n * (1.0 - e2) * sinLat};
}

struct Context {
    const DeriveInput* in = nullptr;
    PolynomialLayout layout;
    double t0 = 0.0;            // sweep start, seconds from 0h of its day
    double lineInterval = 0.0;
    int32_t columns = 0, rows = 0;
    std::vector<double> pointTimes;  // on the sweep day's time line
    double ifov = 0.0;
};

struct Failure {
    DeriveFailure* out;
    bool Note(uint32_t record, const char* kind, uint64_t offset, std::string what) {
        *out = DeriveFailure{record, kind, offset, std::move(what)};
        return false;
    }
};

// Position at t by Lagrange interpolation over the nearest points.
Vec Position(const Context& context, double t) {
    const std::vector<EphemerisPoint>& p = context.in->leader->ephemeris.points;
    const int n = static_cast<int>(p.size()), m = std::min(n, kLagrangePoints);
    int first = 0;
    while (first + m < n && context.pointTimes[static_cast<size_t>(first) + static_cast<size_t>(m / 2)] < t) ++first;
    Vec out{0.0, 0.0, 0.0};
    for (int i = first; i < first + m; ++i) {
        double w = 1.0;
        for (int j = first; j < first + m; ++j)
            if (j != i) {
                w *= (t - context.pointTimes[size_t(j)]) /
                     (context.pointTimes[size_t(i)] - context.pointTimes[size_t(j)]);
            }
        out[0] += w * p[size_t(i)].x, out[1] += w * p[size_t(i)].y, out[2] += w * p[size_t(i)].z;
    }
    return out;
}

bool MakeTime(const Context& context, double secondsOfSweepDay, UtcDateTime* out) {
    const UtcDateTime& s = context.in->sweepStart;
    return MakeUtc(s.year, s.month, s.day, secondsOfSweepDay, out);
}

Vec CameraDirection(const SensorData& sensor, double column) {
    const Vec d{sensor.pixelSize * column - sensor.columnOffset * sensor.pixelSize,
                sensor.rowOffset * sensor.pixelSize, sensor.focalLength};
    const Mat m{sensor.matrix[0], sensor.matrix[1], sensor.matrix[2], sensor.matrix[3], sensor.matrix[4],
                sensor.matrix[5], sensor.matrix[6], sensor.matrix[7], sensor.matrix[8]};
    return Unit(Apply(m, d));
}

// The attitude at line l (time t); false with the failure noted.
bool FitAt(const Context& context, double l, double t, WahbaFit* fit, Failure& fail) {
    UtcDateTime utc{};
    double m[9];
    if (!MakeTime(context, t, &utc) || !DerivedInertialToEarthFixed(utc, m)) {
        return fail.Note(0, "", 0, "no inertial to Earth-fixed rotation for the sweep time");
    }
    const Mat toEarth{m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]};
    const Vec x = Position(context, t);
    Vec reference[kFitColumns], observed[kFitColumns];
    for (int j = 0; j < kFitColumns; ++j) {
        const double u = (context.columns - 1) * static_cast<double>(j) / (kFitColumns - 1);
        uint32_t block = 0;
        double p = 0.0, lat = 0.0, lon = 0.0;
        FileColumn(context.layout, u, &block, &p);
        const PolynomialBlock b{context.in->leader->map.polynomials[block], block};
        EvaluateGround(b, p, l, &lat, &lon);
        const uint64_t at = led::kPolynomialStart + uint64_t(block) * led::kPolynomialBlockBytes;
        if (!(std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) <= 90.0)) {
            return fail.Note(led::kMapProjectionRecord, "map projection", at,
                             "image-to-ground polynomial puts a ground point off the Earth");
        }
        const Vec g = FromGeodetic(lat, lon);
        const Vec look = Sub(g, x);
        // A point the satellite sees is met from above: the look runs
        // against the point's outward direction.
        if (!(Dot(look, g) < 0.0)) {
            return fail.Note(led::kMapProjectionRecord, "map projection", at,
                             "image-to-ground polynomial puts a ground point behind the Earth as the satellite "
                             "sees it");
        }
        if (!(Norm(look) < kMaxSlantRange)) {
            return fail.Note(led::kMapProjectionRecord, "map projection", at,
                             "image-to-ground polynomial puts a ground point " +
                                 std::to_string(std::lround(Norm(look) / 1000.0)) + " km from the satellite");
        }
        reference[j] = ApplyTransposed(toEarth, Unit(look));
        observed[j] = CameraDirection(context.in->sensor, u);
    }
    *fit = SolveWahba(reference, observed, kFitColumns);
    if (!fit->ok) {
        return fail.Note(led::kMapProjectionRecord, "map projection", led::kPolynomialStart,
                         "image-to-ground polynomial gives no unique attitude");
    }
    return true;
}

bool Prepare(const DeriveInput& in, Context* context, Failure& fail) {
    const LeaderData& leader = *in.leader;
    context->in = &in;
    if (!leader.scene.ok || !leader.map.ok) {
        return fail.Note(leader.scene.ok ? led::kMapProjectionRecord : led::kSceneHeaderRecord,
                         leader.scene.ok ? "map projection" : "scene header", 0, "record unusable");
    }
    context->columns = leader.scene.numColumns, context->rows = leader.scene.numRows;
    context->lineInterval = leader.map.scanLineInterval;
    if (context->columns < 2 || context->rows < 1) {
        return fail.Note(led::kSceneHeaderRecord, "scene header", 1428, "too few columns or rows");
    }
    const EphemerisData& e = leader.ephemeris;
    if (!e.ok || e.points.size() < size_t(kMinEphemerisPoints)) {
        return fail.Note(led::kPlatformPositionRecord, "platform position", led::kPointCount.offset,
                         "fewer than " + std::to_string(kMinEphemerisPoints) +
                             " ephemeris points: the sweep cannot be interpolated");
    }
    if (!in.sensor.ok) return fail.Note(0, "", 0, "no sensor constants for the instrument");
    context->ifov = in.sensor.pixelSize / in.sensor.focalLength;
    context->t0 = SecondsOfDay(in.sweepStart);
    const int64_t dayGap = DayNumber(in.sweepStart.year, in.sweepStart.month, in.sweepStart.day) -
                           DayNumber(e.startUtc.year, e.startUtc.month, e.startUtc.day);
    const double first = SecondsOfDay(e.startUtc) - 86400.0 * static_cast<double>(dayGap);
    for (size_t k = 0; k < e.points.size(); ++k) context->pointTimes.push_back(first + double(k) * e.interval);
    const double end = context->t0 + (context->rows - 1) * context->lineInterval;
    if (!(end - context->t0 <= kMaxSweepSeconds)) {
        return fail.Note(led::kSceneHeaderRecord, "scene header", 1444,
                         "lines times line interval make a sweep of " + std::to_string(end - context->t0) +
                             " s, beyond the " + std::to_string(int(kMaxSweepSeconds)) + " s any scene takes");
    }
    if (context->t0 < context->pointTimes.front() || end > context->pointTimes.back()) {
        return fail.Note(led::kPlatformPositionRecord, "platform position", led::kFirstSeconds.offset,
                         "the sweep lies outside the ephemeris span");
    }
    context->layout = LayoutOf(leader.map.polynomials,
                         {in.polynomialSlots, in.firstBlock, in.files, in.filePixels, in.filesSideBySide});
    for (uint32_t b = context->layout.firstBlock; b < context->layout.firstBlock + context->layout.blocks; ++b) {
        uint32_t offset = 0;
        const double span = context->layout.sceneWide ? context->columns - 1.0 : double(in.filePixels - 1);
        const std::string why = CheckBlock({leader.map.polynomials[b], b}, span,
                                           context->rows - 1.0, &offset);
        if (!why.empty()) return fail.Note(led::kMapProjectionRecord, "map projection", offset, why);
    }
    return true;
}

struct Node {
    double t;               // seconds from 0h of the sweep day
    std::array<double, 4> q;
};

std::array<double, 4> SameSide(std::array<double, 4> q, const std::array<double, 4>& near) {
    if (q[0] * near[0] + q[1] * near[1] + q[2] * near[2] + q[3] * near[3] < 0.0)
        for (double& v : q) v = -v;
    return q;
}

// Attitude at line l, its residual kept when it is the worst so far.
bool Fitted(const Context& context, double l, Node* node, double* worst, Failure& fail) {
    WahbaFit fit;
    const double t = context.t0 + l * context.lineInterval;
    if (!FitAt(context, l, t, &fit, fail)) return false;
    const double pixels = fit.worstResidual / context.ifov;
    *worst = std::max(*worst, pixels);
    if (!(pixels <= kMaxFitResidualPixels)) {
        return fail.Note(led::kMapProjectionRecord, "map projection", led::kPolynomialStart,
                         "image-to-ground polynomial disagrees with the camera by " +
                             std::to_string(pixels) + " pixels at line " + std::to_string(l) +
                             " (bound " + std::to_string(kMaxFitResidualPixels) + ")");
    }
    *node = {t, fit.q};
    return true;
}

// The local orbital frame at t, as the inertial-to-frame matrix: z toward
// the Earth's centre, y against the orbit normal, x = y × z. The inertial
// velocity is a central difference of positions half a second apart.
bool OrbitalFrame(const Context& context, double t, Mat* frame) {
    constexpr double kStep = 0.5;
    Vec r[3];
    for (int k = 0; k < 3; ++k) {
        const double at = t + (k - 1) * kStep;
        UtcDateTime utc{};
        double m[9];
        if (!MakeTime(context, at, &utc) || !DerivedInertialToEarthFixed(utc, m)) return false;
        r[k] = ApplyTransposed({m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]}, Position(context, at));
    }
    const Vec v = Scale(Sub(r[2], r[0]), 0.5 / kStep);
    const Vec z = Scale(Unit(r[1]), -1.0), y = Scale(Unit(Cross(r[1], v)), -1.0), x = Cross(y, z);
    *frame = {x[0], x[1], x[2], y[0], y[1], y[2], z[0], z[1], z[2]};
    return std::isfinite(Dot(x, x)) && std::isfinite(Dot(y, y));
}

// The quaternion of an attitude matrix, by the same q-method on its axes.
std::array<double, 4> QuaternionOf(const Mat& a) {
    const Vec axes[3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
    const Vec turned[3] = {{a[0], a[3], a[6]}, {a[1], a[4], a[7]}, {a[2], a[5], a[8]}};
    return SolveWahba(axes, turned, 3).q;
}

// Nodes beyond the sweep keep the attitude that the nearer end of the sweep
// has relative to the local orbital frame: a nadir-pointing body turns
// with that frame, so the rotation carries on without extrapolating the
// polynomials beyond the lines they were made for.
struct Anchor {
    Node node;
    Mat relative{};  // A · Fᵀ at the anchor: body relative to the orbital frame
};

bool MakeAnchor(const Context& context, const Node& node, Anchor* anchor) {
    Mat frame{};
    if (!OrbitalFrame(context, node.t, &frame)) return false;
    anchor->node = node;
    anchor->relative = Multiply(AttitudeOf(node.q), Transpose(frame));
    return true;
}

bool Carried(const Context& context, const Anchor& anchor, double t, std::array<double, 4>* q) {
    Mat frame{};
    if (!OrbitalFrame(context, t, &frame)) return false;
    *q = QuaternionOf(Multiply(anchor.relative, frame));
    return true;
}

// Body rates by central differences: for v_B = A v_I, dA/dt = −[ω×] A.
void Rates(AttitudeData* attitude) {
    const size_t n = attitude->nodes.size();
    for (size_t k = 0; k < n; ++k) {
        const size_t lo = k == 0 ? 0 : k - 1, hi = k + 1 < n ? k + 1 : k;
        const double span = static_cast<double>(hi - lo) * attitude->interval;
        if (!(span > 0.0)) continue;
        const AttitudeNodeData& p = attitude->nodes[lo];
        const AttitudeNodeData& q = attitude->nodes[hi];
        const Mat a = AttitudeOf({p.q1, p.q2, p.q3, p.q4}), b = AttitudeOf({q.q1, q.q2, q.q3, q.q4});
        // W = B Aᵀ ≈ I − span [ω×].
        Mat w{};
        for (size_t r = 0; r < 3; ++r)
            for (size_t c = 0; c < 3; ++c) {
                w[r * 3 + c] = Dot({b[r * 3], b[r * 3 + 1], b[r * 3 + 2]}, {a[c * 3], a[c * 3 + 1], a[c * 3 + 2]});
            }
        attitude->nodes[k].x = (w[5] - w[7]) / (2.0 * span);
        attitude->nodes[k].y = (w[6] - w[2]) / (2.0 * span);
        attitude->nodes[k].z = (w[1] - w[3]) / (2.0 * span);
    }
}

// Nodes a second for a sweep from the start's whole second to its end (the
// time after its last line): the model's track takes kTrackNodes nodes
// from the first node of the start's whole second and keeps those up to
// two steps past the sweep's end, so the step is the first of these that
// covers that. 10 a second where it does (every PRISM scene), 8 for a
// full AVNIR-2 scene; beyond any (a sweep of more than a minute) the
// coarsest, and the model covers what it can.
int64_t NodesPerSecond(double startSecond, double sweepEnd) {
    for (int64_t perSecond : {10, 8, 5, 4, 2}) {
        if (startSecond + double(kTrackNodes - 3) / double(perSecond) >= sweepEnd) return perSecond;
    }
    return 2;
}

bool Recover(const Context& context, DeriveResult* result, Failure& fail) {
    const double last = context.rows - 1.0;
    Node first{}, final{};
    Anchor before, after;
    double worst = 0.0;
    if (!Fitted(context, 0.0, &first, &worst, fail) || !Fitted(context, last, &final, &worst, fail)) return false;
    if (!MakeAnchor(context, first, &before) || !MakeAnchor(context, final, &after)) {
        return fail.Note(led::kPlatformPositionRecord, "platform position", led::kPointStart,
                         "no orbital frame at the ends of the sweep");
    }
    // Nodes on whole steps from a second before the sweep start's whole
    // second to a second past both the sweep end and the end of the
    // model's track from that second.
    const double startSecond = std::floor(context.t0);
    const int64_t perSecond = NodesPerSecond(startSecond, context.t0 + context.rows * context.lineInterval);
    const double step = 1.0 / static_cast<double>(perSecond);
    const double end = std::max(context.t0 + last * context.lineInterval,
                                startSecond + kTrackNodes * step) + 1.0;
    const int64_t count = static_cast<int64_t>(std::ceil((end - startSecond + 1.0) * double(perSecond))) + 1;
    AttitudeData d;
    d.interval = step;
    std::array<double, 4> previous = first.q;
    for (int64_t k = 0; k < count; ++k) {
        const double t = static_cast<double>(perSecond * static_cast<int64_t>(startSecond) - perSecond + k) /
                         static_cast<double>(perSecond);
        const double l = (t - context.t0) / context.lineInterval;
        Node node{t, {}};
        if (l >= 0.0 && l <= last) {
            if (!Fitted(context, l, &node, &worst, fail)) return false;
        } else if (!Carried(context, l < 0.0 ? before : after, t, &node.q)) {
            return fail.Note(led::kPlatformPositionRecord, "platform position", led::kPointStart,
                             "no orbital frame beyond the sweep");
        }
        previous = SameSide(node.q, previous);
        AttitudeNodeData out{};
        if (!MakeTime(context, t, &out.time)) return fail.Note(0, "", 0, "node times leave the calendar");
        out.q1 = previous[0], out.q2 = previous[1], out.q3 = previous[2], out.q4 = previous[3];
        d.nodes.push_back(out);
    }
    d.startUtc = d.nodes.front().time;
    Rates(&d);
    d.ok = true;
    result->attitude = std::move(d);
    result->worstResidualPixels = worst;
    return true;
}

}  // namespace

DeriveResult DeriveAttitude(const DeriveInput& input) {
    DeriveResult result;
    Failure fail{&result.failure};
    Context c;
    if (input.leader == nullptr) return result;
    if (!Prepare(input, &c, fail) || !Recover(c, &result, fail)) return result;
    result.ok = true;
    return result;
}

}  // namespace ceos
