// The few POSIX dynamic-loading calls the tests use, on Windows: the tests
// load the module at run time as a host does, and on Windows a host does
// that with LoadLibraryW. Paths are UTF-8, as everywhere in the tests.
#ifndef ORVU_TESTS_WINDOWS_COMPAT_DLFCN_H
#define ORVU_TESTS_WINDOWS_COMPAT_DLFCN_H

#include <windows.h>

#include <string>

#define RTLD_NOW 2
#define RTLD_LOCAL 0

inline void* dlopen(const char* path, int) {
    if (path == nullptr) return nullptr;
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
    if (n <= 0) return nullptr;
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, &wide[0], n);
    return reinterpret_cast<void*>(LoadLibraryW(wide.c_str()));
}

inline void* dlsym(void* handle, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

inline int dlclose(void* handle) { return FreeLibrary(static_cast<HMODULE>(handle)) ? 0 : -1; }

inline const char* dlerror() { return "LoadLibraryW failed"; }

#endif
