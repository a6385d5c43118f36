/* The host's generic pushbroom model record, as far as hosts and the
 * plug-in share it. The orbit-model library creates and releases it; the
 * plug-in fills the members below. Offsets are pinned. */
#ifndef ORVU_GENERIC_PARAMS_H
#define ORVU_GENERIC_PARAMS_H

#include "orvu/records.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OrbitSample {
    double time;            /* seconds from the sweep start */
    double x, y, z;         /* Earth-fixed position */
    double vx, vy, vz;      /* Earth-fixed velocity */
    double omega, phi, kappa;
} OrbitSample;

enum { ORVU_MAX_ORBIT_SAMPLES = 120 };

typedef struct GenericPushbroomParams {
    int32_t dateTextSize;           /* characters of dateText plus 1 */
    int32_t padding0;
    char16_t* dateText;             /* "year:month:day" of the sweep start */
    double startSecondsOfDay;
    double scanLineInterval;
    int32_t numColumns;
    int32_t numRows;
    double sensorScalar;            /* focal length, carried bit for bit */
    int32_t auxCount;
    int32_t padding1;
    void* auxArray;
    double pixelSize;
    double cornerLonLat[8];         /* UL, UR, LR, LL as lon, lat pairs */
    double interiorOrientation[6];
    double sensorMatrix[9];
    int32_t sampleCount;
    int32_t padding2;
    OrbitSample* samples;
    int32_t modelIntSettings[6];
    double modelRealSettings[6];
} GenericPushbroomParams;

#ifdef __cplusplus
}
#endif

ORVU_STATIC_ASSERT(sizeof(OrbitSample) == 80, "OrbitSample size");
ORVU_STATIC_ASSERT(offsetof(OrbitSample, omega) == 56, "OrbitSample.omega");
ORVU_STATIC_ASSERT(offsetof(GenericPushbroomParams, dateText) == 8, "dateText");
ORVU_STATIC_ASSERT(offsetof(GenericPushbroomParams, startSecondsOfDay) == 16, "startSecondsOfDay");
ORVU_STATIC_ASSERT(offsetof(GenericPushbroomParams, scanLineInterval) == 24, "scanLineInterval");
ORVU_STATIC_ASSERT(offsetof(GenericPushbroomParams, numColumns) == 32, "numColumns");
ORVU_STATIC_ASSERT(offsetof(GenericPushbroomParams, numRows) == 36, "numRows");
ORVU_STATIC_ASSERT(offsetof(GenericPushbroomParams, sensorScalar) == 40, "sensorScalar");
ORVU_STATIC_ASSERT(offsetof(GenericPushbroomParams, auxCount) == 48, "auxCount");
ORVU_STATIC_ASSERT(offsetof(GenericPushbroomParams, auxArray) == 56, "auxArray");
ORVU_STATIC_ASSERT(offsetof(GenericPushbroomParams, pixelSize) == 64, "pixelSize");
ORVU_STATIC_ASSERT(offsetof(GenericPushbroomParams, cornerLonLat) == 72, "cornerLonLat");
ORVU_STATIC_ASSERT(offsetof(GenericPushbroomParams, interiorOrientation) == 136, "interiorOrientation");
ORVU_STATIC_ASSERT(offsetof(GenericPushbroomParams, sensorMatrix) == 184, "sensorMatrix");
ORVU_STATIC_ASSERT(offsetof(GenericPushbroomParams, sampleCount) == 256, "sampleCount");
ORVU_STATIC_ASSERT(offsetof(GenericPushbroomParams, samples) == 264, "samples");
ORVU_STATIC_ASSERT(offsetof(GenericPushbroomParams, modelIntSettings) == 272, "modelIntSettings");
ORVU_STATIC_ASSERT(offsetof(GenericPushbroomParams, modelRealSettings) == 296, "modelRealSettings");
ORVU_STATIC_ASSERT(sizeof(GenericPushbroomParams) == 344, "GenericPushbroomParams size");

#endif
