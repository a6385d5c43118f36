// Metadata extraction: the dataset's records read through the CEOS reader
// into a new SensorMetaData, and the current instance set from its scene.
#ifndef ORVU_METADATA_EXTRACTION_H
#define ORVU_METADATA_EXTRACTION_H

#include "host/host_core.h"
#include "orvu/orvu.h"

// Never null unless the ordinary allocator is exhausted. A given holder is
// set to null on entry and gets a report on failure; without a holder a
// failure is not reported. A dataset record without a dataset path (null
// record, file-name block or path), or a reader that cannot be made, fails
// like an unreadable dataset: the ephemeris report, the record without
// paths, the current instance unchanged.
SensorMetaData* ExtractSensorMetaData(const OrvuDataset* dataset, HostError** holder);

// Instance number for a scene ID: 0 for "ALAV..." in any case, else 1.
int32_t InstanceForSceneId(const char16_t* sceneId);

#endif
