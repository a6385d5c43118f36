#include "units.h"

#include <iterator>

namespace {

struct UnitRule {
    std::string_view key;     // the leaf's own key
    std::string_view within;  // a part the path must hold, or ""
    std::string_view unit;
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
std::string_view LeafKey(std::string_view path) {
    const size_t dot = path.rfind('.');
    std::string_view key = path.substr(dot == std::string_view::npos ? 0 : dot + 1);
    return key.substr(0, key.find('['));
}

// The rules of each key length, in their order: the flat output asks for
// the unit of every number it prints, so only keys of the right length
// are compared.
constexpr size_t kLongestKey = 24;
struct RulesByLength {
    unsigned char index[kLongestKey + 1][std::size(kRules)] = {};
    unsigned char count[kLongestKey + 1] = {};
    constexpr RulesByLength() {
        for (size_t i = 0; i < std::size(kRules); ++i) {
            const size_t length = kRules[i].key.size();
            index[length][count[length]++] = static_cast<unsigned char>(i);
        }
    }
};
constexpr RulesByLength kByLength;
static_assert([] {
    for (const UnitRule& rule : kRules) {
        if (rule.key.size() > kLongestKey) return false;
    }
    return true;
}(), "a unit rule's key is longer than kLongestKey");

}  // namespace

std::string_view UnitOfPath(std::string_view flatPath) {
    const std::string_view key = LeafKey(flatPath);
    if (key.size() > kLongestKey) return "";
    for (size_t k = 0; k < kByLength.count[key.size()]; ++k) {
        const UnitRule& rule = kRules[kByLength.index[key.size()][k]];
        if (key != rule.key) continue;
        if (!rule.within.empty() && flatPath.find(rule.within) == std::string_view::npos) continue;
        return rule.unit;
    }
    return "";
}

std::string UnitOf(const std::string& flatPath) { return std::string(UnitOfPath(flatPath)); }
