/* OrbitMath, the host platform's orbit-model library: the generic pushbroom
 * parameter record (a host releases what orvuExtractGenericParams hands out
 * with ReleaseGenericParams) and the rotation operations the plug-in needs.
 * Matrices are nine doubles, row by row. Plain C; link with orvuplatform. */
#ifndef ORVU_PUBLIC_ORBIT_MATH_H
#define ORVU_PUBLIC_ORBIT_MATH_H

#include "orvu/generic_params.h"
#include "orvu/host_core.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A zeroed record: samples null, auxCount 0. */
ORVU_PLATFORM_API GenericPushbroomParams* CreateGenericParams(HostError** error);
/* Releases the record, its dateText, samples and auxArray; null is ignored. */
ORVU_PLATFORM_API void ReleaseGenericParams(GenericPushbroomParams* params);
ORVU_PLATFORM_API void QuaternionToMatrix(double q1, double q2, double q3, double q4,
                                          double out[9], HostError** error);
ORVU_PLATFORM_API void MultiplyMatrices(const double a[9], const double b[9], double out[9]);
ORVU_PLATFORM_API void MatrixToOmegaPhiKappa(const double m[9], double* omega, double* phi,
                                             double* kappa, int32_t mode);

#ifdef __cplusplus
}
#endif

#endif
