// Copies what the reader took from a dataset into the host-heap records.
// A block already present is filled; a missing one is allocated. A node
// list is attached only when it is complete, every node with its time.
#ifndef ORVU_PLATFORM_CEOS_FILL_H
#define ORVU_PLATFORM_CEOS_FILL_H

#include "ceos/ceos_dataset.h"
#include "orvu/records.h"

namespace ceos {

// False when the host heap ran out (what was filled stays filled).
bool FillSceneHeader(const SceneHeaderData& header, SceneRecord* scene);
bool FillMapProjection(const MapProjectionData& projection, SceneRecord* scene);
bool FillRadiometric(const RadiometricData& radiometric, SceneRecord* scene);
bool FillSweepStart(const UtcDateTime& sweep, SceneRecord* scene);
void FillSceneSensor(const SensorData& sensor, SceneRecord* scene);

// The ephemeris with the matrix pair of every point. False when the host
// heap ran out; the record then has count 0 and no new lists.
bool FillEphemeris(const EphemerisData& ephemeris, const ConversionData& conversion, EphemerisRecord* record);
bool FillAttitude(const AttitudeData& attitude, AttitudeRecord* record);
bool FillSensor(const SensorData& sensor, SensorRecord* record);

// Replaces a time record's contents, allocating it when absent.
bool SetTime(UtcDateTime** place, const UtcDateTime& value);

}  // namespace ceos

#endif
