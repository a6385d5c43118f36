// One host pass (orvuIsFileValid, orvuExtractSensorMetaData,
// orvuExtractGenericParams, release) per scene, each export marked on
// stderr, for a system-call trace that check_trace.py counts against the
// budget. The module is loaded by path as a host loads it. Scenes: PRISM
// and AVNIR-2 as written, and each again with every name in lower case, as
// media written elsewhere carry them. Exit 1 when a pass fails.
//   pass_trace MODULE [--fresh]
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/host_core.h"
#include "host/orbit_math.h"
#include "orvu/orvu.h"
#include "plugin_loader.h"
#include "reliability/reliability_dataset.h"

namespace fs = std::filesystem;

namespace {

bool g_mark = false;

void Mark(const std::string& text) {
    if (g_mark) (void)!write(2, text.data(), text.size());
}

bool Pass(const OrvuPlugin& m, const fs::path& volume) {
    std::u16string wide = reliability::Wide(volume);
    int32_t flag = 0;
    Mark("@@ orvuIsFileValid\n");
    const int32_t valid = m.isFileValid(wide.c_str(), nullptr, &flag);
    Mark("@@ orvuExtractSensorMetaData\n");
    reliability::HostDataset dataset(wide, wide);
    HostError* error = nullptr;
    SensorMetaData* metadata = m.extractSensorMetaData(&dataset.record, nullptr, &error);
    Mark("@@ orvuExtractGenericParams\n");
    int32_t hostInt = 0;
    void* hostPointer = nullptr;
    GenericPushbroomParams* params =
        metadata == nullptr ? nullptr : m.extractGenericParams(metadata, nullptr, nullptr, &hostInt, &hostPointer, &error);
    const bool ok = valid == 1 && params != nullptr && params->sampleCount > 0 && error == nullptr;
    ReleaseGenericParams(params);
    m.freeSensorMetaData(metadata);
    ErrorDispose(&error);
    Mark("@@ end\n");
    return ok;
}

bool LowerCaseNames(const fs::path& dir) {
    std::error_code error;
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(dir, error)) paths.push_back(entry.path());
    for (const fs::path& path : paths) {
        std::string name = path.filename().string();
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        fs::rename(path, dir / name, error);
        if (error) return false;
    }
    return true;
}

fs::path Volume(const fs::path& dir) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 4 && (name.compare(0, 4, "VOL-") == 0 || name.compare(0, 4, "vol-") == 0)) {
            return entry.path();
        }
    }
    return dir / "VOL-missing";
}

}  // namespace

int main(int argc, char** argv) {
    OrvuPlugin module;
    const bool wait = !(argc == 3 && std::strcmp(argv[2], "--fresh") == 0);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: pass_trace MODULE [--fresh]\n");
        return 2;
    }
    std::string error;
    if (!LoadPlugin(argv[1], &module, &error)) {
        std::fprintf(stderr, "pass_trace: %s\n", error.c_str());
        return 2;
    }
    reliability::TempDir temp;
    const struct { const char* name; bool avnir; bool lower; } kScenes[] = {
        {"prism", false, false}, {"prism_lower", false, true},
        {"avnir2", true, false}, {"avnir2_lower", true, true}};
    std::vector<fs::path> volumes;
    for (const auto& scene : kScenes) {
        const fs::path dir = temp.path() / scene.name;
        if (!reliability::WriteDataset(dir, scene.avnir) || (scene.lower && !LowerCaseNames(dir))) {
            std::fprintf(stderr, "cannot write the %s scene\n", scene.name);
            return 1;
        }
        volumes.push_back(Volume(dir));
    }
    // A listing is kept only for a directory that has been still for a few
    // seconds (a change within the timestamp granularity would go unseen);
    // a host meets datasets at rest, so the passes wait until these are
    // (--fresh: not, to count the calls on a directory just written).
    if (wait) sleep(4);
    bool ok = true;
    // An unmarked pass first, so that the marked one finds the heap and
    // the caches as a host's later passes find them.
    for (const fs::path& volume : volumes) ok = Pass(module, volume) && ok;
    g_mark = true;
    for (const fs::path& volume : volumes) {
        Mark("@@ scene " + volume.string() + "\n");
        ok = Pass(module, volume) && ok;
    }
    if (!ok) std::fprintf(stderr, "a pass failed\n");
    UnloadPlugin(&module);
    return ok ? 0 : 1;
}
