/* The host's pushbroom sensor model, built from nothing but a
 * GenericPushbroomParams record (conventions: docs/geometry.md).
 *
 * A PushbroomModel is a plain value: it copies what it needs from the
 * parameter record, owns no blocks and is copied by assignment, so there is
 * nothing to release. Every function returns a PushbroomStatus and writes
 * its outputs only on PUSHBROOM_OK. */
#ifndef ORVU_PLATFORM_PUSHBROOM_MODEL_H
#define ORVU_PLATFORM_PUSHBROOM_MODEL_H

#include <stdint.h>

#include "host/platform_api.h"
#include "orvu/generic_params.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum PushbroomStatus {
    PUSHBROOM_OK = 0,
    PUSHBROOM_NO_SOLUTION = 1,    /* outside the time span, or the ray misses the Earth */
    PUSHBROOM_INVALID_PARAMS = 2, /* the record cannot describe a scene */
    PUSHBROOM_INVALID_INPUT = 3,  /* a coordinate not finite or out of range */
    PUSHBROOM_NOT_CONVERGED = 4   /* ground to image did not settle */
} PushbroomStatus;

/* The model may run this many sample intervals past the first and last
 * orbit sample; beyond that there is no solution. */
enum { PUSHBROOM_EXTRAPOLATION_INTERVALS = 3 };
/* Ground to image gives up after this many updates of the line time. */
enum { PUSHBROOM_MAX_ITERATIONS = 12 };
/* Terms of each polynomial of ground to image's fitted first guess. */
enum { PUSHBROOM_INVERSE_TERMS = 19 };

typedef struct PushbroomModel {
    OrbitSample samples[ORVU_MAX_ORBIT_SAMPLES];
    int32_t sampleCount;
    int32_t numColumns;
    int32_t numRows;
    int32_t padding;
    double scanLineInterval;
    double sampleInterval;      /* mean spacing of the samples */
    double firstTime, lastTime; /* the span the model answers for */
    double focalLength;
    double pixelSize;
    double interiorOrientation[6];
    double alignment[9];        /* S, camera to body */
    /* A first guess for ground to image: the ground points of the centre
     * column at the first and last row, and the rate of the focal-plane
     * residual per second at the scene centre. */
    double guessStart[3];
    double guessEnd[3];
    double guessStartTime, guessEndTime;
    double residualRate;
    /* The attitude angles of each four-sample window, window w holding
     * samples w..w+3, each moved by whole turns to within half a turn of
     * the window's first sample: derived from the samples once, so that
     * interpolation never unwraps. */
    double windowAngles[ORVU_MAX_ORBIT_SAMPLES][4][3];
    /* For the same windows, the reciprocal of each Lagrange weight's
     * denominator, prod over j != k of (t_k - t_j), so that a weight takes
     * products and no division. */
    double windowScales[ORVU_MAX_ORBIT_SAMPLES][4];
    double inverseSampleInterval;
    double inverseColumnScale;  /* 1 / interiorOrientation[0] */
    /* Ground to image's fitted first guess: the line time of a point and
     * the residual's rate there, as polynomials of the point's place over
     * the scene's footprint and of its height, fitted to the model itself
     * when it is built. inverseFitted 0 leaves the straight-line guess
     * above in use. */
    double inverseOrigin[3];
    double inverseAlong[3];     /* (p - origin) . this: -1 to 1 along the scene */
    double inverseAcross[3];    /* the same across it */
    double inverseHeight[2];    /* centre and reciprocal half-range of the fitted heights */
    double inverseTime[PUSHBROOM_INVERSE_TERMS];
    double inverseRate[PUSHBROOM_INVERSE_TERMS];
    int32_t inverseFitted;
    int32_t inversePadding;
} PushbroomModel;

/* Checks the record (sample count 2..120, finite values, strictly
 * increasing sample times within 1e6 s of the sweep start, positive sizes
 * and interval, a regular alignment, look directions that meet the Earth)
 * and prepares the model. */
ORVU_PLATFORM_API int32_t PushbroomModelInit(const GenericPushbroomParams* params,
                                             PushbroomModel* model);

/* Pixel (column, row) at a height above GRS80 to geodetic latitude and
 * longitude in degrees (longitude in (-180, 180]). */
ORVU_PLATFORM_API int32_t PushbroomImageToGround(const PushbroomModel* model, double column,
                                                 double row, double height,
                                                 double* latitude, double* longitude);

/* Geodetic latitude, longitude (degrees) and height to pixel (column, row).
 * iterations (may be null) receives the number of line-time updates, also
 * when the answer is "no solution". */
ORVU_PLATFORM_API int32_t PushbroomGroundToImage(const PushbroomModel* model, double latitude,
                                                 double longitude, double height,
                                                 double* column, double* row,
                                                 int32_t* iterations);

/* Conveniences that prepare a model on the stack for one call, with the
 * same results as a prepared model. GroundToImage's preparation fits the
 * first guess as PushbroomModelInit does (tens of microseconds); for more
 * than a few calls, prepare once. */
ORVU_PLATFORM_API int32_t ImageToGround(const GenericPushbroomParams* params, double column,
                                        double row, double height, double* latitude,
                                        double* longitude);
ORVU_PLATFORM_API int32_t GroundToImage(const GenericPushbroomParams* params, double latitude,
                                        double longitude, double height, double* column,
                                        double* row, int32_t* iterations);

/* The model's own track at time t (seconds from the sweep start, inside
 * [firstTime, lastTime]): Earth-fixed position (m), velocity (m/s, the rate
 * of the interpolated position) and the body-to-Earth-fixed rotation P, row
 * by row. For bridges to other sensor models, which resample the track. */
ORVU_PLATFORM_API int32_t PushbroomTrackAt(const PushbroomModel* model, double t,
                                           double position[3], double velocity[3],
                                           double rotation[9]);

/* The camera-frame look direction (x, y, f) of a column, in metres, as the
 * model uses it; the model's `alignment` turns it into body coordinates. */
ORVU_PLATFORM_API void PushbroomLookDirection(const PushbroomModel* model, double column,
                                              double direction[3]);

/* GRS80 geodetic latitude, longitude (degrees) and height to Earth-fixed
 * metres, as the model uses it. */
ORVU_PLATFORM_API void PushbroomEarthFixed(double latitude, double longitude, double height,
                                           double out[3]);

/* A short English text for a status; never null. */
ORVU_PLATFORM_API const char* PushbroomStatusText(int32_t status);

#ifdef __cplusplus
}
#endif

#endif
