// What the bridges (isd, rpc) take from a dataset: the pushbroom model on
// the plug-in's parameters and the few metadata values they carry over.
#ifndef ORVU_HOST_BRIDGE_SCENE_H
#define ORVU_HOST_BRIDGE_SCENE_H

#include <string>

#include "commands.h"
#include "ceos/leader_agreement.h"
#include "orbit/pushbroom_model.h"

struct BridgeScene {
    std::string volumePath;       // UTF-8, as resolved
    std::string sceneId;          // e.g. ALPSMN010002500
    std::string sensorName;       // the plug-in's sensor type name
    int32_t year = 0, month = 0, day = 0;  // of the sweep start (dateText)
    double startSecondsOfDay = 0.0;        // UTC of row 0
    double centreLatitude = 0.0, centreLongitude = 0.0;  // leader, degrees
    int32_t sunElevation = 0, sunAzimuth = 0;            // leader, degrees
    PushbroomModel model{};
    // Asked for: an AVNIR-2 band (1..4) whose own model the bridge gives,
    // its offset from the model folded into the detector's position; 0
    // for the scene's model.
    int32_t band = 0;
    double bandAlong = 0.0, bandAcross = 0.0;  // the offset folded, rows and columns
    // The model given, against the leader's geolocation.
    LeaderAgreement leader;
};

// Resolves the argument, extracts the metadata and the parameters and builds
// the model. False with a one-line reason when any step fails; the plug-in's
// own reports are shown on stderr.
bool LoadBridgeScene(const OrvuPlugin& plugin, const std::string& argument, BridgeScene* scene,
                     std::string* reason);

// Prints "orvu-host: <what>: <reason>" and sets the exit status for a
// dataset that cannot be bridged (1).
void RefuseBridge(HostOptions& options, const std::string& what, const std::string& reason);

#endif
