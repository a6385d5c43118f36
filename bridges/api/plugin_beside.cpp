#include "bridges/api/plugin_beside.h"

#include <map>
#include <memory>
#include <mutex>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

std::mutex& LoadedLock() {
    static std::mutex lock;
    return lock;
}

// This library's own folder, with its separator; empty when unknown.
std::string OwnFolder() {
#if defined(_WIN32)
    HMODULE self = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&OwnFolder), &self))
        return std::string();
    wchar_t wide[4096];
    const DWORD n = GetModuleFileNameW(self, wide, 4096);
    if (n == 0 || n >= 4096) return std::string();
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
    std::string path(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size <= 0 || WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(n), &path[0], size, nullptr,
                                         nullptr) != size)
        return std::string();
    const size_t cut = path.find_last_of("\\/");
#else
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&OwnFolder), &info) == 0 || info.dli_fname == nullptr)
        return std::string();
    const std::string path = info.dli_fname;
    const size_t cut = path.rfind('/');
#endif
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

}  // namespace

const OrvuPlugin* PluginAt(const char* path, std::string* reason) {
    const std::string wanted = path != nullptr ? std::string(path) : OwnFolder() + ORVU_PLUGIN_FILE_NAME;
    std::lock_guard<std::mutex> hold(LoadedLock());
    static std::map<std::string, std::unique_ptr<OrvuPlugin>> loaded;
    auto found = loaded.find(wanted);
    if (found != loaded.end()) return found->second.get();
    auto plugin = std::make_unique<OrvuPlugin>();
    if (!LoadPlugin(wanted, plugin.get(), reason)) return nullptr;
    return loaded.emplace(wanted, std::move(plugin)).first->second.get();
}
