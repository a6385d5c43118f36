// Run-time loading of the plug-in by path, as a host application does.
#include "plugin_loader.h"

#include "host_paths.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <filesystem>

#include "core/native_file.h"

namespace {

#if defined(_WIN32)
void* OpenLibrary(const std::string& path, std::string* reason) {
    std::u16string wide;
    if (!Utf8ToWide(path, &wide)) {
        *reason = "path is not valid UTF-8";
        return nullptr;
    }
    HMODULE module = LoadLibraryW(reinterpret_cast<const wchar_t*>(wide.c_str()));
    if (module == nullptr) *reason = "LoadLibrary failed with error " + std::to_string(GetLastError());
    return reinterpret_cast<void*>(module);
}
void* FindSymbol(void* handle, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}
void CloseLibrary(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }
#else
void* OpenLibrary(const std::string& path, std::string* reason) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* text = dlerror();
        *reason = text != nullptr ? text : "dlopen failed";
    }
    return handle;
}
void* FindSymbol(void* handle, const char* name) { return dlsym(handle, name); }
void CloseLibrary(void* handle) { dlclose(handle); }
#endif

template <typename F>
bool Resolve(void* handle, const char* name, F* slot, std::string* missing) {
    void* symbol = FindSymbol(handle, name);
    if (symbol == nullptr) {
        if (!missing->empty()) *missing += ", ";
        *missing += name;
        return false;
    }
    *slot = reinterpret_cast<F>(symbol);
    return true;
}

bool ResolveAll(void* handle, OrvuPlugin* p, std::string* missing) {
    bool ok = true;
    ok &= Resolve(handle, "orvuInstanceTitleListGet", &p->instanceTitleListGet, missing);
    ok &= Resolve(handle, "orvuQueryDLLInstance", &p->queryDLLInstance, missing);
    ok &= Resolve(handle, "orvuInstanceSupportsUnicode", &p->instanceSupportsUnicode, missing);
    ok &= Resolve(handle, "orvuIsFileValid", &p->isFileValid, missing);
    ok &= Resolve(handle, "orvuIdentifySupportFiles", &p->identifySupportFiles, missing);
    ok &= Resolve(handle, "orvuExtractSensorMetaData", &p->extractSensorMetaData, missing);
    ok &= Resolve(handle, "orvuFreeSensorMetaData", &p->freeSensorMetaData, missing);
    ok &= Resolve(handle, "orvuExtractGenericParams", &p->extractGenericParams, missing);
    ok &= Resolve(handle, "orvuEditSensorMetaData", &p->editSensorMetaData, missing);
    return ok;
}

}  // namespace

// Beside orvu-host (a build tree), else in the installed library folder.
std::string DefaultPluginPath() {
    const char* name = ORVU_PLUGIN_FILE_NAME;
    const std::filesystem::path dir = ExecutableDirectory();
    const std::filesystem::path beside = dir / name;
    std::error_code ignored;
    if (std::filesystem::exists(beside, ignored)) return beside.u8string();
    return (dir / ORVU_PLUGIN_RELATIVE_DIR / name).lexically_normal().u8string();
}

bool LoadPlugin(const std::string& path, OrvuPlugin* plugin, std::string* error) {
    *plugin = OrvuPlugin{};
    std::string reason;
    void* handle = OpenLibrary(path, &reason);
    if (handle == nullptr) {
        *error = "cannot load plug-in " + path + ": " + reason;
        return false;
    }
    std::string missing;
    if (!ResolveAll(handle, plugin, &missing)) {
        CloseLibrary(handle);
        *plugin = OrvuPlugin{};
        *error = "plug-in " + path + " lacks the export " + missing;
        return false;
    }
    plugin->handle = handle;
    return true;
}

void UnloadPlugin(OrvuPlugin* plugin) {
    if (plugin->handle != nullptr) CloseLibrary(plugin->handle);
    *plugin = OrvuPlugin{};
}
