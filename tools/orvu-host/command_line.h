// The CLI11 calls the subcommands make to declare themselves, as plain
// functions. CLI11's header costs seconds of compile time, and more of
// clang-tidy's, in every source that includes it; through these only
// command_line.cpp, main.cpp and parse_errors.cpp include it. Each call is
// the CLI11 member of the same name with the same value types, so the
// help, the checks and the messages are CLI11's own.
#ifndef ORVU_HOST_COMMAND_LINE_H
#define ORVU_HOST_COMMAND_LINE_H

#include <functional>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

CLI::App* AddSubcommand(CLI::App& app, const std::string& name, const std::string& description);
// Runs when the subcommand was given, after the whole line is parsed.
void OnCommand(CLI::App* command, std::function<void()> run);

// Options and positionals ("DATASET"), by the type of their value.
CLI::Option* AddOption(CLI::App* command, const std::string& names, std::string& value,
                       const std::string& description);
CLI::Option* AddOption(CLI::App* command, const std::string& names, std::vector<std::string>& value,
                       const std::string& description);
CLI::Option* AddOption(CLI::App* command, const std::string& names, int& value,
                       const std::string& description);
CLI::Option* AddOption(CLI::App* command, const std::string& names, long& value,
                       const std::string& description);
CLI::Option* AddOption(CLI::App* command, const std::string& names, double& value,
                       const std::string& description);
CLI::Option* AddFlag(CLI::App* command, const std::string& names, bool& value,
                     const std::string& description);

// An accepted range (CLI::Range of the same type), each returning the option.
CLI::Option* CheckRange(CLI::Option* option, int low, int high);
CLI::Option* CheckRange(CLI::Option* option, long low, long high);
CLI::Option* CheckRange(CLI::Option* option, double low, double high);
// The default shown in the help is the value's initial one.
CLI::Option* ShowDefault(CLI::Option* option);
CLI::Option* Needs(CLI::Option* option, CLI::Option* other);
CLI::Option* Excludes(CLI::Option* option, CLI::Option* other);
CLI::Option* Required(CLI::Option* option);
// How often the option was given on the line.
size_t TimesGiven(const CLI::Option& option);

#endif
