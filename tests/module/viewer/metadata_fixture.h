// A small SensorMetaData built in the test, as an extraction would leave it.
#ifndef ORVU_TESTS_VIEWER_METADATA_FIXTURE_H
#define ORVU_TESTS_VIEWER_METADATA_FIXTURE_H

#include "orvu/records.h"

extern const char16_t kSourcePath[];
extern const char16_t kSupportPath[];
extern const char16_t kSceneId[];

// Sweep start 2006-07-15 01:02:03.5; scene centre 2006-07-15 01:02:59.9999996;
// 3 ephemeris nodes (count 3) and 4 attitude nodes (count 4, interval 0.1f).
SensorMetaData* MakeMetaData();
double EphemerisValue(int row, int column);
double AttitudeValue(int row, int column);

#endif
