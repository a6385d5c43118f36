// orvu-host: drives the plug-in from the command line as a host would.
#include <CLI/CLI.hpp>

#include <iostream>

#include "commands.h"
#include "plugin_scope.h"
#include "core/terminal_text.h"

void FailCommand(HostOptions& options, const std::string& reason) {
    // A reason may quote a path or dataset text: shown with controls escaped.
    std::cerr << "orvu-host: " << TerminalSafe(reason) << '\n';
    options.exitCode = kExitFailure;
}

bool LoadPluginOrReport(HostOptions& options, OrvuPlugin* plugin) {
    std::string error;
    if (options.pluginPath.empty()) options.pluginPath = DefaultPluginPath();
    if (LoadPlugin(options.pluginPath, plugin, &error)) return true;
    FailCommand(options, error);
    return false;
}

int main(int argc, char** argv) {
    CLI::App app{"Command-line host of the orvu ALOS sensor-model plug-in"};
    app.set_version_flag("--version", std::string("orvu-host ") + ORVU_VERSION);
    HostOptions options;
    app.add_option("--plugin", options.pluginPath, "Path of the plug-in library")
        ->default_str("beside orvu-host, else ../lib");
    app.add_flag("--json", options.json, "Machine-readable output (doubles exact)");
    app.footer(
        "Without DATASET the bundled sample is used.\n"
        "Exit status: 0 success; 1 invalid dataset, no support files, or a report;\n"
        "2 the plug-in, a dataset or an argument could not be used.");
    app.require_subcommand(1);
    AddTitlesCommands(app, options);
    AddDatasetCommands(app, options);
    AddModelCommand(app, options);
    AddViewCommand(app, options);
    AddProjectCommand(app, options);
    AddReportCommand(app, options);
    AddBridgeCommands(app, options);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    return options.exitCode;
}
