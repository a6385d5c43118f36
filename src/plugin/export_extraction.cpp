// Exports of metadata extraction and release. Firewalls: nothing thrown
// inside reaches the host.
#include "metadata/extraction.h"
#include "metadata/metadata_records.h"
#include "orvu/orvu.h"

extern "C" ORVU_EXPORT SensorMetaData* orvuExtractSensorMetaData(const OrvuDataset* dataset,
                                                                 void* /*ignored*/,
                                                                 HostError** error) {
    try {
        return ExtractSensorMetaData(dataset, error);
    } catch (...) {
        return nullptr;
    }
}

extern "C" ORVU_EXPORT void orvuFreeSensorMetaData(SensorMetaData* metadata) {
    try {
        ReleaseSensorMetaData(metadata);
    } catch (...) {
    }
}
