// All nine plug-in exports, and each lets a C++ exception out through its C
// interface, as a faulty module of another maker might: the host must end
// with its internal-error status and one line, not with the runtime's abort.
#include <cstdint>
#include <stdexcept>
#include <string>

#define THROWING_EXPORT extern "C" __attribute__((visibility("default")))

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

THROWING_EXPORT int32_t orvuInstanceTitleListGet() { Fail("orvuInstanceTitleListGet"); }
THROWING_EXPORT void* orvuQueryDLLInstance() { Fail("orvuQueryDLLInstance"); }
THROWING_EXPORT int32_t orvuInstanceSupportsUnicode() { Fail("orvuInstanceSupportsUnicode"); }
THROWING_EXPORT int32_t orvuIsFileValid() { Fail("orvuIsFileValid"); }
THROWING_EXPORT void* orvuIdentifySupportFiles() { Fail("orvuIdentifySupportFiles"); }
THROWING_EXPORT void* orvuExtractSensorMetaData() { Fail("orvuExtractSensorMetaData"); }
THROWING_EXPORT void orvuFreeSensorMetaData() { Fail("orvuFreeSensorMetaData"); }
THROWING_EXPORT void* orvuExtractGenericParams() { Fail("orvuExtractGenericParams"); }
THROWING_EXPORT int32_t orvuEditSensorMetaData() { Fail("orvuEditSensorMetaData"); }
