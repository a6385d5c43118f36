#include "diagnostics.h"

#include <iostream>
#include <nlohmann/json.hpp>

#include "commands.h"
#include "core/terminal_text.h"
#include "output/text.h"

std::vector<std::string> TakeChain(HostError** report) {
    std::vector<std::string> lines;
    if (report == nullptr) return lines;
    // A chain is a short list; the bound only keeps a looped one finite.
    constexpr size_t kMostLinks = 64;
    for (const HostError* link = *report; link != nullptr && lines.size() < kMostLinks;
         link = link->cause) {
        lines.push_back(Utf8(link->operation) + " (" + std::to_string(link->location) +
                        ", severity " + std::to_string(link->severity) +
                        "): " + Utf8(link->message));
    }
    ErrorDispose(report);
    return lines;
}

// JSON holds Unicode text only: a reason quoting a path that is not UTF-8
// gets U+FFFD for each stray byte rather than no error object at all.
nlohmann::ordered_json DiagnosticJson(const Diagnostic& diagnostic) {
    std::vector<std::string> chain;
    for (const std::string& link : diagnostic.chain) chain.push_back(Utf8Replaced(link));
    nlohmann::ordered_json error{{"message", Utf8Replaced(diagnostic.message)}, {"chain", chain}};
    error["hint"] = diagnostic.hint.empty() ? nlohmann::ordered_json(nullptr)
                                            : nlohmann::ordered_json(Utf8Replaced(diagnostic.hint));
    return nlohmann::ordered_json{{"error", error}};
}

// A reason may quote a path or dataset text: shown with controls escaped.
void ShowDiagnostic(const Diagnostic& diagnostic) {
    for (const std::string& link : diagnostic.chain) std::cerr << TerminalSafe(link) << '\n';
    if (!diagnostic.message.empty()) {
        std::cerr << "orvu-host: " << TerminalSafe(diagnostic.message) << '\n';
    }
    if (!diagnostic.hint.empty()) std::cerr << "orvu-host: " << TerminalSafe(diagnostic.hint) << '\n';
    std::cerr.flush();
}

void ReportDiagnostic(HostOptions& options, const Diagnostic& diagnostic, int exitCode) {
    ShowDiagnostic(diagnostic);
    if (options.json) PrintJson(std::cout, DiagnosticJson(diagnostic));
    options.exitCode = exitCode;
}
