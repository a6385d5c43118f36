// Offsets of the record contract that the header does not pin itself.
// Checked when this test program compiles.
#include <cstddef>

#include "orvu/records.h"

static_assert(offsetof(UtcDateTime, year) == 0);
static_assert(offsetof(UtcDateTime, month) == 4);
static_assert(offsetof(UtcDateTime, day) == 8);
static_assert(offsetof(UtcDateTime, hour) == 12);
static_assert(offsetof(UtcDateTime, padding) == 20);
static_assert(offsetof(NodeList, count) == 0);
static_assert(sizeof(CornerPoint) == 24);
static_assert(offsetof(CornerPoint, lat) == 8);
static_assert(offsetof(CornerPoint, spare) == 16);
static_assert(offsetof(EphemerisNode, time) == 0);
static_assert(offsetof(EphemerisNode, x) == 8);
static_assert(offsetof(EphemerisNode, z) == 24);
static_assert(offsetof(EphemerisNode, vx) == 32);
static_assert(offsetof(EphemerisNode, vz) == 48);
static_assert(offsetof(EphemerisMatrixNode, firstMatrix) == 8);
static_assert(offsetof(AttitudeNode, q1) == 8);
static_assert(offsetof(AttitudeNode, q4) == 32);
static_assert(offsetof(AttitudeNode, x) == 40);
static_assert(offsetof(AttitudeNode, z) == 56);
static_assert(offsetof(SceneRecord, spareTime) == 0);
static_assert(offsetof(SceneRecord, spareText1) == 8);
static_assert(offsetof(SceneRecord, spareText2) == 16);
static_assert(offsetof(SceneRecord, observationMode) == 24);
static_assert(offsetof(SceneRecord, numColumns) == 44);
static_assert(offsetof(SceneRecord, corners[3].spare) == 56 + 3 * 24 + 16);
static_assert(offsetof(SceneRecord, spareArrays[7]) == 288 + 7 * 8);
static_assert(offsetof(EphemerisRecord, spareTime) == 0);
static_assert(offsetof(AttitudeRecord, spareTime) == 0);
static_assert(offsetof(AttitudeRecord, startUtc) == 8);
static_assert(offsetof(SensorRecord, matrix) == 0);
static_assert(offsetof(SensorMetaData, sourceFileName) == 0);
static_assert(offsetof(SensorMetaData, supportFileName) == 8);
static_assert(offsetof(SensorMetaData, reserved) == 24);
static_assert(offsetof(SensorMetaData, ephemeris) == 40);
static_assert(offsetof(SensorMetaData, attitude) == 48);
static_assert(ORVU_SCENE_ARRAY_DOUBLES * sizeof(double) == 320);
