// The bridge commands, registered together.
#include "commands.h"

void AddIsdCommand(CLI::App& app, HostOptions& options);
void AddRpcCommand(CLI::App& app, HostOptions& options);

void AddBridgeCommands(CLI::App& app, HostOptions& options) {
    AddIsdCommand(app, options);
    AddRpcCommand(app, options);
}
