// What an OrvuBridgeScene holds: the scene and the C views of it, which
// point into the scene's own strings.
#ifndef ORVU_BRIDGES_API_SCENE_HANDLE_H
#define ORVU_BRIDGES_API_SCENE_HANDLE_H

#include <string>
#include <vector>

#include "bridges/scene.h"
#include "orvu/bridges.h"

struct OrvuBridgeScene {
    BridgeScene scene;
    OrvuBridgeSceneInfo info{};
    std::vector<std::string> flatTexts;
    std::vector<const char*> flatItems;  // into flatTexts, null-terminated
};

// Fills info and the flat list from the scene; called once, when built.
void FinishSceneHandle(OrvuBridgeScene* handle);

#endif
