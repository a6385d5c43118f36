// orvu-host explain: asks the CEOS reader itself why a dataset does not read.
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "command_line.h"
#include "dataset/check.h"
#include "dataset/dataset_agreement.h"
#include "dataset/session.h"
#include "commands/explain.h"
#include "dataset/folder_images.h"
#include "dataset/reader_findings.h"
#include "plugin_path.h"
#include "plugin_scope.h"
#include "core/terminal_text.h"
#include "output/text.h"

namespace {

using json = nlohmann::ordered_json;

// The model against the leader's own geolocation, after the sources.
void PrintAgreement(const LeaderAgreement& agreement) {
    if (!agreement.read) return;
    std::cout << "model against the leader's geolocation (height " << agreement.height << " m, "
              << agreement.gridSize << " x " << agreement.gridSize << " points a file):\n";
    for (const std::string& line : AgreementLines(agreement)) std::cout << "  " << TerminalSafe(line) << '\n';
    for (const std::string& line : BandNotes(agreement)) std::cout << TerminalSafe(line) << '\n';
}

void Print(const HostOptions& options, const std::string& path, const ReaderFindings& f,
           const std::string& hint, const LeaderAgreement& agreement) {
    auto text = [](const std::string& s) { return s.empty() ? json(nullptr) : json(s); };
    std::vector<std::string> problems = f.problems;
    for (const std::string& line : AgreementProblems(agreement)) problems.push_back(line);
    if (options.json) {
        PrintJson(std::cout, json{{"path", path},
                                  {"problem", text(f.problem)},
                                  {"problems", problems},
                                  {"refusals", f.refusals},
                                  {"hint", text(hint)},
                                  {"imageFileCount", f.imageFileCount},
                                  {"minCcdNumber", f.minCcdNumber},
                                  {"ephemerisCount", f.ephemerisCount},
                                  {"attitudeCount", f.attitudeCount},
                                  {"sources", RecordSourcesJson(f.sources)},
                                  {"leaderAgreement", AgreementJson(agreement)},
                                  {"bandNotes", BandNotes(agreement)}});
        return;
    }
    if (problems.empty()) std::cout << (f.problem.empty() ? "no problem found" : TerminalSafe(f.problem)) << '\n';
    for (const std::string& line : problems) std::cout << TerminalSafe(line) << '\n';
    if (!f.refusals.empty()) {
        std::cout << "refused: " << f.refusals.size() << (f.refusals.size() == 1 ? " of these stops" : " of these stop")
                  << " the model or the check\n";
    }
    for (int k = 0; k < 3; ++k) {
        if (f.sources.text[k].empty()) continue;
        std::cout << kRecordPartLabels[k] << ": " << TerminalSafe(f.sources.text[k]) << '\n';
    }
    PrintAgreement(agreement);
}

// A dataset the reader finds nothing wrong with is also built into a model
// through the plug-in and held against the leader's geolocation. Without a
// plug-in the reader's answer still stands, and stderr says what is left out.
LeaderAgreement AgreementOf(HostOptions& options, const std::string& path) {
    if (options.pluginPath.empty()) options.pluginPath = DefaultPluginPath();
    OrvuPlugin plugin;
    std::string error;
    if (!LoadPlugin(options.pluginPath, &plugin, &error)) {
        std::cerr << "orvu-host: the model was not held against the leader's geolocation: "
                  << TerminalSafe(error) << '\n';
        return LeaderAgreement{};
    }
    return DatasetAgreement(plugin, path);
}

// Recognition's count of the folder's image files, told first: it is what
// makes check refuse a set whose own files are whole.
void AddFolderFinding(const std::string& path, ReaderFindings* f) {
    const std::string folder = FolderImageProblem(path, f->imageFileCount);
    if (folder.empty()) return;
    f->problem = folder;
    f->problems.insert(f->problems.begin(), folder);
    f->refusals.insert(f->refusals.begin(), folder);
}

// What to do, for a dataset explain has already looked into: the remedy of
// the first problem, or the files themselves.
std::string ExplainHint(const std::string& path, const std::string& problem) {
    if (problem.empty()) return std::string();
    const std::string hint = ReaderHint(path, problem);
    return hint.find("orvu-host explain") == std::string::npos ? hint : "the dataset's files need repair";
}

void RunExplain(HostOptions& options, const std::string& argument) {
    std::string path;
    std::u16string wide;
    if (!WidePathForCommand(options, argument, &path, &wide)) return;
    ReaderFindings findings;
    Diagnostic diagnostic;
    // What is wrong with the path itself comes before the reader's view of
    // it: an image file read as a volume only gives a misleading reason.
    const bool pathProblem = PathProblem(nullptr, path, &diagnostic);
    if (pathProblem) {
        findings.problem = diagnostic.message;
        findings.problems = {diagnostic.message};
    } else if (!InspectWithReader(wide, &findings)) {
        return FailCommand(options, "out of memory creating the reader");
    } else {
        AddFolderFinding(path, &findings);
        diagnostic.hint = ExplainHint(path, findings.problem);
    }
    // Only a model that the reader lets be built can be compared.
    const LeaderAgreement agreement =
        !pathProblem && findings.refusals.empty() ? AgreementOf(options, path) : LeaderAgreement{};
    Print(options, path, findings, diagnostic.hint, agreement);
    if (!diagnostic.hint.empty()) std::cerr << "orvu-host: " << TerminalSafe(diagnostic.hint) << '\n';
    const bool clean = findings.problem.empty() && AgreementProblems(agreement).empty();
    options.exitCode = clean ? kExitOk : kExitNegative;
}

}  // namespace

void AddExplainCommand(CLI::App& app, HostOptions& options) {
    auto dataset = std::make_shared<std::string>();
    auto* explain = AddSubcommand(app, "explain", "Say what the reader finds wrong with DATASET");
    AddOption(explain, "DATASET", *dataset, "Volume file (default: the bundled sample)");
    OnCommand(explain, [&options, dataset]() { RunExplain(options, *dataset); });
}
