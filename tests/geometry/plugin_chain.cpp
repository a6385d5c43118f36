#include "geometry/plugin_chain.h"

#include <dlfcn.h>

#include <cstdlib>
#include <memory>

#include "host/host_core.h"
#include "host/orbit_math.h"
#include "orvu/orvu.h"

namespace {

struct Exports {
    decltype(&orvuExtractSensorMetaData) extract = nullptr;
    decltype(&orvuFreeSensorMetaData) release = nullptr;
    decltype(&orvuExtractGenericParams) params = nullptr;
};

struct Library {
    void* handle = nullptr;
    ~Library() {
        if (handle != nullptr) dlclose(handle);
    }
};

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The SUP sibling of a volume file: same directory, "VOL" replaced by "SUP".
std::string SupportOf(const std::string& volume) {
    const size_t slash = volume.find_last_of('/');
    const size_t at = volume.find("VOL", slash == std::string::npos ? 0 : slash);
    if (at == std::string::npos) return volume;
    std::string support = volume;
    support.replace(at, 3, "SUP");
    return support;
}

bool Load(Library* library, Exports* exports, std::string* error) {
    const char* dir = std::getenv("ORVU_BIN_DIR");
    const std::string path = std::string(dir != nullptr ? dir : ".") + "/" ORVU_MODULE_FILE;
    library->handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library->handle == nullptr) {
        *error = "cannot load " + path;
        return false;
    }
    exports->extract = reinterpret_cast<decltype(exports->extract)>(
        dlsym(library->handle, "orvuExtractSensorMetaData"));
    exports->release = reinterpret_cast<decltype(exports->release)>(
        dlsym(library->handle, "orvuFreeSensorMetaData"));
    exports->params = reinterpret_cast<decltype(exports->params)>(
        dlsym(library->handle, "orvuExtractGenericParams"));
    if (!exports->extract || !exports->release || !exports->params) {
        *error = "an export is missing from " + path;
        return false;
    }
    return true;
}

void KeepLeader(const SceneRecord& scene, ChainResult* result) {
    for (int k = 0; k < 4; ++k) {
        result->leaderLonLat[k][0] = scene.corners[k].lon;
        result->leaderLonLat[k][1] = scene.corners[k].lat;
    }
    result->leaderLonLat[4][0] = scene.sceneCenterLon;
    result->leaderLonLat[4][1] = scene.sceneCenterLat;
}

}  // namespace

bool RunChain(const std::string& volumePath, ChainResult* result, std::string* error) {
    Library library;
    Exports exports;
    if (!Load(&library, &exports, error)) return false;
    std::u16string volume = Wide(volumePath), support = Wide(SupportOf(volumePath));
    OrvuFileNames names{};
    names.datasetPath = &volume[0];
    names.supportPath = &support[0];
    OrvuDataset dataset{};
    dataset.files = &names;
    HostError* report = nullptr;
    SensorMetaData* metadata = exports.extract(&dataset, nullptr, &report);
    if (report != nullptr) ErrorDispose(&report);
    if (metadata == nullptr || metadata->scene == nullptr) {
        exports.release(metadata);
        *error = "no metadata from " + volumePath;
        return false;
    }
    KeepLeader(*metadata->scene, result);
    int32_t hostInt = 0;
    void* hostPointer = nullptr;
    GenericPushbroomParams* params =
        exports.params(metadata, nullptr, nullptr, &hostInt, &hostPointer, &report);
    exports.release(metadata);
    if (params == nullptr) {
        *error = "no parameters from " + volumePath;
        return false;
    }
    result->modelStatus = PushbroomModelInit(params, &result->model);
    ReleaseGenericParams(params);
    return true;
}
