// The orbit samples of the generic parameter record: relative time,
// position, velocity and the Earth-fixed attitude as omega, phi, kappa,
// kept only inside the imaging window.
#include <cmath>

#include "host/orbit_math.h"
#include "model/generic_params_assembly.h"
#include "model/resample_tracks.h"
#include "model/time_scales.h"

namespace {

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

void FillOrbitSamplesFromEpochs(GenericPushbroomParams& params, const ResampledEpoch* epochs,
                                int32_t n, double interval) {
    const UtcDateTime* start = n > 0 ? epochs[0].node->time : nullptr;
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
        const UtcDateTime* time = epochs[i].node->time;
        if (t < lo || t > hi || time == nullptr) continue;
        const double* v = epochs[i].values;  // x, y, z, vx, vy, vz, ..., the second matrix from 15
        sample.x = v[0];
        sample.y = v[1];
        sample.z = v[2];
        sample.vx = v[3];
        sample.vy = v[4];
        sample.vz = v[5];
        FillAttitude(sample, SiderealAngleOfTime(*time, dates), v + 15, *epochs[i].node);
        ++kept;
    }
    if (kept < params.sampleCount) params.sampleCount = kept;
}
