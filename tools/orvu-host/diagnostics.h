// One shape for every problem the host tells the user about: the plug-in's
// report chain first, then the reason in plain words (what the reader
// found, or what is wrong with the path), then one line saying what to do.
// Under --json the same problem is also printed on stdout as an error
// object, so a script never reads an empty answer as success.
#ifndef ORVU_HOST_DIAGNOSTICS_H
#define ORVU_HOST_DIAGNOSTICS_H

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "host/host_core.h"

struct HostOptions;

struct Diagnostic {
    std::vector<std::string> chain;  // the plug-in's report, one link each
    std::string message;             // the reason, one line
    std::string hint;                // what to do, one line; may be empty
};

// The report's links as "operation (location, severity s): message", in
// chain order; disposes of the chain.
std::vector<std::string> TakeChain(HostError** report);

// {"error": {"message", "chain", "hint"}}.
nlohmann::ordered_json DiagnosticJson(const Diagnostic& diagnostic);

// Prints the diagnostic on stderr (and as JSON on stdout under --json) and
// sets the exit status.
void ReportDiagnostic(HostOptions& options, const Diagnostic& diagnostic, int exitCode);

// Only the stderr lines, for commands whose stdout carries an answer too.
void ShowDiagnostic(const Diagnostic& diagnostic);

#endif
