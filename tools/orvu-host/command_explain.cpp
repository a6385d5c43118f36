// orvu-host explain: asks the CEOS reader itself why a dataset does not read.
#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset_session.h"
#include "explain_command.h"
#include "host/ceos_reader.h"
#include "host_records.h"
#include "plugin_scope.h"
#include "core/terminal_text.h"
#include "text_output.h"

namespace {

using json = nlohmann::ordered_json;

struct ReaderFindings {
    std::string problem;  // the first; empty when the reader found none
    std::vector<std::string> problems;  // every one, in the order found
    int32_t imageFileCount = 0;
    int32_t minCcdNumber = 0;
    int32_t ephemerisCount = 0;
    int32_t attitudeCount = 0;
};

// Every reader operation in the order extraction uses them.
bool Inspect(const std::u16string& path, ReaderFindings* findings) {
    CeosReader* reader = CeosReader::Create(path.c_str());
    HostRecords records;
    if (reader == nullptr || !MakeHostRecords(&records)) {
        ReleaseHostRecords(&records);
        CeosReader::Delete(reader);
        return false;
    }
    reader->Open(u"rb");
    reader->Read();
    findings->minCcdNumber = reader->MinCcdNumber();
    findings->imageFileCount = reader->ImageFileCount();
    reader->GetSceneData(records.scene);
    reader->GetEphemerisData(records.ephemeris);
    reader->GetAttitudeData(records.attitude);
    reader->GetSensorData(records.sensor);
    findings->ephemerisCount = records.ephemeris->count;
    findings->attitudeCount = records.attitude->count;
    if (reader->Problem() != nullptr) findings->problem = Utf8(reader->Problem());
    if (reader->Problems() != nullptr) {
        std::istringstream lines(Utf8(reader->Problems()));
        for (std::string line; std::getline(lines, line);) findings->problems.push_back(line);
    }
    reader->Close();
    ReleaseHostRecords(&records);
    CeosReader::Delete(reader);
    return true;
}

void Print(const HostOptions& options, const std::string& path, const ReaderFindings& f) {
    if (options.json) {
        PrintJson(std::cout, json{{"path", path},
                                  {"problem", f.problem.empty() ? json(nullptr) : json(f.problem)},
                                  {"problems", f.problems},
                                  {"imageFileCount", f.imageFileCount},
                                  {"minCcdNumber", f.minCcdNumber},
                                  {"ephemerisCount", f.ephemerisCount},
                                  {"attitudeCount", f.attitudeCount}});
        return;
    }
    if (f.problems.empty()) {
        std::cout << "no problem found\n";
        return;
    }
    for (const std::string& line : f.problems) std::cout << TerminalSafe(line) << '\n';
}

void RunExplain(HostOptions& options, const std::string& argument) {
    std::string path;
    std::u16string wide;
    if (!WidePathForCommand(options, argument, &path, &wide)) return;
    ReaderFindings findings;
    if (!Inspect(wide, &findings)) return FailCommand(options, "out of memory creating the reader");
    Print(options, path, findings);
    options.exitCode = findings.problem.empty() ? kExitOk : kExitNegative;
}

}  // namespace

void AddExplainCommand(CLI::App& app, HostOptions& options) {
    auto dataset = std::make_shared<std::string>();
    auto* explain = app.add_subcommand("explain", "Say what the reader finds wrong with DATASET");
    explain->add_option("DATASET", *dataset, "Volume file (default: the bundled sample)");
    explain->callback([&options, dataset]() { RunExplain(options, *dataset); });
}
