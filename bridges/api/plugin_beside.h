// The plug-in the bridges load: by the host loader, once per path for the
// life of the process (an exception the plug-in lets through carries its
// code, so it is never unloaded), by default the one installed beside
// this library.
#ifndef ORVU_BRIDGES_API_PLUGIN_BESIDE_H
#define ORVU_BRIDGES_API_PLUGIN_BESIDE_H

#include <string>

#include "plugin_loader.h"

// Null with a reason when the plug-in cannot be loaded.
const OrvuPlugin* PluginAt(const char* path, std::string* reason);

#endif
