#include "output/printer.h"

#include <iostream>

#include "command_line.h"
#include "core/terminal_text.h"
#include "diagnostics.h"
#include "output/text.h"
#include "plugin_scope.h"

void PrintAnswer(const HostOptions& options, const nlohmann::ordered_json& tree) {
    PrintTree(std::cout, tree, options.json);
}

void PrintWritten(const HostOptions& options, const std::vector<std::string>& paths,
                  const nlohmann::ordered_json& extra) {
    std::vector<std::string> files;
    for (const std::string& path : paths) {
        if (path != "-") files.push_back(path);
    }
    if (files.empty()) return;  // the answer itself went to standard output
    if (options.json) {
        nlohmann::ordered_json answer;
        if (files.size() == 1) {
            answer["wrote"] = Utf8Replaced(files[0]);
        } else {
            answer["wrote"] = nlohmann::ordered_json::array();
            for (const std::string& file : files) answer["wrote"].push_back(Utf8Replaced(file));
        }
        answer.update(extra);
        PrintJson(std::cout, answer);
        return;
    }
    if (options.quiet) return;
    for (const std::string& file : files) std::cout << "wrote " << TerminalSafe(file) << '\n';
}

void Warn(const std::string& text) { std::cerr << "orvu-host: " << TerminalSafe(text) << '\n'; }

CLI::Option* AddOutputOption(CLI::App* command, std::string* path, const std::string& help,
                             const std::string& aliases) {
    return AddOption(command, "-o,--output" + (aliases.empty() ? "" : "," + aliases), *path,
                     help + " (- for standard output)");
}

bool OutputNamed(HostOptions& options, const CLI::Option* option, const std::string& path) {
    if (option == nullptr || TimesGiven(*option) == 0 || !path.empty()) return true;
    ReportDiagnostic(options, Diagnostic{{}, "-o needs a file name", "use -o - for standard output"},
                     kExitFailure);
    return false;
}
