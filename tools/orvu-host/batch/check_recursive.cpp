#include "batch/check_recursive.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <system_error>
#include <nlohmann/json.hpp>

#include "batch/check_fields.h"
#include "dataset/check.h"
#include "dataset/dataset_agreement.h"
#include "dataset/session.h"
#include "host/orbit_math.h"
#include "dataset/model_checks.h"
#include "batch/ordered_pipeline.h"
#include "dataset/reader_findings.h"
#include "dataset/reader_refusals.h"
#include "plugin_scope.h"
#include "output/progress.h"
#include "bridges/metadata/sensor_shown.h"
#include "core/terminal_text.h"
#include "output/text.h"
#include "output/tree_sink.h"
#include "core/native_file.h"

namespace fs = std::filesystem;

namespace {

using json = nlohmann::ordered_json;

constexpr char kHeader[] = "status\tpath\tsensor\tsceneId\tproblem\tleaderPx";

struct Verdict {
    std::string path;
    bool valid = false;
    int32_t flag = -1;
    std::string sensor, sceneId, problem;
    LeaderAgreement leader;  // the model against the leader's geolocation
};

// The largest distance in pixels of the model from any file's polynomial,
// "" when nothing could be compared.
std::string LeaderField(const LeaderAgreement& agreement) {
    if (agreement.points == 0) return std::string();
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", agreement.maxPixels);
    return text;
}

// The first link's message of a report chain, disposing of the chain.
std::string FirstMessage(HostError** report) {
    std::string text;
    for (const HostError* link = *report; link != nullptr && text.empty(); link = link->cause) {
        text = Utf8(link->message);
        if (text.empty()) text = Utf8(link->operation);
    }
    ErrorDispose(report);
    return text.empty() ? "the plug-in reported a problem" : text;
}

// The reader says which file is at fault ("SUP-...: file is missing"),
// where the plug-in's report says the same words for every cause.
std::string ReasonFor(const std::string& path, const std::string& fallback) {
    const std::string reason = ReaderProblem(path);
    return reason.empty() ? fallback : reason;
}

// A record that reads may still give a model no host could use.
std::string ModelProblem(const OrvuPlugin& plugin, const SensorMetaData* metadata) {
    HostError* report = nullptr;
    int32_t hostInt = 0;
    void* hostPointer = nullptr;
    GenericPushbroomParams* params =
        plugin.extractGenericParams(metadata, nullptr, nullptr, &hostInt, &hostPointer, &report);
    std::string problem;
    if (report != nullptr) problem = FirstMessage(&report);
    if (params == nullptr) return problem.empty() ? "no parameter record" : problem;
    const std::vector<std::string> defects = ModelProblems(*params);
    ReleaseGenericParams(params);
    if (!defects.empty()) problem = "unusable model: " + JoinProblems(defects);
    return problem;
}

// A model the host refuses, with the reader's reason when it has one: the
// record's defect ("scan line interval 0 s") follows from the field.
std::string WithCause(const std::string& modelProblem, const std::u16string& volume) {
    if (modelProblem.empty()) return modelProblem;
    const std::string refusal = RefusalOfLastRead(volume);
    return refusal.empty() ? modelProblem : modelProblem + "; " + refusal;
}

Verdict Examine(const OrvuPlugin& plugin, const fs::path& volume) {
    Verdict v;
    v.path = volume.u8string();
    std::u16string wide;
    if (!Utf8ToWide(v.path, &wide)) {
        v.problem = "path is not valid UTF-8";
        return v;
    }
    v.valid = plugin.isFileValid(wide.c_str(), nullptr, &v.flag) == 1;
    if (!v.valid) {
        Diagnostic diagnostic;
        v.problem = PathProblem(&plugin, v.path, &diagnostic) ? diagnostic.message
                                                              : ReasonFor(v.path, "");
        return v;
    }
    // A valid volume is also read, so a damaged leader or supplement shows.
    DatasetSession session;
    std::string error;
    if (!OpenDatasetSession(plugin, v.path, &session, &error)) {
        v.problem = error;
        return v;
    }
    HostError* report = nullptr;
    SensorMetaData* metadata = ExtractMetadata(plugin, session, &report);
    if (report != nullptr) v.problem = ReasonFor(v.path, FirstMessage(&report));
    if (metadata != nullptr) {
        v.sensor = ShownSensor(metadata, v.path).name;
        if (metadata->scene != nullptr) v.sceneId = Utf8(metadata->scene->sceneId);
        if (v.problem.empty()) v.problem = WithCause(ModelProblem(plugin, metadata), wide);
        if (v.problem.empty()) v.problem = SetRefusalOfLastRead(wide);
        if (v.problem.empty()) v.leader = MetadataAgreement(plugin, metadata, wide);
    } else if (v.problem.empty()) {
        v.problem = "no metadata record returned";
    }
    plugin.freeSensorMetaData(metadata);
    return v;
}

// A name that is not UTF-8 keeps its bytes beside it (check_fields.h).
json VerdictJson(const Verdict& v) {
    json line = json::object();
    AddTextMember(line, "path", v.path);
    line["valid"] = v.valid;
    line["flag"] = v.flag;
    AddTextMember(line, "sensor", v.sensor);
    AddTextMember(line, "sceneId", v.sceneId);
    AddTextMember(line, "problem", v.problem);
    line["leaderAgreement"] = AgreementJson(v.leader);
    return line;
}

// "valid", "invalid" or "unreadable" (valid volume, but reading failed).
std::string Status(const Verdict& v) {
    if (!v.valid) return "invalid";
    return v.problem.empty() ? "valid" : "unreadable";
}

}  // namespace

int AvailableCores() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0) {
        return std::min(CPU_COUNT(&set), kMaxJobs);
    }
#endif
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(std::min<unsigned>(cores, kMaxJobs));
}

namespace {

struct BatchTally {
    long count = 0;
    bool allValid = true;
};

// A dataset's line, made on the worker that checked it (ordered_pipeline.h
// says why it is kept in its slot).
struct BatchLine {
    std::string text;
    bool clean = false;
};

void MakeLine(const HostOptions& options, const Verdict& v, BatchLine* line) {
    line->clean = v.valid && v.problem.empty();
    // Fixed columns, "-" for what is unknown, so the lines sort and cut.
    // Copied into the slot's string, which keeps its capacity on this
    // thread, rather than taking the new string's block.
    line->text.assign(options.json ? JsonDump(VerdictJson(v))
                                   : TsvLine({Status(v), v.path, v.sensor, v.sceneId, v.problem, LeaderField(v.leader)}));
    line->text += '\n';
}

// With one worker each line is flushed as it is written; with several, the
// lines go out in blocks and are flushed whenever the caller is about to
// wait on a worker, so a reader still never waits for a line that is done.
void EmitLine(const BatchLine& line, BatchTally* tally, bool flush) {
    ++tally->count;
    tally->allValid = tally->allValid && line.clean;
    std::cout << line.text;
    if (flush) std::cout.flush();
}

// Each dataset's records are allocated and freed again, and glibc hands
// the freed top of a heap back to the kernel at once (madvise): on one
// worker a page fault for every page reused, and with several threads each
// such call also interrupts all the process's CPUs to flush their address
// caches (on 8 workers a sixth of the time). A batch keeps what it has
// freed instead: a few MiB a worker.
void KeepFreedMemory() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

// A worker opens and closes about ten files a dataset, and Linux keeps one
// table of descriptors for the whole process: every open and close takes
// its lock, and on 8 workers they queued for it. A worker takes a table of
// its own instead (a copy, so it still holds what the process had open).
// Nothing it opens outlives the call that opened it, so no other thread
// needs to see it. Where the call is refused the table stays shared.
void OwnDescriptorTable() {
#if defined(__linux__)
    thread_local bool own = false;
    if (own) return;
    own = true;
    (void)unshare(CLONE_FILES);
#endif
}

}  // namespace

// The workers call the plug-in's exports side by side. That is safe for
// this module: each call reads its own dataset into records it allocates,
// the host heap's test counters and the reader's last read are per thread, and the one
// module-wide value an extraction writes (the current instance) is atomic. The batch
// never reads that value: each line names the sensor of its own record.
void RunCheckRecursive(HostOptions& options, const CheckTreeRequest& request) {
    std::error_code ec;
    const fs::path root = fs::u8path(request.directory);
    if (!fs::is_directory(root, ec)) {
        const bool exists = fs::exists(root, ec);
        const Diagnostic diagnostic{
            {}, "not a folder: " + request.directory + (exists ? "" : " (no such path)"),
            exists ? "for one volume file leave out --recursive" : "give the folder to search"};
        return ReportDiagnostic(options, diagnostic, kExitFailure);
    }
    PluginScope scope(options);
    if (!scope.loaded()) return;
    VolumeSearch search;
    search.maxDepth = request.maxDepth;
    search.maxEntries = static_cast<size_t>(request.maxEntries);
    // The count is not known while the walk streams: the line shows how far.
    Progress progress(!options.quiet && Progress::ForTerminal().enabled());
    progress.Step(0, 0, "searching " + TerminalSafe(request.directory));
    if (request.header && !options.json) std::cout << kHeader << '\n';
    BatchTally tally;
    const OrvuPlugin& plugin = scope.plugin();
    const int jobs = request.jobs > 0 ? request.jobs : AvailableCores();
    KeepFreedMemory();
    OrderedPipeline<fs::path, BatchLine> pipeline(
        jobs,
        [&plugin, &options, jobs](const fs::path& volume, BatchLine& line) {
            if (jobs > 1) OwnDescriptorTable();
            MakeLine(options, Examine(plugin, volume), &line);
        },
        [&](const fs::path& volume, const BatchLine& line) {
            progress.Done();
            EmitLine(line, &tally, jobs <= 1);
            progress.Step(tally.count, 0, TerminalSafe(volume.u8string()));
        },
        [] { std::cout.flush(); });
    VolumeVisitor visitor;
    visitor.volume = [&pipeline](const fs::path& volume) { pipeline.Push(volume); };
    // Every folder or entry the search could not check is told, and the
    // batch is then no clean success.
    bool passedOver = false;
    visitor.warning = [&progress, &passedOver](const std::string& warning) {
        progress.Done();
        passedOver = true;
        std::cerr << "orvu-host: " << TerminalSafe(warning) << '\n';
    };
    const bool complete = WalkVolumeFiles(root, search, visitor);
    pipeline.Finish();
    std::cout.flush();
    progress.Done();
    if (tally.count == 0) {
        std::cerr << "orvu-host: no volume file under " << TerminalSafe(request.directory) << '\n';
    }
    // A walk cut short may have passed over datasets: never a clean success.
    if (!complete) {
        std::cerr << "orvu-host: the search stopped early; datasets beyond it were not checked\n";
    }
    options.exitCode = tally.count > 0 && tally.allValid && complete && !passedOver ? kExitOk : kExitNegative;
}
