// The bridge commands, registered together, and how they refuse a dataset.
#include "bridges/output.h"
#include "commands.h"
#include "diagnostics.h"
#include "plugin_scope.h"

void AddIsdCommand(CLI::App& app, HostOptions& options);
void AddRpcCommand(CLI::App& app, HostOptions& options);

void AddBridgeCommands(CLI::App& app, HostOptions& options) {
    AddIsdCommand(app, options);
    AddRpcCommand(app, options);
}

// Through the diagnostics, so a path that is not UTF-8 is shown escaped
// and --json gets its error object.
void RefuseBridge(HostOptions& options, const std::string& what, const std::string& reason) {
    ReportDiagnostic(options, Diagnostic{{}, what + ": " + reason, ""}, kExitNegative);
}
