// A fully populated SensorMetaData, and checks of deep copies.
#ifndef ORVU_TESTS_METADATA_RECORD_FIXTURE_H
#define ORVU_TESTS_METADATA_RECORD_FIXTURE_H

#include "orvu/records.h"

enum { kFixtureEphemerisNodes = 3, kFixtureAttitudeNodes = 4 };

// Every member filled with distinct values; the same values on every call.
SensorMetaData* MakeFilledMetaData();

// Expects a to hold exactly what MakeFilledMetaData puts there.
void ExpectFilledContent(const SensorMetaData* a);
// Expects no block reachable from a to be reachable from b.
void ExpectNoSharedBlocks(const SensorMetaData* a, const SensorMetaData* b);

#endif
