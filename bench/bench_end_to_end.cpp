// The plug-in as a host drives it (dlopen, orvuIsFileValid,
// orvuExtractSensorMetaData, orvuExtractGenericParams, release) against the
// least any implementation must do: one positioned read of each metadata
// range. Also the full-size scene against one-line image files, the bytes
// the process reads, and recognition in a crowded directory against one
// bare scan of it. Each figure is a ratio within this one run.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "host/host_core.h"
#include "host/orbit_math.h"
#include "orvu/orvu.h"
#include "plugin_loader.h"

namespace fs = std::filesystem;

namespace {

// A byte range one metadata read must cover.
struct Range {
    std::string path;
    uint64_t offset;
    uint64_t length;
};

struct Scene {
    std::string volume;
    std::u16string wideVolume;
    std::vector<Range> ranges;  // grouped by file, in file order
    uint64_t metadataBytes = 0;
    uint64_t metadataBytesWithoutTrailer = 0;
};

constexpr const char* kScenes[] = {"prism_full", "prism_one_line", "prism_lines_1", "avnir2"};

OrvuPlugin g_module;
std::string g_root;
std::map<std::string, Scene> g_scenes;
std::string g_crowdedDir;
std::u16string g_crowdedVolume;

std::u16string Widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

uint32_t BigU32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

bool ReadExactly(int fd, uint64_t offset, void* buffer, size_t length) {
    return pread(fd, buffer, length, off_t(offset)) == ssize_t(length);
}

// The volume, leader, supplementary and trailer files whole; of each image
// file its descriptor record and the prefix of its first image record.
Scene Describe(const std::string& dir) {
    Scene scene;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = dir + "/" + name;
        const std::string kind = name.substr(0, 4);
        if (kind == "VOL-") scene.volume = path;
        if (kind == "VOL-" || kind == "LED-" || kind == "SUP-" || kind == "TRL-") {
            const uint64_t size = fs::file_size(path);
            scene.ranges.push_back({path, 0, size});
            scene.metadataBytes += size;
            if (kind != "TRL-") scene.metadataBytesWithoutTrailer += size;
        } else if (kind == "IMG-") {
            const int fd = open(path.c_str(), O_RDONLY);
            uint8_t descriptor[720];
            if (fd < 0 || !ReadExactly(fd, 0, descriptor, sizeof descriptor)) std::abort();
            const uint32_t descriptorLength = BigU32(descriptor + 8);
            const uint32_t prefix = uint32_t(std::atoi(std::string(
                reinterpret_cast<const char*>(descriptor) + 280, 4).c_str()));
            close(fd);
            scene.ranges.push_back({path, 0, uint64_t(descriptorLength) + prefix});
            scene.metadataBytes += descriptorLength + prefix;
            scene.metadataBytesWithoutTrailer += descriptorLength + prefix;
        }
    }
    scene.wideVolume = Widen(scene.volume);
    return scene;
}

// The baseline: open each file once, one pread of each range, close.
uint64_t ReadMetadataOnce(const Scene& scene, std::vector<uint8_t>& buffer) {
    uint64_t sum = 0;
    for (const Range& r : scene.ranges) {
        const int fd = open(r.path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) std::abort();
        if (buffer.size() < r.length) buffer.resize(r.length);
        if (!ReadExactly(fd, r.offset, buffer.data(), r.length)) std::abort();
        sum += buffer[r.length - 1];
        close(fd);
    }
    return sum;
}

// The calls a pass cannot do without, replayed with the same bytes: a
// stat of the volume, the volume opened, sized and read, one scan of the
// directory (recognition), then the volume, leader, each image file's
// descriptor and first prefix, and the supplementary file, each opened,
// sized, read in one piece and closed (extraction). The trailer is not read.
uint64_t ReplayUnavoidableCalls(const Scene& scene, const std::string& dir,
                                std::vector<uint8_t>& buffer) {
    uint64_t sum = 0;
    struct stat info;
    if (::stat(scene.volume.c_str(), &info) != 0) std::abort();
    const auto readOne = [&](const Range& r) {
        const int fd = open(r.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0 || fstat(fd, &info) != 0) std::abort();
        if (buffer.size() < r.length) buffer.resize(r.length);
        if (!ReadExactly(fd, r.offset, buffer.data(), r.length)) std::abort();
        sum += buffer[r.length - 1];
        close(fd);
    };
    for (const Range& r : scene.ranges) {
        if (r.path == scene.volume) readOne(r);
    }
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) std::abort();
    while (const dirent* e = readdir(d)) sum += uint8_t(e->d_type);
    closedir(d);
    for (Range r : scene.ranges) {
        if (r.path.find("/TRL-") != std::string::npos) continue;
        // Of an image file the reader needs the descriptor and 34 bytes.
        if (r.path.find("/IMG-") != std::string::npos) r.length = std::min<uint64_t>(r.length, 720 + 34);
        readOne(r);
    }
    return sum;
}

bool g_markCalls = false;

// A line on stderr between exports, so that a system-call trace shows which
// export made which reads.
void Mark(const char* text) {
    if (g_markCalls) (void)!write(2, text, std::strlen(text));
}

// What a host does for one scene a user picks.
bool RunModule(const Scene& scene) {
    int32_t flag = 0;
    Mark("@@ orvuIsFileValid\n");
    const int32_t valid = g_module.isFileValid(scene.wideVolume.c_str(), nullptr, &flag);
    Mark("@@ orvuExtractSensorMetaData\n");
    char16_t* path = const_cast<char16_t*>(scene.wideVolume.c_str());
    OrvuFileNames names = {path, nullptr, nullptr, path};
    OrvuDataset dataset = {nullptr, &names};
    HostError* error = nullptr;
    SensorMetaData* metadata = g_module.extractSensorMetaData(&dataset, nullptr, &error);
    int32_t hostInt = 0;
    void* hostPointer = nullptr;
    Mark("@@ orvuExtractGenericParams\n");
    GenericPushbroomParams* params =
        metadata == nullptr ? nullptr
                            : g_module.extractGenericParams(metadata, nullptr, nullptr, &hostInt,
                                                            &hostPointer, &error);
    const bool ok = valid == 1 && metadata != nullptr && params != nullptr && error == nullptr &&
                    params->sampleCount > 0;
    benchmark::DoNotOptimize(params);
    ReleaseGenericParams(params);
    g_module.freeSensorMetaData(metadata);
    ErrorDispose(&error);
    Mark("@@ end\n");
    return ok;
}

__attribute__((noinline)) bool MeasuredPass(const Scene& scene) { return RunModule(scene); }

size_t ScanDirectory(const std::string& dir) {
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) std::abort();
    size_t n = 0;
    while (const dirent* e = readdir(d)) n += e->d_name[0] != 0;
    closedir(d);
    return n;
}

void BM_Module(benchmark::State& state, const char* name) {
    const Scene& scene = g_scenes.at(name);
    for (auto _ : state) {
        if (!RunModule(scene)) state.SkipWithError("the module rejected the scene");
    }
}

void BM_Baseline(benchmark::State& state, const char* name) {
    const Scene& scene = g_scenes.at(name);
    std::vector<uint8_t> buffer;
    for (auto _ : state) benchmark::DoNotOptimize(ReadMetadataOnce(scene, buffer));
}

void BM_IsFileValidCrowded(benchmark::State& state) {
    for (auto _ : state) {
        int32_t flag = 0;
        if (g_module.isFileValid(g_crowdedVolume.c_str(), nullptr, &flag) != 1) {
            state.SkipWithError("the module rejected the scene");
        }
    }
}

void BM_DirectoryScanCrowded(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ScanDirectory(g_crowdedDir));
}

BENCHMARK_CAPTURE(BM_Module, prism_full, "prism_full");
BENCHMARK_CAPTURE(BM_Baseline, prism_full, "prism_full");
BENCHMARK_CAPTURE(BM_Module, prism_one_line, "prism_one_line");
BENCHMARK_CAPTURE(BM_Baseline, prism_one_line, "prism_one_line");
BENCHMARK_CAPTURE(BM_Module, prism_lines_1, "prism_lines_1");
BENCHMARK_CAPTURE(BM_Baseline, prism_lines_1, "prism_lines_1");
BENCHMARK_CAPTURE(BM_Module, avnir2, "avnir2");
BENCHMARK_CAPTURE(BM_Baseline, avnir2, "avnir2");
BENCHMARK(BM_IsFileValidCrowded);
BENCHMARK(BM_DirectoryScanCrowded);

// Keeps each benchmark's fastest repetition: on a shared machine noise only
// ever adds time.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const std::string name = run.run_name.str();
            const double t = run.GetAdjustedCPUTime();
            auto it = best_.find(name);
            if (it == best_.end() || t < it->second) best_[name] = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Ratio(const std::string& a, const std::string& b) const {
        const auto x = best_.find(a), y = best_.find(b);
        return x == best_.end() || y == best_.end() ? std::numeric_limits<double>::quiet_NaN()
                                                    : x->second / y->second;
    }

private:
    std::map<std::string, double> best_;
};

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// a's cost over b's, the two run in alternation (a b, b a, ...) so that a
// load that comes and goes on the machine falls on both alike; the median
// of each side's times is kept.
template <typename A, typename B>
double PairedRatio(int rounds, A a, B b) {
    std::vector<double> ta, tb;
    ta.reserve(size_t(rounds));
    tb.reserve(size_t(rounds));
    for (int i = 0; i < rounds; ++i) {
        for (int k = 0; k < 2; ++k) {
            const bool aFirst = (i + k) % 2 == 0;
            const double t0 = ThreadSeconds();
            if (aFirst) a(); else b();
            const double t1 = ThreadSeconds();
            (aFirst ? ta : tb).push_back(t1 - t0);
        }
    }
    return Median(ta) / Median(tb);
}

uint64_t ReadChars() {
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") return value;
    }
    return 0;
}

// Bytes the process reads during one host pass, less what reading the
// counter itself costs.
uint64_t ModuleReadBytes(const Scene& scene) {
    const uint64_t a = ReadChars();
    const uint64_t b = ReadChars();
    const uint64_t counter = b - a;
    const uint64_t before = ReadChars();
    if (!RunModule(scene)) std::abort();
    const uint64_t after = ReadChars();
    return after - before - counter;
}

// ORVU_PAIRED_ROUNDS sets the rounds of each paired ratio (default 1000).
int PairedRounds() {
    const char* text = std::getenv("ORVU_PAIRED_ROUNDS");
    const int n = text != nullptr ? std::atoi(text) : 1000;
    return n > 0 ? n : 1;
}

bool Run(const std::string& command) {
    if (std::system(command.c_str()) == 0) return true;
    std::fprintf(stderr, "failed: %s\n", command.c_str());
    return false;
}

// The full-size scene with each image file cut after its first image
// record: every metadata byte the same, only the images shorter.
bool CutToOneLine(const std::string& from, const std::string& to) {
    std::error_code error;
    fs::copy(from, to, error);
    if (error) return false;
    for (const auto& entry : fs::directory_iterator(to)) {
        const std::string name = entry.path().filename();
        if (name.compare(0, 4, "IMG-") != 0) continue;
        const int fd = open(entry.path().c_str(), O_RDONLY);
        uint8_t head[12];
        uint8_t next[12];
        const bool ok = fd >= 0 && ReadExactly(fd, 0, head, sizeof head) &&
                        ReadExactly(fd, BigU32(head + 8), next, sizeof next);
        if (fd >= 0) close(fd);
        if (!ok) return false;
        fs::resize_file(entry.path(), uint64_t(BigU32(head + 8)) + BigU32(next + 8), error);
        if (error) return false;
    }
    return true;
}

bool MakeDatasets() {
    char pattern[] = "/tmp/orvu-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return false;
    g_root = pattern;
    const std::string synth = ORVU_SYNTH_PATH;
    const std::string quiet = " > /dev/null";
    if (!Run(synth + " --sensor prism --out " + g_root + "/prism_full" + quiet) ||
        !Run(synth + " --sensor prism --lines 1 --out " + g_root + "/prism_lines_1" + quiet) ||
        !Run(synth + " --sensor avnir2 --out " + g_root + "/avnir2" + quiet) ||
        !Run(synth + " --sensor prism --lines 1 --out " + g_root + "/crowded" + quiet)) {
        return false;
    }
    if (!CutToOneLine(g_root + "/prism_full", g_root + "/prism_one_line")) return false;
    for (const char* name : kScenes) g_scenes[name] = Describe(g_root + "/" + name);
    g_crowdedDir = g_root + "/crowded";
    for (int i = 0; i < 10000; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "/photo_%05d.jpg", i);
        std::ofstream(g_crowdedDir + name).put('x');
    }
    g_crowdedVolume = Widen(Describe(g_crowdedDir).volume);
    return true;
}

bool LoadModule() {
    std::string error;
    if (LoadPlugin(ORVU_MODULE_PATH, &g_module, &error)) return true;
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (!LoadModule() || !MakeDatasets()) {
        std::fprintf(stderr, "cannot load %s or write the datasets\n", ORVU_MODULE_PATH);
        return 1;
    }
    // --trace-once: one marked host pass per scene, for a system-call trace.
    if (argc > 1 && std::strcmp(argv[1], "--trace-once") == 0) {
        // Directory listings are kept only for directories at rest for a
        // few seconds, as a host's datasets are; these were just written.
        sleep(4);
        g_markCalls = true;
        bool ok = true;
        for (auto& [name, scene] : g_scenes) {
            const std::string line = "@@ scene " + scene.volume + "\n";
            Mark(line.c_str());
            ok = RunModule(scene) && ok;
        }
        std::error_code ignored;
        fs::remove_all(g_root, ignored);
        return ok ? 0 : 1;
    }
    // --once SCENE: one host pass on one scene after one unmeasured pass
    // (which binds the libraries' symbols and warms the heap, as any later
    // pass of a host finds them), for an instruction count
    // (valgrind --tool=callgrind --toggle-collect='*MeasuredPass*'; with
    // '*RunModule*' the first, cold pass counts too).
    if (argc > 2 && std::strcmp(argv[1], "--once") == 0) {
        const auto it = g_scenes.find(argv[2]);
        const bool ok = it != g_scenes.end() && RunModule(it->second) && MeasuredPass(it->second);
        std::error_code ignored;
        fs::remove_all(g_root, ignored);
        return ok ? 0 : 1;
    }
    for (auto& [name, scene] : g_scenes) {
        if (!RunModule(scene)) {
            std::fprintf(stderr, "the module rejects %s\n", scene.volume.c_str());
            return 1;
        }
    }
    // Read counts come before the timing loops, so that every figure is of
    // a warm cache, as the timings are.
    std::map<std::string, uint64_t> readBytes;
    for (auto& [name, scene] : g_scenes) readBytes[name] = ModuleReadBytes(scene);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (const char* name : kScenes) {
        std::printf("ratio end_to_end/%s module/baseline = %.3f\n", name,
                    reporter.Ratio(std::string("BM_Module/") + name, std::string("BM_Baseline/") + name));
    }
    std::printf("ratio image_size module prism_full/prism_one_line = %.3f\n",
                reporter.Ratio("BM_Module/prism_full", "BM_Module/prism_one_line"));
    // The writer's one-line scene also has a shorter attitude record.
    std::printf("ratio image_size module prism_full/prism_lines_1 = %.3f\n",
                reporter.Ratio("BM_Module/prism_full", "BM_Module/prism_lines_1"));
    std::printf("ratio crowded_directory isFileValid/scan = %.3f\n",
                reporter.Ratio("BM_IsFileValidCrowded", "BM_DirectoryScanCrowded"));
    // The same ratios with the two sides interleaved, which a noisy
    // machine disturbs far less than benchmarks run one after the other.
    const int rounds = PairedRounds();
    std::vector<uint8_t> buffer;
    for (const char* name : kScenes) {
        const Scene& scene = g_scenes.at(name);
        std::printf("paired end_to_end/%s module/baseline = %.3f\n", name,
                    PairedRatio(rounds, [&] { RunModule(scene); },
                                [&] { benchmark::DoNotOptimize(ReadMetadataOnce(scene, buffer)); }));
    }
    for (const char* name : kScenes) {
        const Scene& scene = g_scenes.at(name);
        const std::string dir = g_root + "/" + name;
        std::printf("paired replay/%s module/unavoidable_calls = %.3f\n", name,
                    PairedRatio(rounds, [&] { RunModule(scene); },
                                [&] { benchmark::DoNotOptimize(ReplayUnavoidableCalls(scene, dir, buffer)); }));
    }
    std::printf("paired image_size module prism_full/prism_one_line = %.3f\n",
                PairedRatio(rounds, [&] { RunModule(g_scenes.at("prism_full")); },
                            [&] { RunModule(g_scenes.at("prism_one_line")); }));
    std::printf("paired crowded_directory isFileValid/scan = %.3f\n",
                PairedRatio(rounds / 20 + 1,
                            [&] {
                                int32_t flag = 0;
                                g_module.isFileValid(g_crowdedVolume.c_str(), nullptr, &flag);
                            },
                            [&] { benchmark::DoNotOptimize(ScanDirectory(g_crowdedDir)); }));
    for (const auto& [name, scene] : g_scenes) {
        std::printf("bytes %s read=%llu metadata=%llu ratio=%.3f without_trailer=%llu ratio=%.3f\n",
                    name.c_str(), static_cast<unsigned long long>(readBytes[name]),
                    static_cast<unsigned long long>(scene.metadataBytes),
                    double(readBytes[name]) / double(scene.metadataBytes),
                    static_cast<unsigned long long>(scene.metadataBytesWithoutTrailer),
                    double(readBytes[name]) / double(scene.metadataBytesWithoutTrailer));
    }
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(g_root, ignored);
    return 0;
}
