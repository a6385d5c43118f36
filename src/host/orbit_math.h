/* OrbitMath: the generic pushbroom parameter record and the rotation
 * operations the plug-in needs. Matrices are nine doubles, row by row. */
#ifndef ORVU_ORBIT_MATH_H
#define ORVU_ORBIT_MATH_H

#include "host/host_core.h"
#include "orvu/generic_params.h"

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
