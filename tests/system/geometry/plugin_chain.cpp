#include "geometry/plugin_chain.h"

#include "host/host_core.h"
#include "host/orbit_math.h"
#include "orvu/orvu.h"
#include "plugin/module_loader.h"
#include "support_file.h"

namespace {

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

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
    const ScopedModule module;
    if (!module.loaded()) {
        *error = module.reason();
        return false;
    }
    const OrvuPlugin& exports = module.exports();
    // Which SUP file goes with the volume is the module's to say.
    std::u16string volume = Wide(volumePath), support = SupportFileOf(exports, volume);
    OrvuFileNames names{};
    names.datasetPath = &volume[0];
    names.supportPath = &support[0];
    OrvuDataset dataset{};
    dataset.files = &names;
    HostError* report = nullptr;
    SensorMetaData* metadata = exports.extractSensorMetaData(&dataset, nullptr, &report);
    if (report != nullptr) ErrorDispose(&report);
    if (metadata == nullptr || metadata->scene == nullptr) {
        exports.freeSensorMetaData(metadata);
        *error = "no metadata from " + volumePath;
        return false;
    }
    KeepLeader(*metadata->scene, result);
    int32_t hostInt = 0;
    void* hostPointer = nullptr;
    GenericPushbroomParams* params =
        exports.extractGenericParams(metadata, nullptr, nullptr, &hostInt, &hostPointer, &report);
    exports.freeSensorMetaData(metadata);
    if (params == nullptr) {
        *error = "no parameters from " + volumePath;
        return false;
    }
    result->modelStatus = PushbroomModelInit(params, &result->model);
    ReleaseGenericParams(params);
    return true;
}

::testing::AssertionResult WriteAndRunChain(const std::string& arguments, SynthDataset* dataset,
                                            ChainResult* result) {
    std::string error;
    if (!dataset->Write(arguments, &error)) return ::testing::AssertionFailure() << error;
    if (!RunChain(dataset->volume(), result, &error)) return ::testing::AssertionFailure() << error;
    if (result->modelStatus != PUSHBROOM_OK)
        return ::testing::AssertionFailure() << "model status " << result->modelStatus;
    return ::testing::AssertionSuccess();
}
