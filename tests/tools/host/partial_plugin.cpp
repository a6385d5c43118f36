// Every plug-in export but orvuEditSensorMetaData. Never called: the host
// must refuse the library while resolving names.
#include <cstdint>

#define PARTIAL_EXPORT extern "C" __attribute__((visibility("default")))

PARTIAL_EXPORT int32_t orvuInstanceTitleListGet() { return 0; }
PARTIAL_EXPORT void* orvuQueryDLLInstance() { return nullptr; }
PARTIAL_EXPORT int32_t orvuInstanceSupportsUnicode() { return 1; }
PARTIAL_EXPORT int32_t orvuIsFileValid() { return 0; }
PARTIAL_EXPORT void* orvuIdentifySupportFiles() { return nullptr; }
PARTIAL_EXPORT void* orvuExtractSensorMetaData() { return nullptr; }
PARTIAL_EXPORT void orvuFreeSensorMetaData() {}
PARTIAL_EXPORT void* orvuExtractGenericParams() { return nullptr; }
