// orvu-host: drives the plug-in from the command line as a host would.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "commands.h"
#include "diagnostics.h"
#include "internal_error.h"
#include "parse_errors.h"
#include "plugin_path.h"
#include "plugin_scope.h"
#include "utf8_main.h"

void FailCommand(HostOptions& options, const std::string& reason) {
    ReportDiagnostic(options, Diagnostic{{}, reason, ""}, kExitFailure);
}

bool LoadPluginOrReport(HostOptions& options, OrvuPlugin* plugin) {
    std::string error;
    if (options.pluginPath.empty()) options.pluginPath = DefaultPluginPath();
    if (LoadPlugin(options.pluginPath, plugin, &error)) return true;
    FailCommand(options, error);
    return false;
}

namespace {

// The application with the global options and every subcommand.
std::unique_ptr<CLI::App> MakeApp(HostOptions& options) {
    auto app = std::make_unique<CLI::App>("Command-line host of the orvu ALOS sensor-model plug-in");
    // CLI11 reads "/name" as an option on Windows; here it is a path (the
    // root of the current drive), and options are spelt "--name" everywhere.
    // Set before the subcommands are added, which copy it.
    app->allow_windows_style_options(false);
    app->set_version_flag("--version", std::string("orvu-host ") + ORVU_VERSION + " (" +
                                           ORVU_BUILD_TYPE + " build)");
    // Global options stand before or after the subcommand, as users type them.
    app->fallthrough();
    app->add_option("--plugin", options.pluginPath, "Path of the plug-in library")
        ->default_str(std::string(ORVU_PLUGIN_FILE_NAME) + " beside orvu-host, else in " +
                      ORVU_PLUGIN_RELATIVE_DIR);
    app->add_flag("--json", options.json, "Machine-readable output (doubles exact)");
    app->add_flag("-q,--quiet", options.quiet, "No progress and no 'wrote FILE' lines");
    app->footer(
        "Without DATASET the bundled sample is used.\n"
        "Exit status: 0 success; 1 a dataset that is invalid, unreadable or read in part;\n"
        "2 a bad argument, the plug-in or an output file could not be used;\n"
        "3 an internal error (memory ran out, or the plug-in threw an exception).");
    app->require_subcommand(1);
    AddTitlesCommands(*app, options);
    AddDatasetCommands(*app, options);
    AddModelCommand(*app, options);
    AddViewCommand(*app, options);
    AddProjectCommand(*app, options);
    AddReportCommand(*app, options);
    AddBridgeCommands(*app, options);
    return app;
}

// Parses and runs the line; -1 when a command ran, else the exit status of
// a refused line.
int ParseAndRun(int argc, char** argv, const std::vector<std::string>& args, HostOptions& options) {
    const std::unique_ptr<CLI::App> app = MakeApp(options);
    try {
        app->parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --json may stand after the word that failed, so look for it here.
        const bool json = std::find(args.begin(), args.end(), "--json") != args.end();
        return HandleParseError(*app, e, args, json);
    }
    return -1;
}

int RunHost(int argc, char** argv) {
    Utf8Arguments utf8(argc, argv);
    HostOptions options;
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    const int refused = ParseAndRun(argc, argv, args, options);
    if (refused >= 0) return refused;
    // Output that did not reach its place (a full disk, say) is a failure,
    // never a success.
    std::cout.flush();
    const bool stdioFailed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    if (!std::cout || stdioFailed) {
        std::cerr << "orvu-host: cannot write to standard output\n";
        return kExitFailure;
    }
    return options.exitCode;
}

}  // namespace

// The commands run inside app.parse(); whatever they throw ends here.
int main(int argc, char** argv) {
    return RunGuarded("orvu-host", [&] { return RunHost(argc, argv); });
}
