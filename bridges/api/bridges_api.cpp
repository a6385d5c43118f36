// The C interface of the bridges library: each export a firewall (nothing
// thrown leaves it), reasons handed out as malloc'd text.
#include "orvu/bridges.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "bridges/api/plugin_beside.h"
#include "bridges/api/scene_handle.h"
#include "bridges/heights.h"
#include "bridges/isd/build.h"
#include "bridges/rpc/errors.h"
#include "bridges/rpc/scene_fit.h"
#include "bridges/volume_of.h"
#include "bridges/vrt/layout.h"
#include "core/native_file.h"

namespace {

char* Copy(const std::string& text) {
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (out != nullptr) std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

void Give(char** reason, const std::string& text) {
    if (reason != nullptr) *reason = Copy(text);
}

// The plug-in is not asked from two threads at once.
std::mutex& PluginCalls() {
    static std::mutex lock;
    return lock;
}

bool Heights(double low, double high, HeightRange* range, char** reason) {
    if (!(low < high) || !(low >= -kBridgeHeightLimit) || !(high <= kBridgeHeightLimit)) {
        Give(reason, "the height range wants LOW < HIGH, both within +-20000 m");
        return false;
    }
    range->low = low;
    range->high = high;
    return true;
}

void ToC(const RpcModel& in, OrvuRpc* out) {
    static_assert(kRpcTerms == ORVU_RPC_TERMS, "twenty terms");
    *out = OrvuRpc{in.lineOff, in.sampOff, in.latOff, in.lonOff, in.heightOff, in.lineScale, in.sampScale,
                   in.latScale, in.lonScale, in.heightScale, {}, {}, {}, {}, in.minLon, in.minLat,
                   in.maxLon, in.maxLat, in.errBias, in.errRand};
    std::memcpy(out->lineNum, in.lineNum, sizeof in.lineNum);
    std::memcpy(out->lineDen, in.lineDen, sizeof in.lineDen);
    std::memcpy(out->sampNum, in.sampNum, sizeof in.sampNum);
    std::memcpy(out->sampDen, in.sampDen, sizeof in.sampDen);
}

RpcModel FromC(const OrvuRpc& in) {
    RpcModel out;
    out.lineOff = in.lineOff, out.sampOff = in.sampOff, out.latOff = in.latOff, out.lonOff = in.lonOff;
    out.heightOff = in.heightOff, out.lineScale = in.lineScale, out.sampScale = in.sampScale;
    out.latScale = in.latScale, out.lonScale = in.lonScale, out.heightScale = in.heightScale;
    std::memcpy(out.lineNum, in.lineNum, sizeof out.lineNum);
    std::memcpy(out.lineDen, in.lineDen, sizeof out.lineDen);
    std::memcpy(out.sampNum, in.sampNum, sizeof out.sampNum);
    std::memcpy(out.sampDen, in.sampDen, sizeof out.sampDen);
    out.minLon = in.minLon, out.minLat = in.minLat, out.maxLon = in.maxLon, out.maxLat = in.maxLat;
    out.errBias = in.errBias, out.errRand = in.errRand;
    return out;
}

void ToC(const RpcFigures& in, OrvuRpcFigures* out) {
    *out = OrvuRpcFigures{in.maxResidual, in.rmsResidual, in.maxLine, in.maxSample, in.condition,
                          in.fitPoints, in.checkPoints, kRpcMaxResidual, kRpcMaxCondition};
}

bool ToC(const VrtPlan& plan, OrvuRawLayout* out) {
    out->width = plan.width;
    out->height = plan.height;
    out->mosaic = plan.mosaic ? 1 : 0;
    out->bitsPerPixel = plan.dataType == "Byte" ? 8 : 16;
    out->count = static_cast<int32_t>(plan.sources.size());
    out->sources = static_cast<OrvuRawSource*>(std::calloc(plan.sources.size() + 1, sizeof(OrvuRawSource)));
    if (out->sources == nullptr) return false;
    for (size_t i = 0; i < plan.sources.size(); ++i) {
        const VrtSource& s = plan.sources[i];
        out->sources[i] = OrvuRawSource{Copy(s.path), s.ccd, 0, s.imageOffset, s.pixelOffset,
                                        s.lineOffset, s.columns, s.firstColumn};
        if (out->sources[i].path == nullptr) return false;
    }
    return true;
}

}  // namespace

extern "C" {

char* orvuBridgeVolumeOf(const char* path, char** reason) try {
    if (reason != nullptr) *reason = nullptr;
    std::string volume, why;
    if (path == nullptr || !VolumeOf(path, &volume, &why)) {
        Give(reason, path == nullptr ? "no path" : why);
        return nullptr;
    }
    return Copy(volume);
} catch (...) {
    Give(reason, "internal error while naming the volume");
    return nullptr;
}

int orvuBridgeIsVolume(const char* pluginPath, const char* path, char** reason) try {
    if (reason != nullptr) *reason = nullptr;
    std::string why;
    const OrvuPlugin* plugin = PluginAt(pluginPath, &why);
    if (plugin == nullptr) {
        Give(reason, why);
        return -1;
    }
    std::u16string wide;
    if (path == nullptr || !Utf8ToWide(path, &wide)) return 0;
    int32_t flag = 0;
    std::lock_guard<std::mutex> hold(PluginCalls());
    return plugin->isFileValid(wide.c_str(), nullptr, &flag) == 1 ? 1 : 0;
} catch (...) {
    Give(reason, "internal error while recognising the volume");
    return -1;
}

OrvuBridgeScene* orvuBridgeSceneOpen(const char* pluginPath, const char* volumePath, char** reason) try {
    if (reason != nullptr) *reason = nullptr;
    if (volumePath == nullptr) {
        Give(reason, "no volume path");
        return nullptr;
    }
    std::string why;
    const OrvuPlugin* plugin = PluginAt(pluginPath, &why);
    auto scene = std::make_unique<OrvuBridgeScene>();
    bool ok = plugin != nullptr;
    if (ok) {
        std::lock_guard<std::mutex> hold(PluginCalls());
        ok = LoadBridgeScene(*plugin, volumePath, &scene->scene, &why);
    }
    if (!ok) {
        Give(reason, why);
        return nullptr;
    }
    FinishSceneHandle(scene.get());
    return scene.release();
} catch (...) {
    Give(reason, "internal error while opening the scene");
    return nullptr;
}

OrvuBridgeScene* orvuBridgeSceneFromParams(const GenericPushbroomParams* params, const char* sceneId,
                                           const char* sensorName, char** reason) try {
    if (reason != nullptr) *reason = nullptr;
    if (params == nullptr) {
        Give(reason, "no parameter record");
        return nullptr;
    }
    auto scene = std::make_unique<OrvuBridgeScene>();
    scene->scene.sceneId = sceneId != nullptr ? sceneId : "";
    scene->scene.sensorName = sensorName != nullptr ? sensorName : "";
    std::string why;
    if (!SceneFromParams(*params, &scene->scene, &why)) {
        Give(reason, why);
        return nullptr;
    }
    FinishSceneHandle(scene.get());
    return scene.release();
} catch (...) {
    Give(reason, "internal error while building the scene");
    return nullptr;
}

void orvuBridgeSceneRelease(OrvuBridgeScene* scene) { delete scene; }

const OrvuBridgeSceneInfo* orvuBridgeSceneInfo(const OrvuBridgeScene* scene) {
    return scene != nullptr ? &scene->info : nullptr;
}

const char* const* orvuBridgeSceneMetadata(const OrvuBridgeScene* scene) {
    return scene != nullptr ? scene->flatItems.data() : nullptr;
}

int orvuBridgeGroundToImage(const OrvuBridgeScene* scene, double latitude, double longitude, double height,
                            double* column, double* row) {
    if (scene == nullptr || column == nullptr || row == nullptr) return -1;
    return PushbroomGroundToImage(&scene->scene.model, latitude, longitude, height, column, row, nullptr) ==
                   PUSHBROOM_OK
               ? 0
               : -1;
}

int orvuBridgeImageToGround(const OrvuBridgeScene* scene, double column, double row, double height,
                            double* latitude, double* longitude) {
    if (scene == nullptr || latitude == nullptr || longitude == nullptr) return -1;
    return PushbroomImageToGround(&scene->scene.model, column, row, height, latitude, longitude) ==
                   PUSHBROOM_OK
               ? 0
               : -1;
}

int orvuBridgeFitRpc(const OrvuBridgeScene* scene, double lowHeight, double highHeight, OrvuRpc* rpc,
                     OrvuRpcFigures* figures, char** reason) try {
    if (reason != nullptr) *reason = nullptr;
    HeightRange heights;
    if (scene == nullptr || rpc == nullptr || figures == nullptr) {
        Give(reason, "no scene");
        return ORVU_RPC_FAILED;
    }
    if (!Heights(lowHeight, highHeight, &heights, reason)) return ORVU_RPC_FAILED;
    RpcModel model;
    RpcFigures found;
    std::string verdict, why;
    if (!FitScene(scene->scene.model, heights, &model, &found, &verdict, &why)) {
        Give(reason, why);
        return ORVU_RPC_FAILED;
    }
    SetRpcErrors(scene->scene, found, &model);
    ToC(model, rpc);
    ToC(found, figures);
    if (verdict.empty()) return ORVU_RPC_OK;
    Give(reason, verdict);
    return ORVU_RPC_REFUSED;
} catch (...) {
    Give(reason, "internal error in the RPC fit");
    return ORVU_RPC_FAILED;
}

char** orvuBridgeRpcItems(const OrvuRpc* rpc) try {
    if (rpc == nullptr) return nullptr;
    RpcItem items[kRpcItemCount];
    RpcItems(FromC(*rpc), items);
    char** list = static_cast<char**>(std::calloc(kRpcItemCount + 1, sizeof(char*)));
    for (int k = 0; list != nullptr && k < kRpcItemCount; ++k) {
        list[k] = Copy(items[k].key + "=" + items[k].value);
        if (list[k] == nullptr) {
            orvuBridgeFreeList(list);
            return nullptr;
        }
    }
    return list;
} catch (...) {
    return nullptr;
}

char* orvuBridgeRpcText(const OrvuRpc* rpc) try {
    return rpc != nullptr ? Copy(RpcText(FromC(*rpc))) : nullptr;
} catch (...) {
    return nullptr;
}

char* orvuBridgeIsd(const OrvuBridgeScene* scene, double lowHeight, double highHeight, char** reason) try {
    if (reason != nullptr) *reason = nullptr;
    HeightRange heights;
    if (scene == nullptr) {
        Give(reason, "no scene");
        return nullptr;
    }
    if (!Heights(lowHeight, highHeight, &heights, reason)) return nullptr;
    nlohmann::ordered_json isd;
    std::string why;
    if (!BuildIsd(scene->scene, heights, &isd, &why)) {
        Give(reason, why);
        return nullptr;
    }
    return Copy(isd.dump(2) + "\n");
} catch (...) {
    Give(reason, "internal error while building the ISD");
    return nullptr;
}

OrvuRawLayout* orvuBridgeRawLayout(const OrvuBridgeScene* scene, char** reason) try {
    if (reason != nullptr) *reason = nullptr;
    if (scene == nullptr || scene->scene.volumePath.empty()) {
        Give(reason, "the scene has no image files");
        return nullptr;
    }
    VrtPlan plan;
    std::string why;
    if (!PlanVrt(scene->scene, &plan, &why)) {
        Give(reason, why);
        return nullptr;
    }
    auto* layout = static_cast<OrvuRawLayout*>(std::calloc(1, sizeof(OrvuRawLayout)));
    if (layout == nullptr || !ToC(plan, layout)) {
        orvuBridgeRawLayoutRelease(layout);
        Give(reason, "out of memory");
        return nullptr;
    }
    return layout;
} catch (...) {
    Give(reason, "internal error while reading the image layout");
    return nullptr;
}

void orvuBridgeRawLayoutRelease(OrvuRawLayout* layout) {
    if (layout == nullptr) return;
    for (int32_t i = 0; layout->sources != nullptr && i < layout->count; ++i) std::free(layout->sources[i].path);
    std::free(layout->sources);
    std::free(layout);
}

void orvuBridgeFree(void* text) { std::free(text); }

void orvuBridgeFreeList(char** list) {
    for (char** item = list; item != nullptr && *item != nullptr; ++item) std::free(*item);
    std::free(list);
}

}  // extern "C"
