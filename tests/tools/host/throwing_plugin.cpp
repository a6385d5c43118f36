// All nine plug-in exports, and each lets a C++ exception out through its C
// interface, as a faulty module of another maker might: the host must end
// with its internal-error status and one line, not with the runtime's abort.
#include <stdexcept>
#include <string>

#include "orvu/orvu.h"

namespace {

// A type of the library's own, so that its what() and destructor are code
// of the library, as a module's exception types are.
struct PluginFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const char* name) {
    throw PluginFault(std::string(name) + " threw on purpose");
}

}  // namespace

// The exports' own types (orvu.h), so that the host's calls through its
// typed slots are calls of the functions as defined.
int32_t orvuInstanceTitleListGet(uint32_t*, char16_t***) { Fail("orvuInstanceTitleListGet"); }
char16_t* orvuQueryDLLInstance(char16_t**) { Fail("orvuQueryDLLInstance"); }
int32_t orvuInstanceSupportsUnicode(void) { Fail("orvuInstanceSupportsUnicode"); }
int32_t orvuIsFileValid(const char16_t*, const char16_t*, int32_t*) { Fail("orvuIsFileValid"); }
NameList* orvuIdentifySupportFiles(const char16_t*, const char16_t*, int32_t*) {
    Fail("orvuIdentifySupportFiles");
}
SensorMetaData* orvuExtractSensorMetaData(const OrvuDataset*, void*, HostError**) {
    Fail("orvuExtractSensorMetaData");
}
void orvuFreeSensorMetaData(SensorMetaData*) { Fail("orvuFreeSensorMetaData"); }
GenericPushbroomParams* orvuExtractGenericParams(const SensorMetaData*, GenericPushbroomParams*, void*,
                                                 int32_t*, void**, HostError**) {
    Fail("orvuExtractGenericParams");
}
int32_t orvuEditSensorMetaData(const SensorMetaData*, void*, HostError**) { Fail("orvuEditSensorMetaData"); }
