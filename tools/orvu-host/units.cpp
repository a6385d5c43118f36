#include "units.h"

#include <cstring>

namespace {

struct UnitRule {
    const char* key;     // the leaf's own key
    const char* within;  // a part the path must hold, or ""
    const char* unit;
};

// First match wins; rules with a context come before the bare key.
constexpr UnitRule kRules[] = {
    // Attitude nodes carry x, y, z of their own, not positions.
    {"x", "attitude.", ""},
    {"y", "attitude.", ""},
    {"z", "attitude.", ""},
    {"seconds", "", "s"},
    {"time", "samples", "s"},
    {"startSecondsOfDay", "", "s"},
    {"scanLineInterval", "", "s"},
    {"interval", "", "s"},
    {"lon", "", "deg"},
    {"lat", "", "deg"},
    {"latitude", "", "deg"},
    {"longitude", "", "deg"},
    {"sceneCenterLon", "", "deg"},
    {"sceneCenterLat", "", "deg"},
    {"cornerLonLat", "", "deg"},
    {"sunElevation", "", "deg"},
    {"sunAzimuth", "", "deg"},
    {"x", "", "m"},
    {"y", "", "m"},
    {"z", "", "m"},
    {"vx", "", "m/s"},
    {"vy", "", "m/s"},
    {"vz", "", "m/s"},
    {"omega", "", "rad"},
    {"phi", "", "rad"},
    {"kappa", "", "rad"},
    {"sensorScalar", "", "m"},
    {"pixelSize", "", "m"},
    {"height", "", "m"},
    {"differenceMetres", "", "m"},
    {"differencePixels", "", "pixels"},
    {"pixel", "", "pixels"},
    {"leaderPixel", "", "pixels"},
    {"numColumns", "", "pixels"},
    {"numRows", "", "lines"},
    {"columnOffset", "", "pixels"},
    {"rowOffset", "", "pixels"},
    {"bitsPerPixel", "", "bits"},
};

// The last key of a flattened path, without array indices.
std::string LeafKey(const std::string& path) {
    std::string key = path.substr(path.rfind('.') == std::string::npos ? 0 : path.rfind('.') + 1);
    const size_t bracket = key.find('[');
    return bracket == std::string::npos ? key : key.substr(0, bracket);
}

}  // namespace

std::string UnitOf(const std::string& flatPath) {
    const std::string key = LeafKey(flatPath);
    for (const UnitRule& rule : kRules) {
        if (key != rule.key) continue;
        if (rule.within[0] != '\0' && flatPath.find(rule.within) == std::string::npos) continue;
        return rule.unit;
    }
    return "";
}
