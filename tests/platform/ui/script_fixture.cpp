#include "ui/script_fixture.h"

#ifdef _WIN32
#include <windows.h>

#include <filesystem>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <fstream>

#ifdef _WIN32
std::string ProgramDirectory() {
    wchar_t buffer[32768];
    DWORD n = GetModuleFileNameW(nullptr, buffer, 32768);
    std::string path = n > 0 && n < 32768 ? std::filesystem::path(std::wstring(buffer, n)).u8string()
                                          : std::string();
    return path.substr(0, path.find_last_of("\\/") + 1);
}
#else
std::string ProgramDirectory() {
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::string path(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    return path.substr(0, path.find_last_of('/') + 1);
}
#endif

void WriteScriptBesideProgram(const std::string& name, const std::string& text) {
    // Test cases run in parallel processes: a reader must never see a
    // half-written script, so write aside and rename into place.
    const std::string path = ProgramDirectory() + name;
    const std::string aside = path + ".tmp" + std::to_string(getpid());
    std::ofstream(aside, std::ios::binary) << text;
    std::rename(aside.c_str(), path.c_str());
}

std::string Utf8(const char16_t* text) {
    std::string out;
    for (; text != nullptr && *text != 0; ++text) out.push_back(static_cast<char>(*text));
    return out;
}

std::string ChainText(const HostError* report) {
    std::string out;
    for (; report != nullptr; report = report->cause) {
        if (!out.empty()) out += " <- ";
        out += Utf8(report->operation) + " " + std::to_string(report->location) + ": " +
               Utf8(report->message);
    }
    return out;
}

const char kSampleScript[] =
    "frame main \"Sample\" onclose shut {\n"
    "  text name \"Name\"\n"
    "  number value \"Value\"\n"
    "  group g \"Group\" {\n"
    "    table cells \"Cells\"\n"
    "  }\n"
    "  button close \"Close\" command shut\n"
    "}\n";
