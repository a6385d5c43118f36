// orvu-host explain: asks the CEOS reader itself why a dataset does not read.
#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

#include "dataset/check.h"
#include "dataset/session.h"
#include "commands/explain.h"
#include "dataset/folder_images.h"
#include "dataset/reader_findings.h"
#include "plugin_scope.h"
#include "core/terminal_text.h"
#include "output/text.h"

namespace {

using json = nlohmann::ordered_json;

void Print(const HostOptions& options, const std::string& path, const ReaderFindings& f,
           const std::string& hint) {
    auto text = [](const std::string& s) { return s.empty() ? json(nullptr) : json(s); };
    if (options.json) {
        PrintJson(std::cout, json{{"path", path},
                                  {"problem", text(f.problem)},
                                  {"problems", f.problems},
                                  {"refusals", f.refusals},
                                  {"hint", text(hint)},
                                  {"imageFileCount", f.imageFileCount},
                                  {"minCcdNumber", f.minCcdNumber},
                                  {"ephemerisCount", f.ephemerisCount},
                                  {"attitudeCount", f.attitudeCount},
                                  {"sources", RecordSourcesJson(f.sources)}});
        return;
    }
    if (f.problems.empty()) std::cout << (f.problem.empty() ? "no problem found" : TerminalSafe(f.problem)) << '\n';
    for (const std::string& line : f.problems) std::cout << TerminalSafe(line) << '\n';
    if (!f.refusals.empty()) {
        std::cout << "refused: " << f.refusals.size() << (f.refusals.size() == 1 ? " of these stops" : " of these stop")
                  << " the model or the check\n";
    }
    for (int k = 0; k < 3; ++k) {
        if (f.sources.text[k].empty()) continue;
        std::cout << kRecordPartLabels[k] << ": " << TerminalSafe(f.sources.text[k]) << '\n';
    }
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
    if (PathProblem(nullptr, path, &diagnostic)) {
        findings.problem = diagnostic.message;
        findings.problems = {diagnostic.message};
    } else if (!InspectWithReader(wide, &findings)) {
        return FailCommand(options, "out of memory creating the reader");
    } else {
        AddFolderFinding(path, &findings);
        diagnostic.hint = ExplainHint(path, findings.problem);
    }
    Print(options, path, findings, diagnostic.hint);
    if (!diagnostic.hint.empty()) std::cerr << "orvu-host: " << TerminalSafe(diagnostic.hint) << '\n';
    options.exitCode = findings.problem.empty() ? kExitOk : kExitNegative;
}

}  // namespace

void AddExplainCommand(CLI::App& app, HostOptions& options) {
    auto dataset = std::make_shared<std::string>();
    auto* explain = app.add_subcommand("explain", "Say what the reader finds wrong with DATASET");
    explain->add_option("DATASET", *dataset, "Volume file (default: the bundled sample)");
    explain->callback([&options, dataset]() { RunExplain(options, *dataset); });
}
