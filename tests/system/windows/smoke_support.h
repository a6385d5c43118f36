// Shared pieces of the Windows check program: the loaded DLLs, the resolved
// exports and a failure counter. Plain C++ and Win32 only, so the program
// runs under wine with nothing but the two DLLs beside it.
#ifndef ORVU_TESTS_WINDOWS_SMOKE_SUPPORT_H
#define ORVU_TESTS_WINDOWS_SMOKE_SUPPORT_H

#include <windows.h>

#include <string>

#include "host/host_core.h"
#include "orvu/orvu.h"
#include "plugin_exports.h"

// What the host platform DLL lends the checks: its heap and release calls.
struct SmokePlatform {
    void (*hostFree)(void*) = nullptr;
    void (*nameListFree)(NameList*, HostError**) = nullptr;
    void (*releaseGenericParams)(GenericPushbroomParams*) = nullptr;
    void (*errorShow)(const HostError*) = nullptr;
    void (*errorDispose)(HostError**) = nullptr;
};

// Counts and prints a failed expectation; returns the condition.
bool SmokeExpect(bool condition, const std::string& what);
int SmokeFailures();

// ASCII rendering of wide text for messages ("(null)" for null).
std::string SmokeNarrow(const char16_t* text);

// Runs the checks on the three instance exports.
void CheckInstanceExports(const OrvuPlugin& exports, const SmokePlatform& platform);

// Extracts the dataset whose volume file is volumePath and prints the
// model record on stdout, every double as its 64-bit pattern.
bool DumpModelBits(const OrvuPlugin& exports, const SmokePlatform& platform,
                   const std::wstring& volumePath);

#endif
