#include "plugin/module_loader.h"

#include <cstdlib>

std::string ModulePath() {
    const char* bin = std::getenv("ORVU_BIN_DIR");
    if (bin == nullptr) return std::string();
    return std::string(bin) + "/" ORVU_MODULE_FILE;
}

const OrvuPlugin* SharedModule(std::string* reason) {
    // Unloaded at program exit, so the loader's own records of the module
    // are released too and a leak checker sees nothing left.
    static const ScopedModule module;
    if (reason != nullptr) *reason = module.reason();
    return module.loaded() ? &module.exports() : nullptr;
}
