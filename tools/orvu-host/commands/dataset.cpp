// orvu-host check / support / metadata: recognition and extraction of one
// dataset through the plug-in's exports.
#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

#include "batch/check_recursive.h"
#include "core/terminal_text.h"
#include "commands.h"
#include "dataset/check.h"
#include "dataset/dataset_agreement.h"
#include "dataset/session.h"
#include "diagnostics.h"
#include "dataset/reader_findings.h"
#include "dataset/reader_refusals.h"
#include "dataset/record_sources.h"
#include "commands/explain.h"
#include "output/metadata_json.h"
#include "plugin_scope.h"
#include "dataset/sensor_shown.h"
#include "output/text.h"

namespace {

using json = nlohmann::ordered_json;

// Why the export turned the path down: the path itself, else the reader.
Diagnostic CheckDiagnostic(const OrvuPlugin& plugin, const std::string& path) {
    Diagnostic diagnostic;
    if (PathProblem(&plugin, path, &diagnostic)) return diagnostic;
    return ReaderDiagnostic(path, "not a valid volume file: " + path);
}

// A volume the plug-in accepts is still refused when the reader's own
// checks refuse the set (an image file cut short, two files of one CCD, a
// value the model would use and no product holds).
bool ReaderRefuses(const std::string& path, const std::u16string& wide, Diagnostic* diagnostic) {
    ReaderFindings findings;
    if (!InspectWithReader(wide, &findings) || findings.refusals.empty()) return false;
    *diagnostic = Diagnostic{{}, "the reader refuses " + path + ": " + findings.refusals.front(),
                             ReaderHint(path, findings.refusals.front())};
    return true;
}

void RunCheck(HostOptions& options, const std::string& argument) {
    PluginScope scope(options);
    std::string path;
    std::u16string wide;
    if (!scope.loaded() || !WidePathForCommand(options, argument, &path, &wide)) return;
    int32_t flag = -1;
    const bool accepted = scope.plugin().isFileValid(wide.c_str(), nullptr, &flag) == 1;
    Diagnostic diagnostic;
    if (!accepted) diagnostic = CheckDiagnostic(scope.plugin(), path);
    const bool valid = accepted && !ReaderRefuses(path, wide, &diagnostic);
    if (!valid) ShowDiagnostic(diagnostic);
    // A valid set may still give a model that the product's own
    // geolocation contradicts: the set stays valid, and the figure is said.
    const LeaderAgreement agreement = valid ? DatasetAgreement(scope.plugin(), path) : LeaderAgreement{};
    const std::string off = AgreementVerdict(agreement);
    if (options.json) {
        auto text = [](const std::string& s) { return s.empty() ? json(nullptr) : json(s); };
        PrintJson(std::cout, json{{"path", path},
                                  {"valid", valid},
                                  {"flag", flag},
                                  {"problem", text(diagnostic.message)},
                                  {"hint", text(diagnostic.hint)},
                                  {"leaderAgreement", AgreementJson(agreement)}});
    } else if (valid && !off.empty()) {
        std::cout << "valid, but its model " << TerminalSafe(off) << '\n';
    } else {
        std::cout << (valid ? "valid" : "invalid") << '\n';
    }
    options.exitCode = valid ? kExitOk : kExitNegative;
}

json NamesJson(const NameList* list) {
    if (list == nullptr) return nullptr;
    json names = json::array();
    for (int32_t i = 0; i < list->count; ++i) names.push_back(JsonText(list->names[i]));
    return names;
}

void RunSupport(HostOptions& options, const std::string& argument) {
    PluginScope scope(options);
    std::string path;
    std::u16string wide;
    if (!scope.loaded() || !WidePathForCommand(options, argument, &path, &wide)) return;
    int32_t flag = -1;
    NameList* list = scope.plugin().identifySupportFiles(wide.c_str(), nullptr, &flag);
    const json names = NamesJson(list);
    HostError* report = nullptr;
    if (list != nullptr) NameListFree(list, &report);
    Diagnostic diagnostic;
    diagnostic.chain = TakeChain(&report);
    if (names.is_null()) {
        Diagnostic problem;
        if (!FileProblem(path, &problem))
            problem = Diagnostic{{}, "no support files found for " + path,
                                 "a dataset keeps its VOL-, LED-, TRL- and SUP- files in one folder"};
        problem.chain = diagnostic.chain;
        diagnostic = problem;
    }
    if (!diagnostic.chain.empty() || !diagnostic.message.empty()) ShowDiagnostic(diagnostic);
    if (options.json) {
        auto text = [](const std::string& s) { return s.empty() ? json(nullptr) : json(s); };
        PrintJson(std::cout, json{{"path", path},
                                  {"flag", flag},
                                  {"supportFiles", names},
                                  {"problem", text(diagnostic.message)},
                                  {"hint", text(diagnostic.hint)}});
    } else if (names.is_null()) {
        std::cout << "no support files\n";
    } else {
        for (const auto& name : names) std::cout << TerminalSafe(name.get<std::string>()) << '\n';
    }
    options.exitCode = list != nullptr ? kExitOk : kExitNegative;
}

void RunMetadata(HostOptions& options, const std::string& argument) {
    PluginScope scope(options);
    DatasetSession session;
    if (!scope.loaded()) return;
    SensorMetaData* metadata = MetadataForCommand(options, scope.plugin(), argument, &session);
    if (metadata == nullptr) return;
    const SensorShown shown = ShownSensor(metadata, Utf8(session.volumePath.c_str()));
    if (!shown.doubt.empty()) std::cerr << "orvu-host: " << shown.doubt << '\n';
    NoteReaderProblems(session.volumePath, Utf8(session.volumePath.c_str()));
    // Written as it is walked: the node lists are never held twice.
    // Only a derived part is named: metadata read from our SUP prints as it
    // always has.
    RecordSources sources;
    nlohmann::ordered_json derived = nullptr;
    if (ReadRecordSources(session.volumePath, &sources) && sources.AnyDerived()) {
        derived = DerivedRecordsJson(sources);
    }
    // Last, the model against the leader's geolocation (from the plug-in's
    // own read: no file is opened again).
    const nlohmann::ordered_json leader =
        AgreementJson(MetadataAgreement(scope.plugin(), metadata, session.volumePath));
    auto sink = MakeSink(std::cout, options.json);
    WriteMetadata(*sink, metadata, shown.name, derived, leader);
    sink->Finish();
    scope.plugin().freeSensorMetaData(metadata);
    options.exitCode = kExitOk;
}

}  // namespace

void AddDatasetCommands(CLI::App& app, HostOptions& options) {
    auto dataset = std::make_shared<std::string>();
    auto* check = app.add_subcommand("check", "Is DATASET a readable volume file? (exit 0 valid, 1 invalid)");
    check->add_option("DATASET", *dataset,
                      "Volume file (default: the bundled sample); with --recursive a folder");
    auto tree = std::make_shared<CheckTreeRequest>();
    auto recursive = std::make_shared<bool>(false);
    auto* recursiveFlag = check->add_flag("--recursive,-r", *recursive,
                    "Check every volume file (VOL*, any case) under the folder DATASET, one line each");
    check->add_option("--max-depth", tree->maxDepth, "Folder levels searched below DATASET")
        ->check(CLI::Range(0, 64))
        ->capture_default_str()
        ->needs(recursiveFlag);
    check->add_option("--max-entries", tree->maxEntries, "Folder entries looked at in all")
        ->check(CLI::Range(1L, 1000000L))
        ->capture_default_str()
        ->needs(recursiveFlag);
    check->add_option("--jobs,-j", tree->jobs,
                      "With --recursive: datasets checked at once (default: the cores available)")
        ->check(CLI::Range(1, kMaxJobs))
        ->needs(recursiveFlag);
    check->add_flag("--header", tree->header, "With --recursive: a first line naming the columns")
        ->needs(recursiveFlag);
    check->callback([&options, dataset, recursive, tree]() {
        if (!*recursive) return RunCheck(options, *dataset);
        if (dataset->empty()) {
            return ReportDiagnostic(options,
                                    Diagnostic{{}, "check --recursive needs a folder",
                                               "give the folder to search: orvu-host check -r DIR"},
                                    kExitFailure);
        }
        tree->directory = *dataset;
        try {
            RunCheckRecursive(options, *tree);
        } catch (const std::exception& e) {
            FailCommand(options, std::string("check --recursive failed: ") + e.what());
        }
    });

    auto* support = app.add_subcommand("support", "List the support files of an image or volume file");
    support->add_option("PATH", *dataset, "Image or volume file (default: the bundled sample)");
    support->callback([&options, dataset]() { RunSupport(options, *dataset); });

    auto* metadata = app.add_subcommand("metadata", "Print every member of the dataset's metadata");
    metadata->add_option("DATASET", *dataset, "Volume file (default: the bundled sample)");
    metadata->callback([&options, dataset]() { RunMetadata(options, *dataset); });

    AddExplainCommand(app, options);
}
