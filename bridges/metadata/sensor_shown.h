// The sensor type the host prints for a dataset. The plug-in names one for
// every record it returns, and falls back to PRISM when the scene ID is
// missing (a damaged scene record is dropped whole). The host shows the
// name only when the data bears it out: the scene ID's mission code, or,
// without a scene ID, the volume file's name ("VOL-ALAV2...": AVNIR-2,
// "VOL-ALPS...": PRISM). Otherwise it shows none, with a note why.
#ifndef ORVU_BRIDGES_METADATA_SENSOR_SHOWN_H
#define ORVU_BRIDGES_METADATA_SENSOR_SHOWN_H

#include <string>

#include "orvu/records.h"

struct SensorShown {
    std::string name;   // "" when the data does not bear out the plug-in's name
    std::string doubt;  // why not; "" when shown or when the plug-in names none
};

SensorShown ShownSensor(const SensorMetaData* metadata, const std::string& volumePath);

// Before the record goes back to the plug-in to be shown in its window
// (view, report): drops a name that ShownSensor would not show, so the
// window shows none either. The name is a host block, like the record.
// Returns what ShownSensor gave.
SensorShown WithholdUnshownSensor(SensorMetaData* metadata, const std::string& volumePath);

#endif
