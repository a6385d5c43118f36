// What the bridges (ISD, RPC, raw layout) take from a dataset: the
// pushbroom model on the plug-in's parameters and the few metadata values
// they carry over.
#ifndef ORVU_BRIDGES_SCENE_H
#define ORVU_BRIDGES_SCENE_H

#include <string>
#include <vector>

#include "ceos/leader_agreement.h"
#include "orbit/pushbroom_model.h"
#include "orvu/generic_params.h"
#include "plugin_loader.h"

struct BridgeScene {
    std::string volumePath;       // UTF-8, as resolved
    std::string sceneId;          // e.g. ALPSMN010002500
    std::string sensorName;       // the plug-in's sensor type name
    int32_t year = 0, month = 0, day = 0;  // of the sweep start (dateText)
    double startSecondsOfDay = 0.0;        // UTC of row 0
    double centreLatitude = 0.0, centreLongitude = 0.0;  // leader, degrees
    int32_t sunElevation = 0, sunAzimuth = 0;            // leader, degrees
    double cornerLatitude[4] = {}, cornerLongitude[4] = {};  // UL, UR, LR, LL
    std::string sweepStartUtc, centreUtc;  // ISO 8601, empty when unknown
    // Every line of `orvu-host metadata` as (path, value), without units;
    // empty for a scene made from a parameter record.
    std::vector<std::pair<std::string, std::string>> flat;
    PushbroomModel model{};
    // Asked for: an AVNIR-2 band (1..4) whose own model the bridge gives,
    // its offset from the model folded into the detector's position; 0
    // for the scene's model.
    int32_t band = 0;
    double bandAlong = 0.0, bandAcross = 0.0;  // the offset folded, rows and columns
    // The model given, against the leader's geolocation.
    LeaderAgreement leader;
};

// Extracts the metadata and the parameters of the volume (UTF-8) and builds
// the model (band scene->band's own when asked), held against the leader's
// geolocation. False with a one-line reason when any step fails; the
// plug-in's own report is part of the reason.
bool LoadBridgeScene(const OrvuPlugin& plugin, const std::string& volumePath, BridgeScene* scene,
                     std::string* reason);

// The model on a parameter record a host already holds.
bool SceneFromParams(const GenericPushbroomParams& params, BridgeScene* scene, std::string* reason);

// True for the AVNIR-2 sensor's name.
bool IsAvnirScene(const BridgeScene& scene);

#endif
