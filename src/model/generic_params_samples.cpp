// The orbit samples of the generic parameter record: relative time,
// position, velocity and the Earth-fixed attitude as omega, phi, kappa,
// kept only inside the imaging window.
#include <cmath>

#include "host/orbit_math.h"
#include "model/generic_params_assembly.h"
#include "model/time_scales.h"

namespace {

int32_t ListCount(const NodeList* list) {
    return (list == nullptr || list->nodes == nullptr) ? 0 : list->count;
}

// Samples both tracks can supply; the lists are checked as well as the
// counts so that a damaged track is never read past its end.
int32_t TrackSamples(const EphemerisRecord& e, const AttitudeRecord& a) {
    int32_t n = e.count < a.count ? e.count : a.count;
    const int32_t lists[3] = {ListCount(e.nodes), ListCount(e.matrixNodes), ListCount(a.nodes)};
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

}  // namespace

void FillOrbitSamples(GenericPushbroomParams& params, const EphemerisRecord& e,
                      const AttitudeRecord& a, SampleSidereal sidereal) {
    const int32_t n = TrackSamples(e, a);
    params.samples = static_cast<OrbitSample*>(HostAlloc(static_cast<size_t>(n), sizeof(OrbitSample)));
    params.sampleCount = params.samples != nullptr ? n : 0;
    if (params.sampleCount == 0 || e.startUtc == nullptr) {
        params.sampleCount = 0;
        return;
    }
    const double base = SecondsOfDay(*e.startUtc) - params.startSecondsOfDay;
    const double lo = e.interval * -2.0;
    const double hi = static_cast<double>(params.numRows) * params.scanLineInterval +
                      (e.interval + e.interval);
    const auto* nodes = static_cast<const EphemerisNode*>(e.nodes->nodes);
    const auto* matrices = static_cast<const EphemerisMatrixNode*>(e.matrixNodes->nodes);
    const auto* attitudes = static_cast<const AttitudeNode*>(a.nodes->nodes);
    SiderealDateCache dates;
    int32_t kept = 0;
    for (int32_t i = 0; i < params.sampleCount; ++i) {
        const double t = static_cast<double>(i) * e.interval + base;
        OrbitSample& sample = params.samples[kept];
        sample.time = t;
        if (t < lo || t > hi || nodes[i].time == nullptr) continue;
        sample.x = nodes[i].x;
        sample.y = nodes[i].y;
        sample.z = nodes[i].z;
        sample.vx = nodes[i].vx;
        sample.vy = nodes[i].vy;
        sample.vz = nodes[i].vz;
        FillAttitude(sample, sidereal(*nodes[i].time, dates), matrices[i].secondMatrix, attitudes[i]);
        ++kept;
    }
    if (kept < params.sampleCount) params.sampleCount = kept;
}
