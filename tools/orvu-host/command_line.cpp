// The subcommands' declarations, through CLI11 (command_line.h).
#include "command_line.h"

#include <CLI/CLI.hpp>

#include <utility>

CLI::App* AddSubcommand(CLI::App& app, const std::string& name, const std::string& description) {
    return app.add_subcommand(name, description);
}

void OnCommand(CLI::App* command, std::function<void()> run) { command->callback(std::move(run)); }

CLI::Option* AddOption(CLI::App* command, const std::string& names, std::string& value,
                       const std::string& description) {
    return command->add_option(names, value, description);
}

CLI::Option* AddOption(CLI::App* command, const std::string& names, std::vector<std::string>& value,
                       const std::string& description) {
    return command->add_option(names, value, description);
}

CLI::Option* AddOption(CLI::App* command, const std::string& names, int& value,
                       const std::string& description) {
    return command->add_option(names, value, description);
}

CLI::Option* AddOption(CLI::App* command, const std::string& names, long& value,
                       const std::string& description) {
    return command->add_option(names, value, description);
}

CLI::Option* AddOption(CLI::App* command, const std::string& names, double& value,
                       const std::string& description) {
    return command->add_option(names, value, description);
}

CLI::Option* AddFlag(CLI::App* command, const std::string& names, bool& value,
                     const std::string& description) {
    return command->add_flag(names, value, description);
}

CLI::Option* CheckRange(CLI::Option* option, int low, int high) { return option->check(CLI::Range(low, high)); }

CLI::Option* CheckRange(CLI::Option* option, long low, long high) { return option->check(CLI::Range(low, high)); }

CLI::Option* CheckRange(CLI::Option* option, double low, double high) {
    return option->check(CLI::Range(low, high));
}

CLI::Option* ShowDefault(CLI::Option* option) { return option->capture_default_str(); }

CLI::Option* Needs(CLI::Option* option, CLI::Option* other) { return option->needs(other); }

CLI::Option* Excludes(CLI::Option* option, CLI::Option* other) { return option->excludes(other); }

CLI::Option* Required(CLI::Option* option) { return option->required(); }

size_t TimesGiven(const CLI::Option& option) { return option.count(); }
