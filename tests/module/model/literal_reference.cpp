#include "literal_reference.h"

#include <cmath>

#include "host/orbit_math.h"
#include "model/generic_params_assembly.h"
#include "model/resample_tracks.h"

namespace {

const void* NodesOf(const NodeList* list) { return list != nullptr ? list->nodes : nullptr; }

int32_t ListCount(const NodeList* list) {
    return (list == nullptr || list->nodes == nullptr) ? 0 : list->count;
}

// Samples both tracks can supply, every list checked.
int32_t TrackSamples(const EphemerisRecord& ephemeris, const AttitudeRecord& attitude) {
    int32_t n = ephemeris.count < attitude.count ? ephemeris.count : attitude.count;
    const int32_t lists[3] = {ListCount(ephemeris.nodes), ListCount(ephemeris.matrixNodes),
                              ListCount(attitude.nodes)};
    for (int32_t count : lists) n = count < n ? count : n;
    return n > 0 ? n : 0;
}

// R3(g) * M2 * Q(attitude), then omega, phi, kappa, as the samples define them.
void LiteralAttitude(OrbitSample& sample, double g, const double secondMatrix[9],
                     const AttitudeNode& attitude) {
    const double r[9] = {std::cos(g), std::sin(g), 0.0, -std::sin(g), std::cos(g), 0.0, 0.0, 0.0, 1.0};
    double q[9];
    HostError* local = nullptr;
    QuaternionToMatrix(attitude.q1, attitude.q2, attitude.q3, attitude.q4, q, &local);
    ErrorDispose(&local);
    double p1[9];
    double p2[9];
    MultiplyMatrices(secondMatrix, q, p1);
    MultiplyMatrices(r, p1, p2);
    MatrixToOmegaPhiKappa(p2, &sample.omega, &sample.phi, &sample.kappa, 1);
}

// The samples read from the two track records, node by node, cut to the
// imaging window (two intervals either side).
void LiteralSamples(GenericPushbroomParams& params, const EphemerisRecord& track,
                    const AttitudeRecord& attitudeTrack) {
    const auto* nodes = static_cast<const EphemerisNode*>(NodesOf(track.nodes));
    const auto* matrices = static_cast<const EphemerisMatrixNode*>(NodesOf(track.matrixNodes));
    const auto* attitudes = static_cast<const AttitudeNode*>(NodesOf(attitudeTrack.nodes));
    const bool lists = nodes != nullptr && matrices != nullptr && attitudes != nullptr;
    const int32_t n = lists ? TrackSamples(track, attitudeTrack) : 0;
    params.samples = static_cast<OrbitSample*>(HostAlloc(static_cast<size_t>(n), sizeof(OrbitSample)));
    params.sampleCount = params.samples != nullptr ? n : 0;
    if (params.sampleCount == 0 || track.startUtc == nullptr) {
        params.sampleCount = 0;
        return;
    }
    const double interval = track.interval;
    const double base = SecondsOfDay(*track.startUtc) - params.startSecondsOfDay;
    const double lo = interval * -2.0;
    const double hi = static_cast<double>(params.numRows) * params.scanLineInterval + (interval + interval);
    int32_t kept = 0;
    for (int32_t i = 0; i < params.sampleCount; ++i) {
        const double t = static_cast<double>(i) * interval + base;
        OrbitSample& sample = params.samples[kept];
        sample.time = t;
        const EphemerisNode& node = nodes[i];
        if (t < lo || t > hi || node.time == nullptr) continue;
        sample.x = node.x;
        sample.y = node.y;
        sample.z = node.z;
        sample.vx = node.vx;
        sample.vy = node.vy;
        sample.vz = node.vz;
        SiderealDateCache unused;
        LiteralAttitude(sample, LiteralSiderealAngle(*node.time, unused), matrices[i].secondMatrix,
                        attitudes[i]);
        ++kept;
    }
    if (kept < params.sampleCount) params.sampleCount = kept;
}

}  // namespace

void EvaluateLagrangeWindowLiterally(const LagrangeWindow& window, double x,
                                     double out[kWindowOrdinates]) {
    for (int k = 0; k < kWindowOrdinates; ++k) {
        out[k] = LagrangeInterpolate(x, window.columns[0], window.columns[k + 1], kWindowNodes);
    }
}

double LiteralSiderealAngle(const UtcDateTime& time, SiderealDateCache& /*unused*/) {
    return GreenwichSiderealAngle(DaysSinceJ2000(time));
}

GenericPushbroomParams* AssembleGenericParamsLiterally(const SensorMetaData* metadata) {
    if (metadata == nullptr || metadata->scene == nullptr || metadata->ephemeris == nullptr ||
        metadata->attitude == nullptr || metadata->sensor == nullptr) {
        return nullptr;
    }
    HostError* local = nullptr;
    GenericPushbroomParams* params = CreateGenericParams(&local);
    ErrorDispose(&local);
    if (params == nullptr) return nullptr;
    FillNewGenericParams(*params, *metadata->scene, *metadata->sensor);
    params->sampleCount = 0;
    auto* a = static_cast<AttitudeRecord*>(HostAlloc(1, sizeof(AttitudeRecord)));
    auto* e = static_cast<EphemerisRecord*>(HostAlloc(1, sizeof(EphemerisRecord)));
    if (a != nullptr && e != nullptr) {
        ResampleTracksWith(metadata->ephemeris, metadata->attitude, metadata->scene->sweepStartUtc, e, a,
                           EvaluateLagrangeWindowLiterally);
        LiteralSamples(*params, *e, *a);
        ClearEphemerisTrack(*e);
        ClearAttitudeTrack(*a);
    }
    HostFree(e);
    HostFree(a);
    return params;
}
