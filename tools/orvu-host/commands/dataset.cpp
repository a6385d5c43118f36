// orvu-host check / support / metadata: recognition and extraction of one
// dataset through the plug-in's exports.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <vector>
#include <memory>

#include "batch/check_recursive.h"
#include "core/terminal_text.h"
#include "command_line.h"
#include "commands.h"
#include "dataset/check.h"
#include "dataset/dataset_agreement.h"
#include "dataset/files.h"
#include "dataset/session.h"
#include "diagnostics.h"
#include "dataset/reader_findings.h"
#include "dataset/reader_refusals.h"
#include "bridges/metadata/record_sources.h"
#include "commands/explain.h"
#include "bridges/metadata/dataset_metadata.h"
#include "output/tree_sink.h"
#include "plugin_scope.h"
#include "bridges/metadata/sensor_shown.h"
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

// Which of the leader, trailer and supplement have no file beside the
// volume, by the scene part of its name (any letter case).
std::vector<std::string> MissingKinds(const std::string& volume) {
    std::vector<std::string> names;
    for (const std::string& file : DatasetFiles(volume)) {
        std::string name = std::filesystem::u8path(file).filename().u8string();
        for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        names.push_back(name);
    }
    std::vector<std::string> missing;
    for (const char* kind : {"LED-", "TRL-", "SUP-"}) {
        const bool found = std::any_of(names.begin(), names.end(),
                                       [&](const std::string& n) { return n.rfind(kind, 0) == 0; });
        if (!found) missing.push_back(kind);
    }
    return missing;
}

// Why no list came back: a supplement that is simply missing is named as
// such (the other commands derive its records); else the set is not whole.
Diagnostic NoSupportFiles(const std::string& path) {
    const std::vector<std::string> missing = MissingKinds(path);
    if (missing == std::vector<std::string>{"SUP-"}) {
        return Diagnostic{{}, "no SUP- file beside " + path + "; the plug-in lists support files only "
                              "when all four are there",
                          "the other commands derive the supplement's records from the leader; "
                          "orvu-host explain says how"};
    }
    return Diagnostic{{}, "no support files found for " + path,
                      "a dataset keeps its VOL-, LED-, TRL- and SUP- files in one folder"};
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
        if (!FileProblem(path, &problem)) problem = NoSupportFiles(path);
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
    if (!shown.doubt.empty()) std::cerr << "orvu-host: " << TerminalSafe(shown.doubt) << '\n';
    NoteReaderProblems(session.volumePath, Utf8(session.volumePath.c_str()));
    // Written as it is walked: the node lists are never held twice.
    // Only a derived part is named: metadata read from our SUP prints as it
    // always has. Last, the model against the leader's geolocation (from
    // the plug-in's own read: no file is opened again).
    const nlohmann::ordered_json derived = DerivedRecordsOf(session.volumePath);
    const LeaderAgreement agreement = MetadataAgreement(scope.plugin(), metadata, session.volumePath);
    auto sink = MakeSink(std::cout, options.json);
    WriteDatasetMetadata(*sink, metadata, Utf8(session.volumePath.c_str()), derived, agreement);
    sink->Finish();
    scope.plugin().freeSensorMetaData(metadata);
    options.exitCode = kExitOk;
}

}  // namespace

void AddDatasetCommands(CLI::App& app, HostOptions& options) {
    auto dataset = std::make_shared<std::string>();
    auto* check = AddSubcommand(app, "check", "Is DATASET a readable volume file? (exit 0 valid, 1 invalid)");
    AddOption(check, "DATASET", *dataset, "Volume file (default: the bundled sample); with --recursive a folder");
    auto tree = std::make_shared<CheckTreeRequest>();
    auto recursive = std::make_shared<bool>(false);
    auto* recursiveFlag = AddFlag(check, "--recursive,-r", *recursive,
                                  "Check every volume file (VOL*, any case) under the folder DATASET, one line each");
    CLI::Option* maxDepth = AddOption(check, "--max-depth", tree->maxDepth, "Folder levels searched below DATASET");
    CheckRange(maxDepth, 0, 64);
    ShowDefault(maxDepth);
    Needs(maxDepth, recursiveFlag);
    CLI::Option* maxEntries =
        AddOption(check, "--max-entries", tree->maxEntries, "Folder entries looked at in all");
    CheckRange(maxEntries, 1L, 1000000L);
    ShowDefault(maxEntries);
    Needs(maxEntries, recursiveFlag);
    CLI::Option* jobs = AddOption(check, "--jobs,-j", tree->jobs,
                                  "With --recursive: datasets checked at once (default: the cores available)");
    CheckRange(jobs, 1, kMaxJobs);
    Needs(jobs, recursiveFlag);
    Needs(AddFlag(check, "--header", tree->header, "With --recursive: a first line naming the columns"),
          recursiveFlag);
    OnCommand(check, [&options, dataset, recursive, tree]() {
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

    auto* support = AddSubcommand(app, "support", "List the support files of an image or volume file");
    AddOption(support, "PATH", *dataset, "Image or volume file (default: the bundled sample)");
    OnCommand(support, [&options, dataset]() { RunSupport(options, *dataset); });

    auto* metadata = AddSubcommand(app, "metadata", "Print every member of the dataset's metadata");
    AddOption(metadata, "DATASET", *dataset, "Volume file (default: the bundled sample)");
    OnCommand(metadata, [&options, dataset]() { RunMetadata(options, *dataset); });

    AddExplainCommand(app, options);
}
