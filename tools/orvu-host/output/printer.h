// How every command speaks, in one place:
//  - its answer on standard output: one JSON document under --json, else
//    "path: value" lines (PrintAnswer) or the command's own text;
//  - what it wrote to files: "wrote FILE" lines, silenced by -q, or the
//    JSON answer's "wrote" member (PrintWritten);
//  - its problems on stderr, through diagnostics.h (FailCommand,
//    ReportDiagnostic) or, for a remark that is no failure, Warn.
// Every text that may come from a dataset or a path is made safe for a
// terminal here (terminal_text.h); JSON carries the exact text.
// The -o option of the commands that write a file means the same in all of
// them: -o FILE, -o - for standard output, and -o '' refused.
#ifndef ORVU_HOST_OUTPUT_PRINTER_H
#define ORVU_HOST_OUTPUT_PRINTER_H

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

// The tree as JSON under --json, else as flat lines.
void PrintAnswer(const HostOptions& options, const nlohmann::ordered_json& tree);

// Files written (standard output, "-", is never named). Under --json the
// answer is {"wrote": FILE or [FILES], ...extra}; else one "wrote FILE" line
// each unless -q.
void PrintWritten(const HostOptions& options, const std::vector<std::string>& paths,
                  const nlohmann::ordered_json& extra = nlohmann::ordered_json::object());

// "orvu-host: TEXT" on stderr, the text made safe for a terminal.
void Warn(const std::string& text);

// Adds -o,--output (and any further names, e.g. "--html") to a command.
CLI::Option* AddOutputOption(CLI::App* command, std::string* path, const std::string& help,
                             const std::string& aliases = "");

// False, reported with exit 2, when -o was given an empty name.
bool OutputNamed(HostOptions& options, const CLI::Option* option, const std::string& path);

#endif
