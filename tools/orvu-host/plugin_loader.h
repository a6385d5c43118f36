// Loads the plug-in at run time by path and resolves its nine exports by
// name, as a host application does. The host never links the module.
#ifndef ORVU_HOST_PLUGIN_LOADER_H
#define ORVU_HOST_PLUGIN_LOADER_H

#include <string>

#include "orvu/orvu.h"

struct OrvuPlugin {
    decltype(&orvuInstanceTitleListGet) instanceTitleListGet = nullptr;
    decltype(&orvuQueryDLLInstance) queryDLLInstance = nullptr;
    decltype(&orvuInstanceSupportsUnicode) instanceSupportsUnicode = nullptr;
    decltype(&orvuIsFileValid) isFileValid = nullptr;
    decltype(&orvuIdentifySupportFiles) identifySupportFiles = nullptr;
    decltype(&orvuExtractSensorMetaData) extractSensorMetaData = nullptr;
    decltype(&orvuFreeSensorMetaData) freeSensorMetaData = nullptr;
    decltype(&orvuExtractGenericParams) extractGenericParams = nullptr;
    decltype(&orvuEditSensorMetaData) editSensorMetaData = nullptr;
    void* handle = nullptr;
};

// Default module path: the versioned name beside the running host, else in
// the installed library folder relative to it.
std::string DefaultPluginPath();
// False with a one-line reason when the library or any export is missing.
bool LoadPlugin(const std::string& path, OrvuPlugin* plugin, std::string* error);
void UnloadPlugin(OrvuPlugin* plugin);

#endif
