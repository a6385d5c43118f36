// Loads the plug-in at run time by path and resolves its exports by name,
// as a host application does. The one loader of orvu-host, the tests and
// the benchmarks; none of them links the module.
#ifndef ORVU_TOOLS_COMMON_PLUGIN_LOADER_H
#define ORVU_TOOLS_COMMON_PLUGIN_LOADER_H

#include <string>
#include <vector>

#include "plugin_exports.h"

// Loads the library at path (UTF-8) and resolves every export of
// ORVU_PLUGIN_EXPORTS. On failure returns false, leaves *plugin empty and
// the library unloaded, and gives a one-line reason in *error:
//   "cannot load plug-in PATH: WHY"          (the library itself)
//   "plug-in PATH lacks the export A, B"     (names it does not export)
// missing, when given, receives those names in list order.
bool LoadPlugin(const std::string& path, OrvuPlugin* plugin, std::string* error,
                std::vector<std::string>* missing = nullptr);
// Unloads a loaded plug-in and empties *plugin; an empty one is ignored.
void UnloadPlugin(OrvuPlugin* plugin);

#endif
