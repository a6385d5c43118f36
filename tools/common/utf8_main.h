// The command line as UTF-8 and standard output as plain bytes, on every
// system. On Windows main() is handed the arguments in the narrow code
// page, which cannot hold most non-ASCII names, and the C library turns
// "\n" into "\r\n" on output: the tools then read the wide command line
// instead and write exactly the bytes they would write elsewhere, so one
// dataset gives the same output on both systems.
#ifndef ORVU_TOOLS_COMMON_UTF8_MAIN_H
#define ORVU_TOOLS_COMMON_UTF8_MAIN_H

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

class Utf8Arguments {
public:
    // Replaces argc and argv for the lifetime of this object; leaves them
    // as they were if the wide command line cannot be had.
    Utf8Arguments(int& argc, char**& argv) {
        _setmode(_fileno(stdout), _O_BINARY);
        _setmode(_fileno(stderr), _O_BINARY);
        int count = 0;
        LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
        if (wide == nullptr) return;
        for (int i = 0; i < count; ++i) storage_.push_back(Narrow(wide[i]));
        LocalFree(wide);
        for (std::string& text : storage_) pointers_.push_back(&text[0]);
        pointers_.push_back(nullptr);
        argc = count;
        argv = pointers_.data();
    }
    Utf8Arguments(const Utf8Arguments&) = delete;
    Utf8Arguments& operator=(const Utf8Arguments&) = delete;

private:
    static std::string Narrow(const wchar_t* text) {
        int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
        if (n <= 1) return std::string();
        std::string out(static_cast<size_t>(n), '\0');
        WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], n, nullptr, nullptr);
        out.resize(static_cast<size_t>(n - 1));
        return out;
    }
    std::vector<std::string> storage_;
    std::vector<char*> pointers_;
};
#else
class Utf8Arguments {
public:
    Utf8Arguments(int& /*argc*/, char**& /*argv*/) {}
};
#endif

#endif
