// orvu-host report: one self-contained HTML page of a dataset, with the
// metadata window's groups and tables and SVG plots of its geometry.
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <vector>

#include "bridges/metadata/record_sources.h"
#include "command_line.h"
#include "commands.h"
#include "core/terminal_text.h"
#include "dataset/check.h"
#include "dataset/files.h"
#include "dataset/session.h"
#include "diagnostics.h"
#include "dataset/model_checks.h"
#include "dataset/reader_refusals.h"
#include "dataset/reader_findings.h"
#include "host/orbit_math.h"
#include "plugin_scope.h"
#include "report/page.h"
#include "output/progress.h"
#include "output/printer.h"
#include "output/safe_file.h"
#include "bridges/metadata/sensor_shown.h"
#include "output/text.h"
#include "ui/ui_host.h"

namespace {

struct ReportOptions {
    std::string dataset;
    std::string htmlPath;
    CLI::Option* outputOption = nullptr;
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

// Shows the window in the toolkit's HTML mode, so that the page can take
// its sections while it is written; false when the plug-in reported a
// problem (its chain lands in *chain) or showed nothing.
bool ShowWindow(const OrvuPlugin& plugin, SensorMetaData* metadata, ReportInput* input,
                std::vector<std::string>* chain) {
    UiHostStart(UiHostMode::Html);
    HostError* report = nullptr;
    plugin.editSensorMetaData(metadata, nullptr, &report);
    if (report != nullptr) {
        const std::vector<std::string> links = TakeChain(&report);
        chain->insert(chain->end(), links.begin(), links.end());
        return false;
    }
    if (UiHostShownFrameCount() == 0) return false;
    input->windowStyle = UiHostHtmlStyle();
    // The toolkit's page body starts on a line of its own.
    input->writeWindow = [](std::FILE* file) {
        return std::fputc('\n', file) != EOF && UiHostWriteHtmlFrames(file);
    };
    return true;
}

// The page written as it is made: the window's node tables go from the
// toolkit to the file a block at a time.
bool WritePage(const OutputTarget& target, const ReportInput& input, std::string* error) {
    SafeOutput output;
    if (!output.Open(target, error)) return false;
    if (!WriteReportPage(input, output.stream())) {
        *error = WriteFailure(target);
        return false;
    }
    return output.Commit(error);
}

// What was read in part, for the box on top of the page: the plug-in's
// reports and the reader's reason, or the model's defects.
constexpr long kSteps = 5;

struct Shortfall {
    std::vector<std::string> chain;
    std::vector<std::string> problems;
};

// A record that comes with a report (a dataset without its SUP file, say)
// still gives a page of what was read; no record at all gives no page.
SensorMetaData* MetadataForReport(HostOptions& options, const OrvuPlugin& plugin,
                                  const std::string& path, const DatasetSession& session,
                                  Progress* progress, Shortfall* shortfall) {
    progress->Step(2, kSteps, "reading the metadata");
    HostError* report = nullptr;
    SensorMetaData* metadata = ExtractMetadata(plugin, session, &report);
    progress->Done();
    shortfall->chain = TakeChain(&report);
    if (metadata == nullptr) {
        Diagnostic diagnostic = ReaderDiagnostic(
            path, "the plug-in returned no metadata record for " + path + "; no page written");
        diagnostic.chain = shortfall->chain;
        ReportDiagnostic(options, diagnostic, kExitNegative);
        return nullptr;
    }
    if (!shortfall->chain.empty()) shortfall->problems.push_back("the metadata could not be read in full");
    return metadata;
}

// The reader's refusal of the model, else of the set (an image file cut
// short: the page would show a scene that is not all there).
void AddReaderRefusal(const char16_t* volume, Shortfall* shortfall) {
    if (volume == nullptr) return;
    const std::string model = RefusalOfLastRead(volume);
    const std::string set = model.empty() ? SetRefusalOfLastRead(volume) : std::string();
    if (!model.empty()) shortfall->problems.push_back("unusable model: " + model);
    if (!set.empty()) shortfall->problems.push_back(set);
}

void BuildModel(const OrvuPlugin& plugin, HandedOut* records,
                Shortfall* shortfall) {
    HostError* report = nullptr;
    int32_t hostInt = 0;
    void* hostPointer = nullptr;
    records->params = plugin.extractGenericParams(records->metadata, nullptr, nullptr, &hostInt,
                                                  &hostPointer, &report);
    const std::vector<std::string> links = TakeChain(&report);
    shortfall->chain.insert(shortfall->chain.end(), links.begin(), links.end());
    if (records->params == nullptr) {
        shortfall->problems.push_back("no model parameters");
    } else if (!links.empty()) {
        shortfall->problems.push_back("the model could not be built in full");
    }
    if (records->params != nullptr) {
        const std::vector<std::string> defects = ModelProblems(*records->params);
        if (!defects.empty()) shortfall->problems.push_back("unusable model: " + JoinProblems(defects));
        if (defects.empty()) AddReaderRefusal(records->metadata->sourceFileName, shortfall);
    }
}

void Announce(HostOptions& options, const std::string& htmlPath, const std::string& path,
              const Shortfall& shortfall) {
    // With -o - the page itself is the answer on standard output.
    PrintWritten(options, {htmlPath},
                 nlohmann::ordered_json{{"complete", shortfall.problems.empty()},
                                        {"problems", shortfall.problems}});
    options.exitCode = kExitOk;
    if (shortfall.problems.empty()) return;
    Diagnostic diagnostic =
        ReaderDiagnostic(path, "the report is incomplete: " + JoinProblems(shortfall.problems));
    diagnostic.chain = shortfall.chain;
    ShowDiagnostic(diagnostic);
    options.exitCode = kExitNegative;
}

// What the page is made from; the sensor type only as the data bears it out.
ReportInput PageInput(const std::string& path, const HandedOut& records) {
    ReportInput input;
    input.datasetPath = path;
    input.hostVersion = ORVU_VERSION;
    input.metadata = records.metadata;
    input.params = records.params;
    const SensorShown sensor = WithholdUnshownSensor(records.metadata, path);
    if (!sensor.doubt.empty()) Warn(sensor.doubt);
    input.sensorShown = sensor.name;
    return input;
}

void RunReport(HostOptions& options, const ReportOptions& request) {
    if (!OutputNamed(options, request.outputOption, request.htmlPath)) return;
    Progress progress(!options.quiet && Progress::ForTerminal().enabled());
    progress.Step(1, kSteps, "loading the plug-in");
    PluginScope scope(options);
    progress.Done();  // a diagnostic must not land on the progress line
    if (!scope.loaded()) return;
    std::string path;
    DatasetSession session;
    if (!PrepareDataset(options, scope.plugin(), request.dataset, &path, &session)) return;
    // Refused before any work, so a misnamed output costs nothing.
    const OutputTarget target{request.htmlPath, request.overwrite,
                              CommandInputs(path, options.pluginPath)};
    std::string error;
    if (!CheckOutputTarget(target, &error)) return FailCommand(options, error);
    HandedOut records(scope.plugin());
    Shortfall shortfall;
    records.metadata =
        MetadataForReport(options, scope.plugin(), path, session, &progress, &shortfall);
    if (records.metadata == nullptr) return;
    progress.Step(3, kSteps, "building the model parameters");
    BuildModel(scope.plugin(), &records, &shortfall);
    progress.Step(4, kSteps, "laying out the metadata window");
    ReportInput input = PageInput(path, records);
    WindowsClosed closed;
    if (!ShowWindow(scope.plugin(), records.metadata, &input, &shortfall.chain)) {
        shortfall.problems.push_back("the metadata window was not shown");
    }
    if (!shortfall.problems.empty()) {
        const std::string reason = ReaderProblem(path);
        input.problems = shortfall.problems;
        if (!reason.empty()) input.problems.push_back("the reader: " + reason);
    }
    RecordSources sources;
    if (ReadRecordSources(session.volumePath, &sources)) {
        for (int k = 0; k < 3; ++k) {
            if (!sources.text[k].empty()) input.recordSources.push_back({kRecordPartLabels[k], sources.text[k]});
        }
    }
    ReadDatasetFacts(session.volumePath, &input.facts);
    input.leader = CompareWithLeader(records.params, session.volumePath.c_str());
    progress.Step(5, kSteps, "writing " + TerminalSafe(request.htmlPath));
    const bool written = WritePage(target, input, &error);
    progress.Done();
    if (!written) return FailCommand(options, error);
    Announce(options, request.htmlPath, path, shortfall);
}

}  // namespace

void AddReportCommand(CLI::App& app, HostOptions& options) {
    auto request = std::make_shared<ReportOptions>();
    auto* command = AddSubcommand(
        app, "report", "Write an HTML report of DATASET: metadata window, footprint and orbit plots");
    AddOption(command, "DATASET", request->dataset, "Volume file (default: the bundled sample)");
    request->outputOption = Required(AddOutputOption(command, &request->htmlPath, "The page to write", "--html"));
    AddFlag(command, "--overwrite", request->overwrite,
            "Replace a file orvu-host did not write or a link, or write to a device or pipe");
    OnCommand(command, [&options, request]() {
        try {
            RunReport(options, *request);
        } catch (const std::exception& e) {
            FailCommand(options, std::string("report failed: ") + e.what());
        }
    });
}
