// The nine functions a host resolves from the plug-in by name, listed once.
// The loader's typed slots, the names it looks up and the tests that hold
// the list against the module's export table are all made from this list,
// so an export added, removed or renamed changes every one of them at once.
#ifndef ORVU_TOOLS_COMMON_PLUGIN_EXPORTS_H
#define ORVU_TOOLS_COMMON_PLUGIN_EXPORTS_H

#include <cstddef>

#include "orvu/orvu.h"

// X(name the module exports, member of OrvuPlugin that holds it), in the
// order orvu/orvu.h declares them.
#define ORVU_PLUGIN_EXPORTS(X)                          \
    X(orvuInstanceTitleListGet, instanceTitleListGet)   \
    X(orvuQueryDLLInstance, queryDLLInstance)           \
    X(orvuInstanceSupportsUnicode, instanceSupportsUnicode) \
    X(orvuIsFileValid, isFileValid)                     \
    X(orvuIdentifySupportFiles, identifySupportFiles)   \
    X(orvuExtractSensorMetaData, extractSensorMetaData) \
    X(orvuFreeSensorMetaData, freeSensorMetaData)       \
    X(orvuExtractGenericParams, extractGenericParams)   \
    X(orvuEditSensorMetaData, editSensorMetaData)

// The exports of one loaded library, typed as orvu/orvu.h declares them:
// a slot whose declaration changes no longer compiles against its callers.
struct OrvuPlugin {
// The argument is the name being declared, which cannot stand in brackets.
// NOLINTNEXTLINE(bugprone-macro-parentheses)
#define ORVU_PLUGIN_SLOT(name, member) decltype(&::name) member = nullptr;
    ORVU_PLUGIN_EXPORTS(ORVU_PLUGIN_SLOT)
#undef ORVU_PLUGIN_SLOT
    void* handle = nullptr;  // the library, for UnloadPlugin
};

constexpr const char* kPluginExportNames[] = {
#define ORVU_PLUGIN_NAME(name, member) #name,
    ORVU_PLUGIN_EXPORTS(ORVU_PLUGIN_NAME)
#undef ORVU_PLUGIN_NAME
};
constexpr size_t kPluginExportCount = sizeof kPluginExportNames / sizeof kPluginExportNames[0];

#endif
