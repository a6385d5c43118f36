// orvu-host report: one self-contained HTML page of a dataset, with the
// metadata window's groups and tables and SVG plots of its geometry.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>

#include "commands.h"
#include "core/terminal_text.h"
#include "dataset_files.h"
#include "dataset_session.h"
#include "host/orbit_math.h"
#include "plugin_scope.h"
#include "report_page.h"
#include "report_progress.h"
#include "safe_output.h"
#include "sensor_shown.h"
#include "text_output.h"
#include "ui/ui_host.h"

namespace {

struct ReportOptions {
    std::string dataset;
    std::string htmlPath;
    bool overwrite = false;
};

// The records the plug-in handed out, released on every path while the
// plug-in is still loaded.
class HandedOut {
public:
    explicit HandedOut(const OrvuPlugin& plugin) : plugin_(plugin) {}
    ~HandedOut() {
        if (params != nullptr) ReleaseGenericParams(params);
        plugin_.freeSensorMetaData(metadata);
    }
    HandedOut(const HandedOut&) = delete;
    HandedOut& operator=(const HandedOut&) = delete;
    SensorMetaData* metadata = nullptr;
    GenericPushbroomParams* params = nullptr;

private:
    const OrvuPlugin& plugin_;
};

// Closes every shown window (the module drops its copy) and forgets the rest.
struct WindowsClosed {
    ~WindowsClosed() {
        while (UiHostShownFrameCount() > 0) UiHostFireClose(UiHostShownFrame(0));
        UiHostReset();
    }
};

// The window as the toolkit renders it to HTML; "" when the plug-in
// reported a problem (shown on stderr).
std::string WindowPage(const OrvuPlugin& plugin, SensorMetaData* metadata) {
    WindowsClosed closed;
    UiHostStart(UiHostMode::Html);
    HostError* report = nullptr;
    plugin.editSensorMetaData(metadata, nullptr, &report);
    if (report != nullptr) {
        ShowAndDisposeReport(&report);
        return "";
    }
    return UiHostHtmlPage();
}

void RunReport(HostOptions& options, const ReportOptions& request) {
    Progress progress = Progress::ForTerminal();
    constexpr long kSteps = 5;
    progress.Step(1, kSteps, "loading the plug-in");
    PluginScope scope(options);
    if (!scope.loaded()) return;
    std::string path, error;
    DatasetSession session;
    if (!ResolveDatasetPath(request.dataset, &path, &error) ||
        !OpenDatasetSession(scope.plugin(), path, &session, &error)) {
        progress.Done();
        return FailCommand(options, error);
    }
    // Refused before any work, so a misnamed output costs nothing.
    OutputTarget target{request.htmlPath, request.overwrite,
                        CommandInputs(path, options.pluginPath)};
    if (!CheckOutputTarget(target, &error)) {
        progress.Done();
        return FailCommand(options, error);
    }
    HandedOut records(scope.plugin());
    progress.Step(2, kSteps, "reading the metadata");
    HostError* report = nullptr;
    records.metadata = ExtractMetadata(scope.plugin(), session, &report);
    // A record that comes with a report (a dataset without usable ephemeris,
    // say) still gives a page: what was read, and empty plots for the rest.
    bool reported = report != nullptr;
    if (reported) {
        progress.Done();
        ShowAndDisposeReport(&report);
    }
    if (records.metadata == nullptr) {
        std::cerr << "orvu-host: no metadata record returned\n";
        options.exitCode = kExitNegative;
        return;
    }
    progress.Step(3, kSteps, "building the model parameters");
    int32_t hostInt = 0;
    void* hostPointer = nullptr;
    records.params = scope.plugin().extractGenericParams(records.metadata, nullptr, nullptr,
                                                         &hostInt, &hostPointer, &report);
    if (report != nullptr) {
        reported = true;
        progress.Done();
        ShowAndDisposeReport(&report);
    }
    progress.Step(4, kSteps, "laying out the metadata window");
    ReportInput input;
    input.datasetPath = path;
    input.hostVersion = ORVU_VERSION;
    input.metadata = records.metadata;
    input.params = records.params;
    const SensorShown sensor = WithholdUnshownSensor(records.metadata, path);
    if (!sensor.doubt.empty()) std::cerr << "orvu-host: " << sensor.doubt << '\n';
    input.sensorShown = sensor.name;
    input.windowPage = WindowPage(scope.plugin(), records.metadata);
    progress.Step(5, kSteps, "writing " + request.htmlPath);
    const std::string page = ReportPage(input);
    progress.Done();
    if (!WriteOutputFile(target, page, &error)) return FailCommand(options, error);
    if (!IsStandardOutput(target)) std::cout << "wrote " << TerminalSafe(request.htmlPath) << '\n';
    const bool complete = !reported && records.params != nullptr && !input.windowPage.empty();
    if (!complete) std::cerr << "orvu-host: the report is incomplete (see above)\n";
    options.exitCode = complete ? kExitOk : kExitNegative;
}

}  // namespace

void AddReportCommand(CLI::App& app, HostOptions& options) {
    auto request = std::make_shared<ReportOptions>();
    auto* command = app.add_subcommand(
        "report", "Write an HTML report of DATASET: metadata window, footprint and orbit plots");
    command->add_option("DATASET", request->dataset, "Volume file (default: the bundled sample)");
    command->add_option("--html", request->htmlPath, "The page to write (- for standard output)")
        ->required();
    command->add_flag("--overwrite", request->overwrite,
                      "Replace an output that is a link, or write to a device or pipe");
    command->callback([&options, request]() {
        try {
            RunReport(options, *request);
        } catch (const std::exception& e) {
            FailCommand(options, std::string("report failed: ") + e.what());
        }
    });
}
