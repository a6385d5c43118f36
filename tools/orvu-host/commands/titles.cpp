// orvu-host titles / instance: the plug-in's sensor instances.
#include <iostream>
#include <nlohmann/json.hpp>

#include "command_line.h"
#include "commands.h"
#include "core/terminal_text.h"
#include "host/host_core.h"
#include "plugin_scope.h"
#include "output/text.h"

namespace {

// The plug-in hands over an array of strings, and this function frees both the strings and the
// array. The titles are gathered as UTF-8 first, so both output forms work from the same list.
void RunTitles(HostOptions& options) {
    PluginScope scope(options);
    if (!scope.loaded()) return;
    uint32_t count = 0;
    char16_t** titles = nullptr;
    scope.plugin().instanceTitleListGet(&count, &titles);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // A null array gives an empty list, whatever the count says.
    for (uint32_t i = 0; titles != nullptr && i < count; ++i) {
        list.push_back(Utf8(titles[i]));
        // Only after the line above has made its UTF-8 copy.
        HostFree(titles[i]);
    }
    HostFree(titles);
    if (options.json) {
        PrintJson(std::cout, nlohmann::ordered_json{{"titles", list}});
    } else {
        // Terminal escaping is for the plain text only; the JSON form carries the title unescaped
        // by TerminalSafe.
        for (const auto& title : list) std::cout << TerminalSafe(title.get<std::string>()) << '\n';
    }
    options.exitCode = kExitOk;
}

void RunInstance(HostOptions& options) {
    PluginScope scope(options);
    if (!scope.loaded()) return;
    char16_t* title = nullptr;
    scope.plugin().queryDLLInstance(&title);
    // Copied before the plug-in's string is freed, as both output forms need the text afterwards.
    const std::string text = Utf8(title);
    HostFree(title);
    if (options.json) {
        PrintJson(std::cout, nlohmann::ordered_json{{"instance", text}});
    } else {
        std::cout << TerminalSafe(text) << '\n';
    }
    options.exitCode = kExitOk;
}

}  // namespace

void AddTitlesCommands(CLI::App& app, HostOptions& options) {
    OnCommand(AddSubcommand(app, "titles", "List the plug-in's instance titles"),
              [&options]() { RunTitles(options); });
    OnCommand(AddSubcommand(app, "instance", "Show the current instance title"),
              [&options]() { RunInstance(options); });
}
