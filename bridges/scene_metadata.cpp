#include "bridges/scene_metadata.h"

#include <cmath>
#include <cstdio>

#include "bridges/json_numbers.h"
#include "core/native_file.h"

namespace {

using Flat = std::vector<std::pair<std::string, std::string>>;

std::string Real(double value) { return bridges::JsonDouble(value).dump(); }

void Text(Flat* flat, const std::string& key, const char16_t* text) {
    std::string utf8;
    if (text != nullptr && WideToUtf8(text, &utf8)) flat->emplace_back(key, utf8);
}

void Time(Flat* flat, const std::string& key, const UtcDateTime* time) {
    const std::string iso = IsoTime(time);
    if (!iso.empty()) flat->emplace_back(key + ".iso8601", iso);
}

void Scene(Flat* flat, const SceneRecord& s) {
    Text(flat, "scene.observationMode", s.observationMode);
    Text(flat, "scene.sceneId", s.sceneId);
    flat->emplace_back("scene.numRows", std::to_string(s.numRows));
    flat->emplace_back("scene.numColumns", std::to_string(s.numColumns));
    flat->emplace_back("scene.bitsPerPixel", std::to_string(s.bitsPerPixel));
    for (int k = 0; k < 4; ++k) {
        const std::string corner = "scene.corners[" + std::to_string(k) + "].";
        flat->emplace_back(corner + "lon", Real(s.corners[k].lon));
        flat->emplace_back(corner + "lat", Real(s.corners[k].lat));
    }
    flat->emplace_back("scene.sceneCenterLon", Real(s.sceneCenterLon));
    flat->emplace_back("scene.sceneCenterLat", Real(s.sceneCenterLat));
    flat->emplace_back("scene.columnOffset", Real(s.columnOffset));
    flat->emplace_back("scene.rowOffset", Real(s.rowOffset));
    Time(flat, "scene.sweepStartUtc", s.sweepStartUtc);
    Time(flat, "scene.sceneCenterUtc", s.sceneCenterUtc);
    flat->emplace_back("scene.scanLineInterval", Real(s.scanLineInterval));
    flat->emplace_back("scene.sunElevation", std::to_string(s.sunElevation));
    flat->emplace_back("scene.sunAzimuth", std::to_string(s.sunAzimuth));
}

}  // namespace

std::string IsoTime(const UtcDateTime* t) {
    if (t == nullptr || t->year < 1 || t->year > 9999 || t->month < 1 || t->month > 12 || t->day < 1 ||
        t->day > 31 || t->hour < 0 || t->hour > 23 || t->minute < 0 || t->minute > 59 ||
        !(t->seconds >= 0.0 && t->seconds < 61.0))
        return std::string();
    // Whole microseconds, rounded once, as the host prints them.
    const long long micro = std::llround(t->seconds * 1e6);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02lld.%06lldZ", t->year, t->month, t->day,
                  t->hour, t->minute, micro / 1000000, micro % 1000000);
    return text;
}

std::vector<std::pair<std::string, std::string>> FlatSceneMetadata(const SensorMetaData& metadata) {
    Flat flat;
    Text(&flat, "sourceFileName", metadata.sourceFileName);
    Text(&flat, "supportFileName", metadata.supportFileName);
    Text(&flat, "sensorTypeName", metadata.sensorTypeName);
    if (metadata.scene != nullptr) Scene(&flat, *metadata.scene);
    if (metadata.ephemeris != nullptr) {
        Time(&flat, "ephemeris.startUtc", metadata.ephemeris->startUtc);
        flat.emplace_back("ephemeris.count", std::to_string(metadata.ephemeris->count));
        flat.emplace_back("ephemeris.interval", Real(metadata.ephemeris->interval));
    }
    if (metadata.attitude != nullptr) {
        Time(&flat, "attitude.startUtc", metadata.attitude->startUtc);
        flat.emplace_back("attitude.count", std::to_string(metadata.attitude->count));
        flat.emplace_back("attitude.interval", Real(metadata.attitude->interval));
    }
    if (metadata.sensor != nullptr) {
        flat.emplace_back("sensor.sensorScalar", Real(metadata.sensor->sensorScalar));
        flat.emplace_back("sensor.pixelSize", Real(metadata.sensor->pixelSize));
    }
    return flat;
}
