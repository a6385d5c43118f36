#include "plugin/module_loader.h"

#include <dlfcn.h>

#include <cstdlib>

namespace {

// Closed at program exit, so the loader's own records of the module are
// released too and a leak checker sees nothing left.
struct LoadedModule {
    void* handle = nullptr;
    LoadedModule() {
        std::string path = ModulePath();
        if (!path.empty()) handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    ~LoadedModule() {
        if (handle != nullptr) dlclose(handle);
    }
};

}  // namespace

std::string ModulePath() {
    const char* bin = std::getenv("ORVU_BIN_DIR");
    if (bin == nullptr) return std::string();
    return std::string(bin) + "/" ORVU_MODULE_FILE;
}

void* ModuleHandle() {
    static LoadedModule module;
    return module.handle;
}

void* ModuleSymbol(const char* name) {
    void* handle = ModuleHandle();
    return handle == nullptr ? nullptr : dlsym(handle, name);
}
