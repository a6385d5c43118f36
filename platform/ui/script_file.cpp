// Scripts belong to the module that ships them, so they are looked up in
// that module's directory and never in the working directory.
#include "ui/script_file.h"

#include <cstdio>

#include "ui/ui_registry.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace {

bool IsPlainName(const std::u16string& name) {
    if (name.empty() || name == u"." || name == u"..") return false;
    for (char16_t c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || c == 0) return false;
    }
    return true;
}

bool ReadBounded(std::FILE* file, size_t maxBytes, std::string* bytes, std::string* reason) {
    bytes->clear();
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        if (bytes->size() + got > maxBytes) {
            *reason = "script larger than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
        bytes->append(chunk, got);
    }
    if (std::ferror(file)) {
        *reason = "cannot read the script";
        return false;
    }
    return true;
}

#if defined(_WIN32)
std::FILE* OpenBeside(const void* address, const std::u16string& name, std::string* path) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module)) {
        return nullptr;
    }
    wchar_t buffer[32768];
    DWORD n = GetModuleFileNameW(module, buffer, 32768);
    if (n == 0 || n >= 32768) return nullptr;
    std::wstring full(buffer, n);
    size_t slash = full.find_last_of(L"\\/");
    full = (slash == std::wstring::npos ? std::wstring() : full.substr(0, slash + 1));
    full.append(name.begin(), name.end());
    *path = UiUtf8FromWide(std::u16string(full.begin(), full.end()));
    return _wfopen(full.c_str(), L"rb");
}
#else
std::FILE* OpenBeside(const void* address, const std::u16string& name, std::string* path) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return nullptr;
    std::string full = info.dli_fname;
    if (full.empty() || full[0] != '/') {
        // The main program is named as it was started, which may be
        // relative to a directory the process has since left.
        char self[4096];
        ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
        if (n <= 0) return nullptr;
        full.assign(self, static_cast<size_t>(n));
    }
    size_t slash = full.find_last_of('/');
    full = (slash == std::string::npos ? std::string("./") : full.substr(0, slash + 1));
    full += UiUtf8FromWide(name);
    *path = full;
    return std::fopen(full.c_str(), "rb");
}
#endif

}  // namespace

bool ReadScriptBesideModule(const void* codeAddress, const std::u16string& fileName,
                            size_t maxBytes, std::string* bytes, std::string* displayPath,
                            std::string* reason) {
    *displayPath = UiUtf8FromWide(fileName);
    if (!IsPlainName(fileName)) {
        *reason = "script name must be a plain file name";
        return false;
    }
    std::FILE* file = OpenBeside(codeAddress, fileName, displayPath);
    if (file == nullptr) {
        *reason = "cannot open the script";
        return false;
    }
    bool ok = ReadBounded(file, maxBytes, bytes, reason);
    std::fclose(file);
    return ok;
}
