// Run-time loading of the plug-in by path, as a host application does.
#include "plugin_loader.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

#if defined(_WIN32)
// The loader sits below the host platform (the DLL check program has
// nothing but the system beside it), so the system converts the path; it
// refuses what is not UTF-8 as the platform's codec does.
bool WidePath(const std::string& path, std::wstring* wide) {
    wide->clear();
    if (path.empty()) return true;
    const int size = static_cast<int>(path.size());
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, nullptr, 0);
    if (n <= 0) return false;
    wide->assign(static_cast<size_t>(n), L'\0');
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, &(*wide)[0], n) == n;
}

void* OpenLibrary(const std::string& path, std::string* reason) {
    std::wstring wide;
    if (!WidePath(path, &wide)) {
        *reason = "path is not valid UTF-8";
        return nullptr;
    }
    HMODULE module = LoadLibraryW(wide.c_str());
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
void Resolve(void* handle, const char* name, F* slot, std::vector<std::string>* missing) {
    void* symbol = FindSymbol(handle, name);
    if (symbol == nullptr) {
        missing->push_back(name);
        return;
    }
    *slot = reinterpret_cast<F>(symbol);
}

std::vector<std::string> ResolveAll(void* handle, OrvuPlugin* plugin) {
    std::vector<std::string> missing;
#define ORVU_PLUGIN_RESOLVE(name, member) Resolve(handle, #name, &plugin->member, &missing);
    ORVU_PLUGIN_EXPORTS(ORVU_PLUGIN_RESOLVE)
#undef ORVU_PLUGIN_RESOLVE
    return missing;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace

bool LoadPlugin(const std::string& path, OrvuPlugin* plugin, std::string* error,
                std::vector<std::string>* missing) {
    *plugin = OrvuPlugin{};
    if (missing != nullptr) missing->clear();
    std::string reason;
    // A NUL would end the path early and load another file than named.
    void* handle = path.find('\0') == std::string::npos ? OpenLibrary(path, &reason) : nullptr;
    if (handle == nullptr) {
        if (reason.empty()) reason = "path holds a NUL byte";
        *error = "cannot load plug-in " + path.substr(0, path.find('\0')) + ": " + reason;
        return false;
    }
    const std::vector<std::string> lacking = ResolveAll(handle, plugin);
    if (!lacking.empty()) {
        CloseLibrary(handle);
        *plugin = OrvuPlugin{};
        *error = "plug-in " + path + " lacks the export " + Joined(lacking);
        if (missing != nullptr) *missing = lacking;
        return false;
    }
    plugin->handle = handle;
    return true;
}

void UnloadPlugin(OrvuPlugin* plugin) {
    if (plugin->handle != nullptr) CloseLibrary(plugin->handle);
    *plugin = OrvuPlugin{};
}
