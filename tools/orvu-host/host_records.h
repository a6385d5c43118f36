// Empty metadata sub-records made by the host itself, for driving the CEOS
// reader directly. Laid out and owned exactly as the plug-in's records:
// every block a HostCore block, released with everything the reader hung on.
#ifndef ORVU_HOST_HOST_RECORDS_H
#define ORVU_HOST_HOST_RECORDS_H

#include "orvu/records.h"

struct HostRecords {
    SceneRecord* scene = nullptr;
    EphemerisRecord* ephemeris = nullptr;
    AttitudeRecord* attitude = nullptr;
    SensorRecord* sensor = nullptr;
};

// False when the host heap is exhausted; what was made is still released
// by ReleaseHostRecords.
bool MakeHostRecords(HostRecords* records);
void ReleaseHostRecords(HostRecords* records);

#endif
