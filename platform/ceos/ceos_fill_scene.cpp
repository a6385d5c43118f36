#include <cstring>

#include "ceos/ceos_fill.h"
#include "host/host_core.h"

namespace ceos {

namespace {

bool SetText(char16_t** place, const std::string& ascii) {
    char16_t* text = static_cast<char16_t*>(HostAlloc(ascii.size() + 1, sizeof(char16_t)));
    if (text == nullptr) return false;
    for (size_t i = 0; i < ascii.size(); ++i) text[i] = char16_t(static_cast<unsigned char>(ascii[i]));
    HostFree(*place);
    *place = text;
    return true;
}

}  // namespace

bool SetTime(UtcDateTime** place, const UtcDateTime& value) {
    if (*place == nullptr) {
        *place = static_cast<UtcDateTime*>(HostAlloc(1, sizeof(UtcDateTime)));
        if (*place == nullptr) return false;
    }
    **place = value;
    (*place)->padding = 0;
    return true;
}

bool FillSceneHeader(const SceneHeaderData& d, SceneRecord* scene) {
    if (!d.ok) return true;
    if (d.rowsSet) scene->numRows = d.numRows;
    if (d.columnsSet) scene->numColumns = d.numColumns;
    if (d.cornersSet) std::memcpy(scene->corners, d.corners, sizeof scene->corners);
    if (d.centerLonSet) scene->sceneCenterLon = d.centerLon;
    if (d.centerLatSet) scene->sceneCenterLat = d.centerLat;
    if (d.sunElevationSet) scene->sunElevation = d.sunElevation;
    if (d.sunAzimuthSet) scene->sunAzimuth = d.sunAzimuth;
    bool ok = d.sceneId.empty() || SetText(&scene->sceneId, d.sceneId);
    if (d.centerTimeSet) ok = SetTime(&scene->sceneCenterUtc, d.centerUtc) && ok;
    return ok;
}

bool FillMapProjection(const MapProjectionData& d, SceneRecord* scene) {
    if (!d.ok) return true;
    if (d.scanRateSet) scene->scanLineInterval = d.scanLineInterval;
    bool ok = true;
    for (uint32_t b = 0; b < ORVU_SCENE_ARRAY_COUNT; ++b) {
        if (!d.blockSet[b]) continue;
        double*& array = scene->spareArrays[b];
        if (array == nullptr) array = static_cast<double*>(HostAlloc(ORVU_SCENE_ARRAY_DOUBLES, sizeof(double)));
        if (array == nullptr) {
            ok = false;
            continue;
        }
        std::memcpy(array, d.polynomials[b], sizeof d.polynomials[b]);
    }
    return ok;
}

bool FillRadiometric(const RadiometricData& d, SceneRecord* scene) {
    if (!d.ok || d.operationMode.empty()) return true;
    return SetText(&scene->observationMode, d.operationMode);
}

bool FillSweepStart(const UtcDateTime& sweep, SceneRecord* scene) {
    return SetTime(&scene->sweepStartUtc, sweep);
}

void FillSceneSensor(const SensorData& d, SceneRecord* scene) {
    if (!d.ok) return;
    scene->columnOffset = d.columnOffset;
    scene->rowOffset = d.rowOffset;
}

}  // namespace ceos

static_assert(ceos::led::kPolynomialBlocksMax == ORVU_SCENE_ARRAY_COUNT, "one array per block");
static_assert(ceos::led::kPolynomialDoubles == ORVU_SCENE_ARRAY_DOUBLES, "40 doubles per block");
