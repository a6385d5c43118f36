// orvu-host view: the metadata window of one dataset, on the terminal, as
// an HTML page (--html FILE), printed once when there is no terminal, or
// not at all (--no-ui: the host offers no user interface).
#include <CLI/CLI.hpp>
#include <unistd.h>

#include <iostream>
#include <memory>

#include "commands.h"
#include "dataset_session.h"
#include "diagnostics.h"
#include "plugin_scope.h"
#include "text_output.h"
#include "ui/ui_host.h"

namespace {

struct ViewOptions {
    std::string dataset;
    std::string htmlPath;
    bool noUi = false;
};

UiHostMode ChooseMode(const ViewOptions& view, bool json) {
    if (view.noUi) return UiHostMode::None;
    if (!view.htmlPath.empty()) return UiHostMode::Html;
    if (json) return UiHostMode::Print;  // a script reads it: never interactive
    return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) ? UiHostMode::Terminal : UiHostMode::Print;
}

// Fires every open window's close command, so the module releases its
// records while it is still loaded, then forgets what is left.
void CloseAllWindows() {
    while (UiHostShownFrameCount() > 0) UiHostFireClose(UiHostShownFrame(0));
    UiHostReset();
}

// Under --json the view is an answer like any other: the windows' titles
// and text, the page written, or that no window was shown.
bool RenderJson(UiHostMode mode, const ViewOptions& view, HostOptions& options) {
    using json = nlohmann::ordered_json;
    std::string reason;
    if (mode == UiHostMode::None) {
        PrintJson(std::cout, json{{"shown", false}, {"reason", "no user interface"}});
        return true;
    }
    if (mode == UiHostMode::Html) {
        if (!UiHostWriteHtml(view.htmlPath, &reason)) {
            FailCommand(options, reason);
            return false;
        }
        PrintJson(std::cout, json{{"shown", true}, {"wrote", view.htmlPath}});
        return true;
    }
    json windows = json::array();
    for (int i = 0; i < UiHostShownFrameCount(); ++i) {
        UiPart* frame = UiHostShownFrame(i);
        windows.push_back(json{{"title", UiHostFrameTitle(frame)}, {"text", UiHostFrameText(frame)}});
    }
    PrintJson(std::cout, json{{"shown", true}, {"windows", windows}});
    return true;
}

// Runs the chosen view; false after reporting a failure.
bool Render(UiHostMode mode, const ViewOptions& view, HostOptions& options) {
    if (options.json) return RenderJson(mode, view, options);
    std::string reason;
    switch (mode) {
        case UiHostMode::None:
            std::cout << "no user interface: no window shown\n";
            return true;
        case UiHostMode::Html:
            if (!UiHostWriteHtml(view.htmlPath, &reason)) {
                FailCommand(options, reason);
                return false;
            }
            if (!options.quiet) std::cout << "wrote " << view.htmlPath << '\n';
            return true;
        case UiHostMode::Terminal:
            if (UiHostRunTerminal(&reason)) return true;
            std::cerr << "orvu-host: " << reason << "; printing instead\n";
            break;
        case UiHostMode::Print:
            break;
    }
    UiHostPrint(stdout);
    return true;
}

void RunView(HostOptions& options, const ViewOptions& view) {
    PluginScope scope(options);
    DatasetSession session;
    if (!scope.loaded()) return;
    SensorMetaData* metadata = MetadataForCommand(options, scope.plugin(), view.dataset, &session);
    if (metadata == nullptr) return;
    const UiHostMode mode = ChooseMode(view, options.json);
    UiHostStart(mode);
    HostError* report = nullptr;
    scope.plugin().editSensorMetaData(metadata, nullptr, &report);
    // The window holds its own copy: the host's record may go now.
    scope.plugin().freeSensorMetaData(metadata);
    if (report != nullptr) {
        Diagnostic diagnostic{TakeChain(&report), "the metadata window could not be shown", ""};
        CloseAllWindows();
        return ReportDiagnostic(options, diagnostic, kExitNegative);
    }
    bool ok = Render(mode, view, options);
    CloseAllWindows();
    if (ok) options.exitCode = kExitOk;
}

}  // namespace

void AddViewCommand(CLI::App& app, HostOptions& options) {
    auto view = std::make_shared<ViewOptions>();
    auto* command = app.add_subcommand("view", "Open the metadata window of a dataset");
    command->add_option("DATASET", view->dataset, "Volume file (default: the bundled sample)");
    auto* html = command->add_option("--html", view->htmlPath,
                                     "Write the window as a self-contained HTML page");
    command->add_flag("--no-ui", view->noUi, "Run as a host without a user interface")
        ->excludes(html);
    command->callback([&options, view]() { RunView(options, *view); });
}
