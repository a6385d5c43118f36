/* The bridges library: a scene's pushbroom model in the forms other tools
 * read. A scene is opened from a volume file (the plug-in is loaded by
 * path and asked for the metadata and the parameter record) or from a
 * parameter record a host already holds. From it come the CSM linescan
 * ISD, RPC00B coefficients fitted to the model with their residuals, and
 * the raw layout of the image records (PRISM: the CCD files side by side,
 * each less its shared columns at either edge; AVNIR-2: one band a file).
 *
 * Every call that can fail gives a one-line reason in *reason (UTF-8,
 * allocated by the library, released with orvuBridgeFree); reason may be
 * null. Every release accepts null. Nothing here writes a file. */
#ifndef ORVU_BRIDGES_H
#define ORVU_BRIDGES_H

#include <stddef.h>
#include <stdint.h>

#include "orvu/generic_params.h"

#if defined(_WIN32)
#  if defined(ORVU_BUILDING_BRIDGES)
#    define ORVU_BRIDGES_API __declspec(dllexport)
#  else
#    define ORVU_BRIDGES_API __declspec(dllimport)
#  endif
#else
#  define ORVU_BRIDGES_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OrvuBridgeScene OrvuBridgeScene;

/* The height range the bridges describe when none is named, metres above
 * GRS80: below the lowest dry land to above the highest summit. */
#define ORVU_BRIDGE_MIN_HEIGHT (-500.0)
#define ORVU_BRIDGE_MAX_HEIGHT 9000.0

/* What a scene is, beyond its model. Texts are owned by the scene. */
typedef struct OrvuBridgeSceneInfo {
    const char* volumePath;     /* "" for a scene from a parameter record */
    const char* sceneId;        /* e.g. ALPSMN010002500 */
    const char* sensorName;     /* the plug-in's sensor type name */
    const char* sweepStartUtc;  /* ISO 8601, "" when unknown */
    const char* centreUtc;      /* of the scene centre, ISO 8601, "" when unknown */
    int32_t rows, columns;      /* the model's pixels */
    int32_t isAvnir;            /* 1 for AVNIR-2, 0 for PRISM */
    int32_t sunElevation, sunAzimuth;  /* leader, whole degrees */
    double centreLatitude, centreLongitude;  /* leader, degrees */
    /* Leader corners, degrees: upper-left, upper-right, lower-right, lower-left. */
    double cornerLatitude[4], cornerLongitude[4];
} OrvuBridgeSceneInfo;

/* The volume file a path stands for: itself, the one VOL- file of a
 * folder, or the VOL- file of the set an IMG-, LED-, TRL- or SUP- file
 * belongs to. Null with a reason; release with orvuBridgeFree. */
ORVU_BRIDGES_API char* orvuBridgeVolumeOf(const char* path, char** reason);
/* 1 when the plug-in recognises the file as a volume it reads, 0 when not,
 * -1 with a reason when the plug-in cannot be loaded. */
ORVU_BRIDGES_API int orvuBridgeIsVolume(const char* pluginPath, const char* path, char** reason);

/* pluginPath null: the plug-in installed beside this library. */
ORVU_BRIDGES_API OrvuBridgeScene* orvuBridgeSceneOpen(const char* pluginPath, const char* volumePath,
                                                      char** reason);
/* From a parameter record (copied); sceneId and sensorName may be null. */
ORVU_BRIDGES_API OrvuBridgeScene* orvuBridgeSceneFromParams(const GenericPushbroomParams* params,
                                                            const char* sceneId,
                                                            const char* sensorName, char** reason);
ORVU_BRIDGES_API void orvuBridgeSceneRelease(OrvuBridgeScene* scene);
ORVU_BRIDGES_API const OrvuBridgeSceneInfo* orvuBridgeSceneInfo(const OrvuBridgeScene* scene);
/* What `orvu-host metadata` prints for the volume, line for line, as
 * "path=value" without the units the text adds (every member of the
 * metadata record, node lists included, then the model against the
 * leader's geolocation), null-terminated; owned by the scene. Empty for a
 * scene made from a parameter record. */
ORVU_BRIDGES_API const char* const* orvuBridgeSceneMetadata(const OrvuBridgeScene* scene);

/* Image point of a ground point and back, with the model (our pixel
 * coordinates: 0 at the centre of the first pixel). 0 on success. */
ORVU_BRIDGES_API int orvuBridgeGroundToImage(const OrvuBridgeScene* scene, double latitude,
                                             double longitude, double height, double* column,
                                             double* row);
ORVU_BRIDGES_API int orvuBridgeImageToGround(const OrvuBridgeScene* scene, double column, double row,
                                             double height, double* latitude, double* longitude);

/* RPC00B: line and sample as ratios of cubic polynomials in normalised
 * latitude, longitude and height, twenty terms each in the order
 * 1 L P H LP LH PH L2 P2 H2 PLH L3 LP2 LH2 L2P P3 PH2 L2H P2H H3. Line and
 * sample are our pixel coordinates; GDAL adds half a pixel. */
#define ORVU_RPC_TERMS 20
typedef struct OrvuRpc {
    double lineOff, sampOff, latOff, lonOff, heightOff;
    double lineScale, sampScale, latScale, lonScale, heightScale;
    double lineNum[ORVU_RPC_TERMS], lineDen[ORVU_RPC_TERMS];
    double sampNum[ORVU_RPC_TERMS], sampDen[ORVU_RPC_TERMS];
    double minLon, minLat, maxLon, maxLat;
    /* RPC00B's ERR_BIAS and ERR_RAND, metres; -1 when not known (a scene
     * made from a parameter record has no leader to compare with). */
    double errBias, errRand;
} OrvuRpc;

typedef struct OrvuRpcFigures {
    double maxResidual, rmsResidual;  /* pixels, distance in the image, on the check grid */
    double maxLine, maxSample;
    double condition;                 /* of the scaled twenty-term design */
    int32_t fitPoints, checkPoints;
    double residualBound, conditionBound;  /* what a usable fit keeps within */
} OrvuRpcFigures;

enum { ORVU_RPC_OK = 0, ORVU_RPC_REFUSED = 1, ORVU_RPC_FAILED = 2 };

/* Fits the model over [lowHeight, highHeight] and checks the fit on a
 * denser grid. ORVU_RPC_OK: rpc and figures usable. ORVU_RPC_REFUSED: the
 * figures are filled and exceed a bound (reason says which); rpc holds the
 * refused fit. ORVU_RPC_FAILED: no fit (reason). */
ORVU_BRIDGES_API int orvuBridgeFitRpc(const OrvuBridgeScene* scene, double lowHeight, double highHeight,
                                      OrvuRpc* rpc, OrvuRpcFigures* figures, char** reason);
/* GDAL's RPC metadata items, "KEY=value" (numbers read back to the same
 * bits), null-terminated; release with orvuBridgeFreeList. */
ORVU_BRIDGES_API char** orvuBridgeRpcItems(const OrvuRpc* rpc);
/* The text of an _RPC.TXT file. */
ORVU_BRIDGES_API char* orvuBridgeRpcText(const OrvuRpc* rpc);

/* The CSM linescan ISD as JSON text; null with a reason. */
ORVU_BRIDGES_API char* orvuBridgeIsd(const OrvuBridgeScene* scene, double lowHeight, double highHeight,
                                     char** reason);

/* Columns a PRISM CCD file shares with its neighbour at either edge. */
#define ORVU_PRISM_OVERLAP_COLUMNS 16

/* One image file's part of the scene: columns pixels a line from
 * imageOffset + row * lineOffset, pixelOffset bytes apart (big-endian),
 * placed at firstColumn. */
typedef struct OrvuRawSource {
    char* path;            /* UTF-8 */
    int32_t ccd;           /* CCD or band number */
    int32_t padding;
    int64_t imageOffset, pixelOffset, lineOffset;
    int64_t columns, firstColumn;
} OrvuRawSource;

typedef struct OrvuRawLayout {
    int64_t width, height;
    int32_t mosaic;        /* 1: one band of several files side by side (PRISM) */
    int32_t bitsPerPixel;  /* 8 or 16 */
    int32_t count;
    int32_t padding;
    OrvuRawSource* sources;  /* bands (AVNIR-2) or tiles (PRISM), by CCD */
} OrvuRawLayout;

/* Null with a reason when the image files do not make the model's scene. */
ORVU_BRIDGES_API OrvuRawLayout* orvuBridgeRawLayout(const OrvuBridgeScene* scene, char** reason);
ORVU_BRIDGES_API void orvuBridgeRawLayoutRelease(OrvuRawLayout* layout);

ORVU_BRIDGES_API void orvuBridgeFree(void* text);
ORVU_BRIDGES_API void orvuBridgeFreeList(char** list);

#ifdef __cplusplus
}
#endif

#endif
