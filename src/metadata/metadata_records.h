// Create, deep-copy and release operations of the metadata records.
// A copy shares no block with its source; a release frees every block the
// record owns. Blocks come from the host heap, except the SensorMetaData
// block itself (ordinary allocator).
#ifndef ORVU_METADATA_RECORDS_H
#define ORVU_METADATA_RECORDS_H

#include "host/record_release.h"
#include "orvu/records.h"

SensorMetaData* CreateSensorMetaData();
SensorMetaData* CopySensorMetaData(const SensorMetaData* source);
void ReleaseSensorMetaData(SensorMetaData* record);

SceneRecord* CreateSceneRecord();
EphemerisRecord* CreateEphemerisRecord();
AttitudeRecord* CreateAttitudeRecord();
SensorRecord* CreateSensorRecord();

SceneRecord* CopySceneRecord(const SceneRecord* source);
EphemerisRecord* CopyEphemerisRecord(const EphemerisRecord* source);
AttitudeRecord* CopyAttitudeRecord(const AttitudeRecord* source);
SensorRecord* CopySensorRecord(const SensorRecord* source);

// ReleaseSceneRecord, ReleaseEphemerisRecord, ReleaseAttitudeRecord and
// ReleaseSensorRecord are shared with the reader (host/record_release.h).

UtcDateTime* CopyUtcDateTime(const UtcDateTime* source);

#endif
