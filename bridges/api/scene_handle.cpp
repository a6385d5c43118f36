#include "bridges/api/scene_handle.h"

void FinishSceneHandle(OrvuBridgeScene* handle) {
    const BridgeScene& s = handle->scene;
    OrvuBridgeSceneInfo& info = handle->info;
    info.volumePath = s.volumePath.c_str();
    info.sceneId = s.sceneId.c_str();
    info.sensorName = s.sensorName.c_str();
    info.sweepStartUtc = s.sweepStartUtc.c_str();
    info.centreUtc = s.centreUtc.c_str();
    info.rows = s.model.numRows;
    info.columns = s.model.numColumns;
    info.isAvnir = IsAvnirScene(s) ? 1 : 0;
    info.sunElevation = s.sunElevation;
    info.sunAzimuth = s.sunAzimuth;
    info.centreLatitude = s.centreLatitude;
    info.centreLongitude = s.centreLongitude;
    for (int k = 0; k < 4; ++k) {
        info.cornerLatitude[k] = s.cornerLatitude[k];
        info.cornerLongitude[k] = s.cornerLongitude[k];
    }
    handle->flatTexts.clear();
    for (const auto& item : s.flat) handle->flatTexts.push_back(item.first + "=" + item.second);
    handle->flatItems.clear();
    for (const std::string& text : handle->flatTexts) handle->flatItems.push_back(text.c_str());
    handle->flatItems.push_back(nullptr);
}
