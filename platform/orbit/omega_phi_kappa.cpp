// Omega, phi and kappa of a rotation matrix, mode 1:
// P = Rx(omega) * Ry(phi) * Rz(kappa), active right-handed rotations.
#include <cmath>

#include "host/orbit_math.h"
#include "orbit/portable_asin.h"
#include "orbit/portable_trig.h"

extern "C" void MatrixToOmegaPhiKappa(const double m[9], double* omega, double* phi,
                                      double* kappa, int32_t mode) {
    // Mode 1 is the only mode; any other leaves the outputs as they are.
    if (m == nullptr || mode != 1) return;
    double sinPhi = m[2];
    if (sinPhi > 1.0) sinPhi = 1.0;
    if (sinPhi < -1.0) sinPhi = -1.0;
    // Not std::asin: its last bit depends on the C library (see
    // portable_asin.h), and the model's bits must not.
    if (phi != nullptr) *phi = PortableAsin(sinPhi);
    // Nor std::atan2, for the same reason.
    double o = PortableAtan2(-m[5], m[8]);
    double k = PortableAtan2(-m[1], m[0]);
    if (m[5] == 0.0 && m[8] == 0.0) {
        // Gimbal lock: only omega +- kappa is defined; kappa takes 0.
        o = PortableAtan2(sinPhi >= 0.0 ? m[3] : -m[3], m[4]);
        k = 0.0;
    }
    if (omega != nullptr) *omega = o;
    if (kappa != nullptr) *kappa = k;
}
