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

bool FillSceneHeader(const SceneHeaderData& header, SceneRecord* scene) {
    if (!header.ok) return true;
    if (header.rowsSet) scene->numRows = header.numRows;
    if (header.columnsSet) scene->numColumns = header.numColumns;
    if (header.cornersSet) std::memcpy(scene->corners, header.corners, sizeof scene->corners);
    if (header.centerLonSet) scene->sceneCenterLon = header.centerLon;
    if (header.centerLatSet) scene->sceneCenterLat = header.centerLat;
    if (header.sunElevationSet) scene->sunElevation = header.sunElevation;
    if (header.sunAzimuthSet) scene->sunAzimuth = header.sunAzimuth;
    bool ok = header.sceneId.empty() || SetText(&scene->sceneId, header.sceneId);
    if (header.centerTimeSet) ok = SetTime(&scene->sceneCenterUtc, header.centerUtc) && ok;
    return ok;
}

bool FillMapProjection(const MapProjectionData& projection, SceneRecord* scene) {
    if (!projection.ok) return true;
    if (projection.scanRateSet) scene->scanLineInterval = projection.scanLineInterval;
    bool ok = true;
    for (uint32_t b = 0; b < ORVU_SCENE_ARRAY_COUNT; ++b) {
        if (!projection.blockSet[b]) continue;
        double*& array = scene->spareArrays[b];
        if (array == nullptr) array = static_cast<double*>(HostAlloc(ORVU_SCENE_ARRAY_DOUBLES, sizeof(double)));
        if (array == nullptr) {
            ok = false;
            continue;
        }
        std::memcpy(array, projection.polynomials[b], sizeof projection.polynomials[b]);
    }
    return ok;
}

bool FillRadiometric(const RadiometricData& radiometric, SceneRecord* scene) {
    if (!radiometric.ok || radiometric.operationMode.empty()) return true;
    return SetText(&scene->observationMode, radiometric.operationMode);
}

bool FillSweepStart(const UtcDateTime& sweep, SceneRecord* scene) {
    return SetTime(&scene->sweepStartUtc, sweep);
}

void FillSceneSensor(const SensorData& sensor, SceneRecord* scene) {
    if (!sensor.ok) return;
    scene->columnOffset = sensor.columnOffset;
    scene->rowOffset = sensor.rowOffset;
}

}  // namespace ceos

static_assert(ceos::led::kPolynomialBlocksMax == ORVU_SCENE_ARRAY_COUNT, "one array per block");
static_assert(ceos::led::kPolynomialDoubles == ORVU_SCENE_ARRAY_DOUBLES, "40 doubles per block");
