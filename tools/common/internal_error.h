// The last net of both tools: an exception that reached main() (memory ran
// out, or a plug-in let one through its C interface) is told in one line on
// stderr and ends the program with its own status, instead of the runtime's
// abort, which scripts cannot tell from a crash.
#ifndef ORVU_TOOLS_COMMON_INTERNAL_ERROR_H
#define ORVU_TOOLS_COMMON_INTERNAL_ERROR_H

#include <cstdio>
#include <exception>

// The exit status of an internal error; 0, 1 and 2 are the tools' answers.
constexpr int kExitInternalError = 3;

// Writes "TOOL: internal error: WHAT" as one line: a control character in
// WHAT (an exception's text may hold anything) is shown as a blank.
inline int ReportInternalError(const char* tool, const char* what) noexcept {
    std::fprintf(stderr, "%s: internal error: ", tool);
    for (const char* c = what; c != nullptr && *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        std::fputc(byte < 0x20 || byte == 0x7f ? ' ' : byte, stderr);
    }
    std::fputc('\n', stderr);
    std::fflush(stderr);
    return kExitInternalError;
}

// Runs body(); any exception that leaves it is reported as above.
template <typename Body>
int RunGuarded(const char* tool, Body body) noexcept {
    try {
        return body();
    } catch (const std::exception& e) {
        return ReportInternalError(tool, e.what());
    } catch (...) {
        return ReportInternalError(tool, "an exception of unknown type");
    }
}

#endif
