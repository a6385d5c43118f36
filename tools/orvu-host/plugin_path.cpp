#include "plugin_path.h"

#include <filesystem>

#include "host_paths.h"

// Beside orvu-host (a build tree), else in the installed library folder.
std::string DefaultPluginPath() {
    const char* name = ORVU_PLUGIN_FILE_NAME;
    const std::filesystem::path dir = ExecutableDirectory();
    const std::filesystem::path beside = dir / name;
    std::error_code ignored;
    if (std::filesystem::exists(beside, ignored)) return beside.u8string();
    return (dir / ORVU_PLUGIN_RELATIVE_DIR / name).lexically_normal().u8string();
}
