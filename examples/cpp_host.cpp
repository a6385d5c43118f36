// A host of the orvu plug-in in C++17 that reads the records themselves:
// the scene, the ephemeris and attitude nodes, the sensor, and the generic
// pushbroom parameters built from them. Every block the plug-in hands out
// has one owner here (a unique_ptr with the release function the platform
// or the module gives for it), and all of them go before the module is
// unloaded.
//
// Usage: orvu_cpp_host [PLUGIN] VOLUME
#include <dlfcn.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include <orvu/host_core.h>
#include <orvu/orbit_math.h>
#include <orvu/orvu.h>

namespace {

struct Module {
    explicit Module(const std::string& path) : handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        if (handle == nullptr) throw std::runtime_error(std::string("cannot load: ") + dlerror());
    }
    ~Module() { dlclose(handle); }
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    template <typename Function>
    Function* Get(const char* name) const {
        void* symbol = dlsym(handle, name);
        if (symbol == nullptr) throw std::runtime_error(std::string("no export ") + name);
        return reinterpret_cast<Function*>(symbol);
    }
    void* handle;
};

std::string Utf8(const char16_t* text) {
    std::string out;
    for (; text != nullptr && *text != 0; ++text) {
        const char32_t c = *text;  // the datasets' texts are in the basic plane
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// ASCII and Latin-1 paths only, which is what the sample uses.
std::u16string Wide(const std::string& text) {
    std::u16string out;
    for (unsigned char c : text) out += static_cast<char16_t>(c);
    return out;
}

struct ReportDeleter {
    void operator()(HostError* report) const { ErrorDispose(&report); }
};
using Report = std::unique_ptr<HostError, ReportDeleter>;

void Print(const UtcDateTime* t, const char* label) {
    if (t == nullptr) return;
    std::printf("%s %04d-%02d-%02d %02d:%02d:%09.6f\n", label, t->year, t->month, t->day, t->hour,
                t->minute, t->seconds);
}

void PrintRecords(const SensorMetaData& m) {
    const SceneRecord& scene = *m.scene;
    std::printf("%s, scene %s, %d x %d pixels, %d bits\n", Utf8(m.sensorTypeName).c_str(),
                Utf8(scene.sceneId).c_str(), scene.numColumns, scene.numRows, scene.bitsPerPixel);
    Print(scene.sweepStartUtc, "sweep start");
    const char* corner[] = {"upper left", "upper right", "lower right", "lower left"};
    for (int i = 0; i < 4; ++i) {
        const CornerPoint& point = scene.corners[i];
        std::printf("%-11s lat %.6f lon %.6f\n", corner[i], point.lat, point.lon);
    }
    const EphemerisRecord& eph = *m.ephemeris;
    std::printf("ephemeris: %d nodes every %g s\n", eph.count, eph.interval);
    if (eph.count > 0 && eph.nodes != nullptr && eph.nodes->count >= eph.count) {
        const auto* first = static_cast<const EphemerisNode*>(eph.nodes->nodes);
        Print(first->time, "first node");
        std::printf("  position %.3f %.3f %.3f m\n", first->x, first->y, first->z);
    }
    const AttitudeRecord& att = *m.attitude;
    std::printf("attitude: %d nodes every %g s\n", att.count, static_cast<double>(att.interval));
    const SensorRecord& sensor = *m.sensor;
    std::printf("pixel size %g, focal length %g\n", sensor.pixelSize, sensor.sensorScalar);
}

void PrintModel(const GenericPushbroomParams& p) {
    std::printf("model of %s: %d samples\n", Utf8(p.dateText).c_str(), p.sampleCount);
    std::printf("interior orientation %g %g %g %g %g %g\n", p.interiorOrientation[0],
                p.interiorOrientation[1], p.interiorOrientation[2], p.interiorOrientation[3],
                p.interiorOrientation[4], p.interiorOrientation[5]);
    if (p.sampleCount > 0 && p.samples != nullptr) {
        const OrbitSample& last = p.samples[p.sampleCount - 1];
        std::printf("last sample at %.3f s: %.3f %.3f %.3f m\n", last.time, last.x, last.y, last.z);
    }
}

int Run(const std::string& pluginPath, const std::string& volumePath) {
    Module module(pluginPath);
    auto isFileValid = module.Get<decltype(orvuIsFileValid)>("orvuIsFileValid");
    auto extract = module.Get<decltype(orvuExtractSensorMetaData)>("orvuExtractSensorMetaData");
    auto freeMetadata = module.Get<decltype(orvuFreeSensorMetaData)>("orvuFreeSensorMetaData");
    auto buildModel = module.Get<decltype(orvuExtractGenericParams)>("orvuExtractGenericParams");

    std::u16string volume = Wide(volumePath);
    int32_t flag = 0;
    if (isFileValid(volume.c_str(), nullptr, &flag) != 1) {
        std::printf("not a valid volume file\n");
        return 1;
    }
    // The module's own release function, so the deleter is bound to it.
    auto metadataDeleter = [freeMetadata](SensorMetaData* m) { freeMetadata(m); };
    std::unique_ptr<SensorMetaData, decltype(metadataDeleter)> metadata(nullptr, metadataDeleter);
    std::unique_ptr<GenericPushbroomParams, decltype(&ReleaseGenericParams)> params(
        nullptr, &ReleaseGenericParams);

    OrvuFileNames names{&volume[0], nullptr, nullptr, nullptr};
    OrvuDataset dataset{nullptr, &names};
    HostError* raw = nullptr;
    metadata.reset(extract(&dataset, nullptr, &raw));
    Report report(raw);
    if (report) {
        std::printf("report %s %d: %s\n", Utf8(report->operation).c_str(), report->location,
                    Utf8(report->message).c_str());
        return 1;
    }
    PrintRecords(*metadata);
    int32_t hostInt = 0;
    void* hostPointer = nullptr;
    params.reset(buildModel(metadata.get(), nullptr, nullptr, &hostInt, &hostPointer, &raw));
    report.reset(raw);
    if (report || !params) return 1;
    PrintModel(*params);
    return 0;  // params, then metadata, go before the module
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: orvu_cpp_host [PLUGIN] VOLUME\n");
        return 2;
    }
    try {
        return Run(argc == 3 ? argv[1] : ORVU_DEFAULT_PLUGIN, argv[argc - 1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvu_cpp_host: %s\n", e.what());
        return 2;
    }
}
