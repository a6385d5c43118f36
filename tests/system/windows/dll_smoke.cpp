// Loads orvu.dll the way a host does (the plug-in loader: LoadLibraryW,
// GetProcAddress by the plain export names) and checks the instance
// exports. With a dataset argument it also extracts the model and prints
// its bits, so the Windows build can be compared with the native one.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "plugin_loader.h"
#include "smoke_support.h"

namespace {

int failures = 0;

template <typename Fn>
bool Resolve(HMODULE module, const char* name, Fn* slot, std::vector<std::string>& missing) {
    FARPROC address = GetProcAddress(module, name);
    if (address == nullptr) {
        missing.push_back(name);
        return false;
    }
    *slot = reinterpret_cast<Fn>(reinterpret_cast<void*>(address));
    return true;
}

bool ResolvePlatform(HMODULE module, SmokePlatform& p) {
    std::vector<std::string> missing;
    Resolve(module, "HostFree", &p.hostFree, missing);
    Resolve(module, "NameListFree", &p.nameListFree, missing);
    Resolve(module, "ReleaseGenericParams", &p.releaseGenericParams, missing);
    Resolve(module, "ErrorShow", &p.errorShow, missing);
    Resolve(module, "ErrorDispose", &p.errorDispose, missing);
    for (const std::string& name : missing) {
        std::fprintf(stderr, "dll_smoke: orvuplatform.dll does not export %s\n", name.c_str());
    }
    failures += static_cast<int>(missing.size());
    return missing.empty();
}

HMODULE LoadOrReport(const wchar_t* name, const char* printable) {
    HMODULE module = LoadLibraryW(name);
    if (module == nullptr) {
        std::fprintf(stderr, "dll_smoke: cannot load %s (error %lu)\n", printable,
                     static_cast<unsigned long>(GetLastError()));
        ++failures;
    }
    return module;
}

// orvu.dll through the plug-in loader, as a host loads it. A failure is
// printed with the loader's reason and counts once per export it lacks, or
// once when the library itself did not load (*missing then empty).
bool LoadModuleOrReport(OrvuPlugin* exports, std::vector<std::string>* missing) {
    std::string error;
    if (LoadPlugin("orvu.dll", exports, &error, missing)) return true;
    std::fprintf(stderr, "dll_smoke: %s\n", error.c_str());
    failures += missing->empty() ? 1 : static_cast<int>(missing->size());
    return false;
}

}  // namespace

bool SmokeExpect(bool condition, const std::string& what) {
    if (!condition) {
        std::fprintf(stderr, "dll_smoke: FAILED: %s\n", what.c_str());
        ++failures;
    }
    return condition;
}

int SmokeFailures() { return failures; }

std::string SmokeNarrow(const char16_t* text) {
    if (text == nullptr) return "(null)";
    std::string out;
    for (; *text != 0; ++text) {
        out.push_back(*text < 128 ? static_cast<char>(*text) : '?');
    }
    return out;
}

int wmain(int argc, wchar_t** argv) {
    // Plain "\n" line ends, so the dump compares byte for byte with the native one.
    _setmode(_fileno(stdout), _O_BINARY);
    HMODULE platformDll = LoadOrReport(L"orvuplatform.dll", "orvuplatform.dll");
    OrvuPlugin exports;
    std::vector<std::string> missing;
    const bool exportsOk = LoadModuleOrReport(&exports, &missing);
    const bool moduleLoaded = exportsOk || !missing.empty();
    if (platformDll == nullptr || !moduleLoaded) {
        UnloadPlugin(&exports);
        if (platformDll != nullptr) FreeLibrary(platformDll);
        return 1;
    }
    SmokePlatform platform;
    bool platformOk = ResolvePlatform(platformDll, platform);
    if (exportsOk && platformOk) {
        CheckInstanceExports(exports, platform);
        if (argc > 1 && !DumpModelBits(exports, platform, argv[1])) {
            SmokeExpect(false, "model extraction on the given dataset");
        }
    }
    UnloadPlugin(&exports);
    FreeLibrary(platformDll);
    std::fprintf(stderr, "dll_smoke: %s (%d failure(s))\n", SmokeFailures() == 0 ? "ok" : "FAILED",
                 SmokeFailures());
    return SmokeFailures() == 0 ? 0 : 1;
}
