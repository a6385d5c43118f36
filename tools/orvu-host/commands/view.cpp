// orvu-host view: the metadata window of one dataset, on the terminal, as
// an HTML page (--html FILE), printed once when there is no terminal, or
// not at all (--no-ui: the host offers no user interface).
#include <unistd.h>

#include <iostream>
#include <memory>

#include "command_line.h"
#include "commands.h"
#include "core/terminal_text.h"
#include "dataset/files.h"
#include "dataset/reader_refusals.h"
#include "dataset/session.h"
#include "diagnostics.h"
#include "bridges/metadata/record_sources.h"
#include "plugin_scope.h"
#include "output/printer.h"
#include "output/safe_file.h"
#include "bridges/metadata/sensor_shown.h"
#include "output/text.h"
#include "report/svg.h"
#include "ui/ui_host.h"

namespace {

struct ViewOptions {
    std::string dataset;
    std::string htmlPath;
    CLI::Option* outputOption = nullptr;
    bool noUi = false;
    bool overwrite = false;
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

// The toolkit's page with the host's generator mark, so that a later view
// may replace it; the node tables are written as they are laid out, never
// held whole.
bool WriteMarkedPage(std::FILE* file) {
    const std::string title = UiHostShownFrameCount() > 0 ? UiHostFrameTitle(UiHostShownFrame(0)) : "";
    const std::string head = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">" +
                             std::string(kHtmlGeneratorMark) + ORVU_VERSION + "\"><title>" +
                             HtmlEscape(title) + "</title><style>" + UiHostHtmlStyle() +
                             "</style></head><body>\n";
    return std::fputs(head.c_str(), file) != EOF && UiHostWriteHtmlFrames(file) &&
           std::fputs("</body></html>\n", file) != EOF;
}

bool WritePage(const OutputTarget& target, std::string* reason) {
    SafeOutput output;
    if (!output.Open(target, reason)) return false;
    if (!WriteMarkedPage(output.stream())) {
        *reason = WriteFailure(target);
        return false;
    }
    return output.Commit(reason);
}

// Under --json the view is an answer like any other: the windows' titles
// and text, the page written, or that no window was shown.
bool RenderJson(UiHostMode mode, const ViewOptions& view, const OutputTarget& target,
                HostOptions& options) {
    using json = nlohmann::ordered_json;
    std::string reason;
    if (mode == UiHostMode::None) {
        PrintJson(std::cout, json{{"shown", false}, {"reason", "no user interface"}});
        return true;
    }
    if (mode == UiHostMode::Html) {
        if (!WritePage(target, &reason)) {
            FailCommand(options, reason);
            return false;
        }
        // With -o - the page itself is the answer on standard output.
        PrintWritten(options, {view.htmlPath}, json{{"shown", true}});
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
// Runs the chosen view; false after reporting a failure.
bool Render(UiHostMode mode, const ViewOptions& view, const OutputTarget& target,
            HostOptions& options) {
    if (options.json) return RenderJson(mode, view, target, options);
    std::string reason;
    switch (mode) {
        case UiHostMode::None:
            std::cout << "no user interface: no window shown\n";
            return true;
        case UiHostMode::Html:
            if (!WritePage(target, &reason)) {
                FailCommand(options, reason);
                return false;
            }
            PrintWritten(options, {view.htmlPath});
            return true;
        case UiHostMode::Terminal:
            if (UiHostRunTerminal(&reason)) return true;
            Warn(reason + "; printing instead");
            break;
        case UiHostMode::Print:
            break;
    }
    UiHostPrint(stdout);
    return true;
}

// Refused before the dataset is read, so a misnamed output costs nothing.
bool CheckHtmlTarget(HostOptions& options, const ViewOptions& view, OutputTarget* target) {
    std::string path, reason;
    if (!ResolveDatasetPath(view.dataset, &path, &reason)) {
        FailCommand(options, reason);
        return false;
    }
    *target = OutputTarget{view.htmlPath, view.overwrite, CommandInputs(path, options.pluginPath)};
    if (CheckOutputTarget(*target, &reason)) return true;
    FailCommand(options, reason);
    return false;
}

void RunView(HostOptions& options, const ViewOptions& view) {
    if (!OutputNamed(options, view.outputOption, view.htmlPath)) return;
    PluginScope scope(options);
    DatasetSession session;
    if (!scope.loaded()) return;
    OutputTarget target;
    if (!view.htmlPath.empty() && !CheckHtmlTarget(options, view, &target)) return;
    SensorMetaData* metadata = MetadataForCommand(options, scope.plugin(), view.dataset, &session);
    if (metadata == nullptr) return;
    const SensorShown sensor = WithholdUnshownSensor(metadata, Utf8(session.volumePath.c_str()));
    if (!sensor.doubt.empty()) Warn(sensor.doubt);
    NoteReaderProblems(session.volumePath, Utf8(session.volumePath.c_str()));
    RecordSources sources;
    if (ReadRecordSources(session.volumePath, &sources) && sources.AnyDerived()) {
        for (int k = 0; k < 3; ++k) {
            if (!sources.Derived(k)) continue;
            Warn(std::string(kRecordPartLabels[k]) + " " + sources.text[k]);
        }
    }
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
    bool ok = Render(mode, view, target, options);
    CloseAllWindows();
    if (ok) options.exitCode = kExitOk;
}

}  // namespace

void AddViewCommand(CLI::App& app, HostOptions& options) {
    auto view = std::make_shared<ViewOptions>();
    auto* command = AddSubcommand(app, "view", "Open the metadata window of a dataset");
    AddOption(command, "DATASET", view->dataset, "Volume file (default: the bundled sample)");
    auto* html = AddOutputOption(command, &view->htmlPath, "Write the window as a self-contained HTML page",
                                 "--html");
    view->outputOption = html;
    Needs(AddFlag(command, "--overwrite", view->overwrite,
                  "Replace a file orvu-host did not write or a link, or write to a device or pipe"),
          html);
    Excludes(AddFlag(command, "--no-ui", view->noUi, "Run as a host without a user interface"), html);
    OnCommand(command, [&options, view]() { RunView(options, *view); });
}
