#include "check_recursive.h"

#include <iostream>
#include <system_error>

#include "check_fields.h"
#include "dataset_session.h"
#include "plugin_scope.h"
#include "report_progress.h"
#include "sensor_shown.h"
#include "core/terminal_text.h"
#include "text_output.h"
#include "tree_sink.h"
#include "core/native_file.h"

namespace fs = std::filesystem;

namespace {

using json = nlohmann::ordered_json;

struct Verdict {
    std::string path;
    bool valid = false;
    int32_t flag = -1;
    std::string sensor, sceneId, problem;
};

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

Verdict Examine(const OrvuPlugin& plugin, const fs::path& volume) {
    Verdict v;
    v.path = volume.u8string();
    std::u16string wide;
    if (!Utf8ToWide(v.path, &wide)) {
        v.problem = "path is not valid UTF-8";
        return v;
    }
    v.valid = plugin.isFileValid(wide.c_str(), nullptr, &v.flag) == 1;
    if (!v.valid) return v;
    // A valid volume is also read, so a damaged leader or supplement shows.
    DatasetSession session;
    std::string error;
    if (!OpenDatasetSession(plugin, v.path, &session, &error)) {
        v.problem = error;
        return v;
    }
    HostError* report = nullptr;
    SensorMetaData* metadata = ExtractMetadata(plugin, session, &report);
    if (report != nullptr) v.problem = FirstMessage(&report);
    if (metadata != nullptr) {
        v.sensor = ShownSensor(metadata, v.path).name;
        if (metadata->scene != nullptr) v.sceneId = Utf8(metadata->scene->sceneId);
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
    return line;
}

// "valid", "invalid" or "unreadable" (valid volume, but reading failed).
std::string Status(const Verdict& v) {
    if (!v.valid) return "invalid";
    return v.problem.empty() ? "valid" : "unreadable";
}

}  // namespace

void RunCheckRecursive(HostOptions& options, const std::string& directory, int maxDepth) {
    std::error_code ec;
    const fs::path root = fs::u8path(directory);
    if (!fs::is_directory(root, ec)) return FailCommand(options, "not a folder: " + directory);
    PluginScope scope(options);
    if (!scope.loaded()) return;
    VolumeSearch search;
    search.maxDepth = maxDepth;
    Progress progress = Progress::ForTerminal();
    progress.Step(0, 0, "searching " + TerminalSafe(directory));  // no count yet
    const VolumeSearchResult found = FindVolumeFiles(root, search);
    progress.Done();
    for (const auto& warning : found.warnings) {
        std::cerr << "orvu-host: " << TerminalSafe(warning) << '\n';
    }
    bool allValid = !found.volumes.empty();
    const long total = static_cast<long>(found.volumes.size());
    for (long i = 0; i < total; ++i) {
        const fs::path& volume = found.volumes[static_cast<size_t>(i)];
        progress.Step(i + 1, total, TerminalSafe(volume.u8string()));
        const Verdict v = Examine(scope.plugin(), volume);
        progress.Done();
        allValid = allValid && v.valid && v.problem.empty();
        if (options.json) {
            std::cout << JsonDump(VerdictJson(v)) << '\n';
        } else {
            // Fixed columns, "-" for what is unknown, so the lines sort and cut.
            std::cout << TsvLine({Status(v), v.path, v.sensor, v.sceneId, v.problem}) << '\n';
        }
        std::cout.flush();
    }
    if (found.volumes.empty()) {
        std::cerr << "orvu-host: no volume file under " << TerminalSafe(directory) << '\n';
    }
    options.exitCode = allValid ? kExitOk : kExitNegative;
}
