// The export that opens a metadata window.
#include "orvu/orvu.h"

extern "C" ORVU_EXPORT int32_t orvuEditSensorMetaData(const SensorMetaData*, void*, HostError**) {
    return 0;
}
