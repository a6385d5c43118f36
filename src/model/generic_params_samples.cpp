// The orbit samples of the generic parameter record: relative time,
// position, velocity and the Earth-fixed attitude as omega, phi, kappa,
// kept only inside the imaging window.
#include <cmath>

#include "host/orbit_math.h"
#include "model/generic_params_assembly.h"
#include "model/resample_tracks.h"
#include "model/time_scales.h"

namespace {

const void* NodesOf(const NodeList* list) { return list != nullptr ? list->nodes : nullptr; }

int32_t ListCount(const NodeList* list) {
    return (list == nullptr || list->nodes == nullptr) ? 0 : list->count;
}

// Samples both tracks can supply; the lists are checked as well as the
// counts so that a damaged track is never read past its end.
int32_t TrackSamples(const EphemerisRecord& ephemeris, const AttitudeRecord& attitude) {
    int32_t n = ephemeris.count < attitude.count ? ephemeris.count : attitude.count;
    const int32_t lists[3] = {ListCount(ephemeris.nodes), ListCount(ephemeris.matrixNodes), ListCount(attitude.nodes)};
    for (int32_t count : lists) n = count < n ? count : n;
    return n > 0 ? n : 0;
}

void FillAttitude(OrbitSample& sample, double g, const double secondMatrix[9],
                  const AttitudeNode& attitude) {
    const double c = std::cos(g);
    const double s = std::sin(g);
    const double r[9] = {c, s, 0.0, -s, c, 0.0, 0.0, 0.0, 1.0};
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

// What one sample reads of its epoch, however the epochs are held.
struct EpochView {
    const UtcDateTime* time;
    double position[6];          // x, y, z, vx, vy, vz
    const double* secondMatrix;  // nine doubles
    const AttitudeNode* attitude;
};

// The window cut and the samples of n epochs whose first has time start;
// epochAt(i) gives epoch i.
template <typename EpochAt>
void FillFromEpochs(GenericPushbroomParams& params, int32_t n, const UtcDateTime* start,
                    double interval, EpochAt epochAt, SampleSidereal sidereal) {
    params.samples = static_cast<OrbitSample*>(HostAlloc(static_cast<size_t>(n), sizeof(OrbitSample)));
    params.sampleCount = params.samples != nullptr ? n : 0;
    if (params.sampleCount == 0 || start == nullptr) {
        params.sampleCount = 0;
        return;
    }
    const double base = SecondsOfDay(*start) - params.startSecondsOfDay;
    const double lo = interval * -2.0;
    const double hi = static_cast<double>(params.numRows) * params.scanLineInterval +
                      (interval + interval);
    SiderealDateCache dates;
    int32_t kept = 0;
    for (int32_t i = 0; i < params.sampleCount; ++i) {
        const double t = static_cast<double>(i) * interval + base;
        OrbitSample& sample = params.samples[kept];
        sample.time = t;
        const EpochView epoch = epochAt(i);
        if (t < lo || t > hi || epoch.time == nullptr) continue;
        sample.x = epoch.position[0];
        sample.y = epoch.position[1];
        sample.z = epoch.position[2];
        sample.vx = epoch.position[3];
        sample.vy = epoch.position[4];
        sample.vz = epoch.position[5];
        FillAttitude(sample, sidereal(*epoch.time, dates), epoch.secondMatrix, *epoch.attitude);
        ++kept;
    }
    if (kept < params.sampleCount) params.sampleCount = kept;
}

}  // namespace

void FillOrbitSamples(GenericPushbroomParams& params, const EphemerisRecord& ephemerisTrack,
                      const AttitudeRecord& attitudeTrack, SampleSidereal sidereal) {
    const auto* nodes = static_cast<const EphemerisNode*>(NodesOf(ephemerisTrack.nodes));
    const auto* matrices = static_cast<const EphemerisMatrixNode*>(NodesOf(ephemerisTrack.matrixNodes));
    const auto* attitudes = static_cast<const AttitudeNode*>(NodesOf(attitudeTrack.nodes));
    // TrackSamples is 0 already when a list is missing; said here as well,
    // where the lambda reads the lists.
    const bool lists = nodes != nullptr && matrices != nullptr && attitudes != nullptr;
    const int32_t n = lists ? TrackSamples(ephemerisTrack, attitudeTrack) : 0;
    FillFromEpochs(params, n, ephemerisTrack.startUtc, ephemerisTrack.interval, [&](int32_t i) {
        const EphemerisNode& node = nodes[i];
        return EpochView{node.time, {node.x, node.y, node.z, node.vx, node.vy, node.vz},
                         matrices[i].secondMatrix, &attitudes[i]};
    }, sidereal);
}

void FillOrbitSamplesFromEpochs(GenericPushbroomParams& params, const ResampledEpoch* epochs,
                                int32_t n, double interval, SampleSidereal sidereal) {
    FillFromEpochs(params, n, n > 0 ? epochs[0].node->time : nullptr, interval,
                   [&](int32_t i) {
                       const double* v = epochs[i].values;
                       return EpochView{epochs[i].node->time, {v[0], v[1], v[2], v[3], v[4], v[5]},
                                        v + 15, epochs[i].node};
                   },
                   sidereal);
}
