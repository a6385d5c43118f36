// Subcommands of orvu-host. Each file registers one subcommand on the
// CLI11 application; the callback runs with the loaded plug-in.
#ifndef ORVU_HOST_COMMANDS_H
#define ORVU_HOST_COMMANDS_H

#include <string>

#include "plugin_loader.h"

namespace CLI {
class App;
}

struct HostOptions {
    std::string pluginPath;   // --plugin, or DefaultPluginPath()
    bool json = false;        // --json
    bool quiet = false;       // -q, --quiet
    int exitCode = 0;         // set by the command that ran
};

// The bundled sample dataset's volume file, used when no dataset is named.
std::string SampleDatasetPath();

// Loads the plug-in named by the options; on failure prints the reason on
// stderr, sets exitCode and returns false.
bool LoadPluginOrReport(HostOptions& options, OrvuPlugin* plugin);

void AddTitlesCommands(CLI::App& app, HostOptions& options);     // titles, instance
void AddDatasetCommands(CLI::App& app, HostOptions& options);    // check, support, metadata, explain
void AddModelCommand(CLI::App& app, HostOptions& options);       // model
void AddViewCommand(CLI::App& app, HostOptions& options);        // view
void AddProjectCommand(CLI::App& app, HostOptions& options);     // project
void AddReportCommand(CLI::App& app, HostOptions& options);      // report
void AddBridgeCommands(CLI::App& app, HostOptions& options);     // isd, rpc

#endif
