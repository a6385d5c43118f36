// Chained error reports: each link owns copies of its texts and its cause.
#include <cstdio>
#include <string>

#include "core/native_file.h"
#include "core/terminal_text.h"
#include "host/host_core.h"

extern "C" HostError* ErrorNew(const char16_t* operation, int32_t location, int32_t severity,
                               HostError* cause, const char16_t* message) {
    auto* report = static_cast<HostError*>(HostAlloc(1, sizeof(HostError)));
    char16_t* operationCopy = WideDup(operation != nullptr ? operation : u"");
    char16_t* messageCopy = WideDup(message != nullptr ? message : u"");
    if (report == nullptr || operationCopy == nullptr || messageCopy == nullptr) {
        HostFree(report);
        HostFree(operationCopy);
        HostFree(messageCopy);
        // The chain below is kept rather than lost: the caller stores the
        // result where it would have stored the new link.
        return cause;
    }
    report->operation = operationCopy;
    report->location = location;
    report->severity = severity;
    report->cause = cause;
    report->message = messageCopy;
    return report;
}

namespace {

// One link, one line: line breaks inside a text are shown as spaces, and
// other controls escaped, as a message may quote a dataset's bytes.
std::string Narrow(const char16_t* text) {
    std::string out;
    if (text == nullptr || !WideToUtf8(text, &out)) return "?";
    for (char& c : out) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return TerminalSafe(out);
}

}  // namespace

extern "C" void ErrorShow(const HostError* report) {
    try {
        for (const HostError* link = report; link != nullptr; link = link->cause) {
            std::fprintf(stderr, "%s (%d, severity %d): %s\n", Narrow(link->operation).c_str(),
                         static_cast<int>(link->location), static_cast<int>(link->severity),
                         Narrow(link->message).c_str());
        }
        std::fflush(stderr);
    } catch (...) {
        // Showing a report is best effort; it never takes the caller down.
    }
}

extern "C" void ErrorDispose(HostError** holder) {
    if (holder == nullptr) return;
    HostError* link = *holder;
    *holder = nullptr;
    while (link != nullptr) {
        HostError* cause = link->cause;
        HostFree(link->operation);
        HostFree(link->message);
        HostFree(link);
        link = cause;
    }
}
