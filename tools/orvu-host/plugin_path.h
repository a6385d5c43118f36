// Where orvu-host finds the plug-in when --plugin does not say.
#ifndef ORVU_HOST_PLUGIN_PATH_H
#define ORVU_HOST_PLUGIN_PATH_H

#include <string>

// Default module path: the versioned name beside the running host, else in
// the installed library folder relative to it.
std::string DefaultPluginPath();

#endif
