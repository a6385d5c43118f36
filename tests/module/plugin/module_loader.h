// The built module, loaded by path through the plug-in loader, as a host
// loads it.
#ifndef ORVU_TESTS_PLUGIN_MODULE_LOADER_H
#define ORVU_TESTS_PLUGIN_MODULE_LOADER_H

#include <string>

#include "plugin_loader.h"

// Path of the built module in ORVU_BIN_DIR; empty when the variable is unset.
std::string ModulePath();

// The module loaded once per test program and unloaded at exit; null when
// it cannot be loaded, with the loader's reason in *reason when given.
const OrvuPlugin* SharedModule(std::string* reason = nullptr);

// A module loaded for one scope: the built one, or a copy elsewhere.
class ScopedModule {
public:
    explicit ScopedModule(const std::string& path = ModulePath()) {
        loaded_ = LoadPlugin(path, &plugin_, &reason_);
    }
    ~ScopedModule() { UnloadPlugin(&plugin_); }
    ScopedModule(const ScopedModule&) = delete;
    ScopedModule& operator=(const ScopedModule&) = delete;

    bool loaded() const { return loaded_; }
    // Every slot null when the module did not load.
    const OrvuPlugin& exports() const { return plugin_; }
    const std::string& reason() const { return reason_; }

private:
    OrvuPlugin plugin_;
    std::string reason_;
    bool loaded_ = false;
};

#endif
