// orvu-host view: the metadata window.
#include <CLI/CLI.hpp>

#include <iostream>

#include "commands.h"

void AddViewCommand(CLI::App& app, HostOptions& options) {
    auto* command = app.add_subcommand("view", "Open the metadata window");
    command->callback([&options]() {
        std::cerr << "orvu-host: view: not available in this build\n";
        options.exitCode = 1;
    });
}
