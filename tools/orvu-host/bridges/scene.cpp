#include "bridges/scene.h"

#include <cstdio>
#include <iostream>

#include "core/native_file.h"
#include "dataset/session.h"
#include "diagnostics.h"
#include "host/orbit_math.h"
#include "plugin_scope.h"
#include "output/text.h"

namespace {

std::string Utf8OrEmpty(const char16_t* text) {
    std::string out;
    if (text == nullptr || !WideToUtf8(text, &out)) return std::string();
    return out;
}

// "year:month:day"; false unless all three are there and plausible.
bool ParseDate(const GenericPushbroomParams& params, BridgeScene* scene) {
    const std::string text = Utf8OrEmpty(params.dateText);
    int year = 0, month = 0, day = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%d:%d:%d%c", &year, &month, &day, &tail) != 3) return false;
    if (year < 1900 || year > 2200 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    scene->year = year;
    scene->month = month;
    scene->day = day;
    return true;
}

bool TakeMetadata(const SensorMetaData& metadata, BridgeScene* scene, std::string* reason) {
    if (metadata.scene == nullptr) {
        *reason = "the metadata has no scene record";
        return false;
    }
    const SceneRecord& record = *metadata.scene;
    scene->sceneId = Utf8OrEmpty(record.sceneId);
    scene->sensorName = Utf8OrEmpty(metadata.sensorTypeName);
    scene->centreLatitude = record.sceneCenterLat;
    scene->centreLongitude = record.sceneCenterLon;
    scene->sunElevation = record.sunElevation;
    scene->sunAzimuth = record.sunAzimuth;
    if (scene->sceneId.empty()) {
        *reason = "the scene has no scene ID";
        return false;
    }
    return true;
}

bool TakeParams(const GenericPushbroomParams& params, BridgeScene* scene, std::string* reason) {
    if (!ParseDate(params, scene)) {
        *reason = "the parameter record has no usable sweep date";
        return false;
    }
    scene->startSecondsOfDay = params.startSecondsOfDay;
    const int32_t status = PushbroomModelInit(&params, &scene->model);
    if (status != PUSHBROOM_OK) {
        *reason = std::string("no pushbroom model: ") + PushbroomStatusText(status);
        return false;
    }
    return true;
}

GenericPushbroomParams* ExtractParams(const OrvuPlugin& plugin, SensorMetaData* metadata) {
    int32_t hostInt = 0;
    void* hostPointer = nullptr;
    HostError* report = nullptr;
    GenericPushbroomParams* params =
        plugin.extractGenericParams(metadata, nullptr, nullptr, &hostInt, &hostPointer, &report);
    if (report != nullptr) {
        ShowAndDisposeReport(&report);
        ReleaseGenericParams(params);
        return nullptr;
    }
    return params;
}

}  // namespace

bool LoadBridgeScene(const OrvuPlugin& plugin, const std::string& argument, BridgeScene* scene,
                     std::string* reason) {
    DatasetSession session;
    if (!ResolveDatasetPath(argument, &scene->volumePath, reason) ||
        !OpenDatasetSession(plugin, scene->volumePath, &session, reason))
        return false;
    HostError* report = nullptr;
    SensorMetaData* metadata = ExtractMetadata(plugin, session, &report);
    if (report != nullptr || metadata == nullptr) {
        ShowAndDisposeReport(&report);
        plugin.freeSensorMetaData(metadata);
        *reason = "the plug-in could not read the dataset " + scene->volumePath;
        return false;
    }
    bool ok = TakeMetadata(*metadata, scene, reason);
    GenericPushbroomParams* params = ok ? ExtractParams(plugin, metadata) : nullptr;
    plugin.freeSensorMetaData(metadata);
    if (ok && params == nullptr) {
        *reason = "the plug-in returned no parameter record";
        ok = false;
    }
    if (ok) ok = TakeParams(*params, scene, reason);
    ReleaseGenericParams(params);
    return ok;
}

void RefuseBridge(HostOptions& options, const std::string& what, const std::string& reason) {
    ReportDiagnostic(options, Diagnostic{{}, what + ": " + reason, ""}, kExitNegative);
}
