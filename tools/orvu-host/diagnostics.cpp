#include "diagnostics.h"

#include <iostream>

#include "commands.h"
#include "text_output.h"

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

nlohmann::ordered_json DiagnosticJson(const Diagnostic& diagnostic) {
    nlohmann::ordered_json error{{"message", diagnostic.message},
                                 {"chain", diagnostic.chain}};
    error["hint"] = diagnostic.hint.empty() ? nlohmann::ordered_json(nullptr)
                                            : nlohmann::ordered_json(diagnostic.hint);
    return nlohmann::ordered_json{{"error", error}};
}

void ShowDiagnostic(const Diagnostic& diagnostic) {
    for (const std::string& link : diagnostic.chain) std::cerr << link << '\n';
    if (!diagnostic.message.empty()) std::cerr << "orvu-host: " << diagnostic.message << '\n';
    if (!diagnostic.hint.empty()) std::cerr << "orvu-host: " << diagnostic.hint << '\n';
    std::cerr.flush();
}

void ReportDiagnostic(HostOptions& options, const Diagnostic& diagnostic, int exitCode) {
    ShowDiagnostic(diagnostic);
    if (options.json) PrintJson(std::cout, DiagnosticJson(diagnostic));
    options.exitCode = exitCode;
}
