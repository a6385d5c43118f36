/* Metadata records exchanged between the plug-in, the CEOS reader and hosts.
 *
 * The byte layout is a contract: the module creates the blocks, the reader
 * writes into them and a host may read them. Every member offset and record
 * size is pinned below. Pointers are 8 bytes, numbers native little-endian.
 * A null pointer means "absent" everywhere. Every block hanging on a record
 * is a host-heap block (HostAlloc/HostFree) except the SensorMetaData block
 * itself, which comes from the ordinary allocator. */
#ifndef ORVU_RECORDS_H
#define ORVU_RECORDS_H

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct UtcDateTime {
    int32_t year;
    int32_t month;   /* 1..12 */
    int32_t day;     /* day of the month */
    int32_t hour;
    int32_t minute;
    int32_t padding; /* zero in every time record the module makes */
    double seconds;  /* seconds within the minute, with fraction */
} UtcDateTime;

typedef struct NodeList {
    int32_t count;   /* entries in the array */
    int32_t padding;
    void* nodes;     /* one block of count nodes, back to back */
} NodeList;

typedef struct CornerPoint {
    double lon;
    double lat;
    double spare;
} CornerPoint;

typedef struct EphemerisNode {
    UtcDateTime* time;
    double x, y, z;
    double vx, vy, vz;
} EphemerisNode;

typedef struct EphemerisMatrixNode {
    UtcDateTime* time;
    double firstMatrix[9];  /* row by row, stored order */
    double secondMatrix[9];
} EphemerisMatrixNode;

typedef struct AttitudeNode {
    UtcDateTime* time;
    double q1, q2, q3, q4;  /* inertial to body, q4 the scalar part */
    double x, y, z;
} AttitudeNode;

enum { ORVU_SCENE_ARRAY_COUNT = 8, ORVU_SCENE_ARRAY_DOUBLES = 40 };

typedef struct SceneRecord {
    UtcDateTime* spareTime;
    char16_t* spareText1;
    char16_t* spareText2;
    char16_t* observationMode;
    char16_t* sceneId;
    int32_t numRows;
    int32_t numColumns;
    int32_t bitsPerPixel;
    int32_t padding;
    CornerPoint corners[4]; /* upper-left, upper-right, lower-right, lower-left */
    double spareReals[8];
    double sceneCenterLon;
    double sceneCenterLat;
    double columnOffset;
    double rowOffset;
    UtcDateTime* sweepStartUtc;
    UtcDateTime* sceneCenterUtc;
    uint64_t spareValue;    /* carried bit for bit */
    double scanLineInterval;
    int32_t sunElevation;
    int32_t sunAzimuth;
    double* spareArrays[ORVU_SCENE_ARRAY_COUNT]; /* 4 rows of 10 doubles each */
} SceneRecord;

typedef struct EphemerisRecord {
    UtcDateTime* spareTime;
    UtcDateTime* startUtc;
    int32_t count;          /* valid nodes; never above nodes->count */
    int32_t padding;
    double interval;
    NodeList* nodes;        /* EphemerisNode */
    uint64_t reserved;
    NodeList* matrixNodes;  /* EphemerisMatrixNode, parallel to nodes */
} EphemerisRecord;

typedef struct AttitudeRecord {
    UtcDateTime* spareTime;
    UtcDateTime* startUtc;
    int32_t count;
    float interval;         /* single precision by contract */
    NodeList* nodes;        /* AttitudeNode */
} AttitudeRecord;

typedef struct SensorRecord {
    double* matrix;         /* 9 doubles, row by row */
    double sensorScalar;    /* carried bit for bit */
    double pixelSize;
} SensorRecord;

typedef struct SensorMetaData {
    char16_t* sourceFileName;
    char16_t* supportFileName;
    char16_t* sensorTypeName;
    uint64_t reserved;
    SceneRecord* scene;
    EphemerisRecord* ephemeris;
    AttitudeRecord* attitude;
    SensorRecord* sensor;
} SensorMetaData;

#ifdef __cplusplus
}
#define ORVU_STATIC_ASSERT static_assert
#else
#define ORVU_STATIC_ASSERT _Static_assert
#endif

ORVU_STATIC_ASSERT(sizeof(void*) == 8, "records assume 8-byte pointers");
ORVU_STATIC_ASSERT(sizeof(UtcDateTime) == 32, "UtcDateTime size");
ORVU_STATIC_ASSERT(offsetof(UtcDateTime, minute) == 16, "UtcDateTime.minute");
ORVU_STATIC_ASSERT(offsetof(UtcDateTime, seconds) == 24, "UtcDateTime.seconds");
ORVU_STATIC_ASSERT(sizeof(NodeList) == 16, "NodeList size");
ORVU_STATIC_ASSERT(offsetof(NodeList, nodes) == 8, "NodeList.nodes");
ORVU_STATIC_ASSERT(sizeof(EphemerisNode) == 56, "EphemerisNode size");
ORVU_STATIC_ASSERT(sizeof(EphemerisMatrixNode) == 152, "EphemerisMatrixNode size");
ORVU_STATIC_ASSERT(offsetof(EphemerisMatrixNode, secondMatrix) == 80, "secondMatrix");
ORVU_STATIC_ASSERT(sizeof(AttitudeNode) == 64, "AttitudeNode size");
ORVU_STATIC_ASSERT(sizeof(SceneRecord) == 352, "SceneRecord size");
ORVU_STATIC_ASSERT(offsetof(SceneRecord, sceneId) == 32, "SceneRecord.sceneId");
ORVU_STATIC_ASSERT(offsetof(SceneRecord, numRows) == 40, "SceneRecord.numRows");
ORVU_STATIC_ASSERT(offsetof(SceneRecord, bitsPerPixel) == 48, "SceneRecord.bitsPerPixel");
ORVU_STATIC_ASSERT(offsetof(SceneRecord, corners) == 56, "SceneRecord.corners");
ORVU_STATIC_ASSERT(offsetof(SceneRecord, spareReals) == 152, "SceneRecord.spareReals");
ORVU_STATIC_ASSERT(offsetof(SceneRecord, sceneCenterLon) == 216, "SceneRecord.sceneCenterLon");
ORVU_STATIC_ASSERT(offsetof(SceneRecord, sceneCenterLat) == 224, "SceneRecord.sceneCenterLat");
ORVU_STATIC_ASSERT(offsetof(SceneRecord, columnOffset) == 232, "SceneRecord.columnOffset");
ORVU_STATIC_ASSERT(offsetof(SceneRecord, rowOffset) == 240, "SceneRecord.rowOffset");
ORVU_STATIC_ASSERT(offsetof(SceneRecord, sweepStartUtc) == 248, "SceneRecord.sweepStartUtc");
ORVU_STATIC_ASSERT(offsetof(SceneRecord, sceneCenterUtc) == 256, "SceneRecord.sceneCenterUtc");
ORVU_STATIC_ASSERT(offsetof(SceneRecord, spareValue) == 264, "SceneRecord.spareValue");
ORVU_STATIC_ASSERT(offsetof(SceneRecord, scanLineInterval) == 272, "SceneRecord.scanLineInterval");
ORVU_STATIC_ASSERT(offsetof(SceneRecord, sunElevation) == 280, "SceneRecord.sunElevation");
ORVU_STATIC_ASSERT(offsetof(SceneRecord, sunAzimuth) == 284, "SceneRecord.sunAzimuth");
ORVU_STATIC_ASSERT(offsetof(SceneRecord, spareArrays) == 288, "SceneRecord.spareArrays");
ORVU_STATIC_ASSERT(sizeof(EphemerisRecord) == 56, "EphemerisRecord size");
ORVU_STATIC_ASSERT(offsetof(EphemerisRecord, startUtc) == 8, "EphemerisRecord.startUtc");
ORVU_STATIC_ASSERT(offsetof(EphemerisRecord, count) == 16, "EphemerisRecord.count");
ORVU_STATIC_ASSERT(offsetof(EphemerisRecord, interval) == 24, "EphemerisRecord.interval");
ORVU_STATIC_ASSERT(offsetof(EphemerisRecord, nodes) == 32, "EphemerisRecord.nodes");
ORVU_STATIC_ASSERT(offsetof(EphemerisRecord, reserved) == 40, "EphemerisRecord.reserved");
ORVU_STATIC_ASSERT(offsetof(EphemerisRecord, matrixNodes) == 48, "EphemerisRecord.matrixNodes");
ORVU_STATIC_ASSERT(sizeof(AttitudeRecord) == 32, "AttitudeRecord size");
ORVU_STATIC_ASSERT(offsetof(AttitudeRecord, count) == 16, "AttitudeRecord.count");
ORVU_STATIC_ASSERT(offsetof(AttitudeRecord, interval) == 20, "AttitudeRecord.interval");
ORVU_STATIC_ASSERT(offsetof(AttitudeRecord, nodes) == 24, "AttitudeRecord.nodes");
ORVU_STATIC_ASSERT(sizeof(float) == 4, "single precision interval");
ORVU_STATIC_ASSERT(sizeof(SensorRecord) == 24, "SensorRecord size");
ORVU_STATIC_ASSERT(offsetof(SensorRecord, sensorScalar) == 8, "SensorRecord.sensorScalar");
ORVU_STATIC_ASSERT(offsetof(SensorRecord, pixelSize) == 16, "SensorRecord.pixelSize");
ORVU_STATIC_ASSERT(sizeof(SensorMetaData) == 64, "SensorMetaData size");
ORVU_STATIC_ASSERT(offsetof(SensorMetaData, sensorTypeName) == 16, "SensorMetaData.sensorTypeName");
ORVU_STATIC_ASSERT(offsetof(SensorMetaData, scene) == 32, "SensorMetaData.scene");
ORVU_STATIC_ASSERT(offsetof(SensorMetaData, sensor) == 56, "SensorMetaData.sensor");

#endif
