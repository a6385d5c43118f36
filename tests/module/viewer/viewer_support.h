// Shared helpers of the viewer tests.
#ifndef ORVU_TESTS_VIEWER_SUPPORT_H
#define ORVU_TESTS_VIEWER_SUPPORT_H

#include <cstdint>
#include <cstring>
#include <string>

#include "host/host_core.h"
#include "support/bits.h"

inline std::string Narrow(const char16_t* text) {
    std::string out;
    for (; text != nullptr && *text != 0; ++text) out.push_back(static_cast<char>(*text));
    return out;
}

inline std::string Chain(const HostError* report) {
    std::string out;
    for (; report != nullptr; report = report->cause) {
        if (!out.empty()) out += " <- ";
        out += Narrow(report->operation) + " " + std::to_string(report->location) + ": " +
               Narrow(report->message);
    }
    return out;
}

#endif
