#include "output/units.h"

#include <cstdint>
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
    // The model against the leader's geolocation.
    {"maxPixels", "leaderAgreement", "pixels"},
    {"rmsPixels", "leaderAgreement", "pixels"},
    {"alongPixels", "leaderAgreement", "pixels"},
    {"acrossPixels", "leaderAgreement", "pixels"},
    {"boundPixels", "leaderAgreement", "pixels"},
    {"derivedFitPixels", "leaderAgreement", "pixels"},
    {"maxMetres", "leaderAgreement", "m"},
    {"rmsMetres", "leaderAgreement", "m"},
    {"numColumns", "", "pixels"},
    {"numRows", "", "lines"},
    {"columnOffset", "", "pixels"},
    {"rowOffset", "", "pixels"},
    {"bitsPerPixel", "", "bits"},
};

// The rules of each key length, in their order, and the first characters
// they start with: most keys the output asks for (dates, quaternions,
// counts) have no unit, and are told so without comparing any text.
constexpr size_t kLongestKey = 24;
struct RulesByLength {
    unsigned char index[kLongestKey + 1][std::size(kRules)] = {};
    unsigned char count[kLongestKey + 1] = {};
    uint64_t firsts[kLongestKey + 1][4] = {};
    constexpr RulesByLength() {
        for (size_t i = 0; i < std::size(kRules); ++i) {
            const size_t length = kRules[i].key.size();
            index[length][count[length]++] = static_cast<unsigned char>(i);
            const auto first = static_cast<unsigned char>(kRules[i].key[0]);
            firsts[length][first / 64] |= uint64_t{1} << (first % 64);
        }
    }
    bool MayMatch(std::string_view key) const {
        const auto first = static_cast<unsigned char>(key[0]);
        return (firsts[key.size()][first / 64] >> (first % 64) & 1) != 0;
    }
};
constexpr RulesByLength kByLength;
static_assert([] {
    for (const UnitRule& rule : kRules) {
        if (rule.key.empty() || rule.key.size() > kLongestKey) return false;
    }
    return true;
}(), "a unit rule's key is empty or longer than kLongestKey");

// Equal texts of one length, compared here rather than by a call to
// memcmp: the flat output asks for the unit of each of its thousands of
// numbers.
bool SameKey(std::string_view key, std::string_view rule) {
    for (size_t i = 0; i < key.size(); ++i) {
        if (key[i] != rule[i]) return false;
    }
    return true;
}

}  // namespace

std::string_view UnitOfLeaf(std::string_view key, std::string_view flatPath) {
    if (key.empty() || key.size() > kLongestKey || !kByLength.MayMatch(key)) return "";
    for (size_t k = 0; k < kByLength.count[key.size()]; ++k) {
        const UnitRule& rule = kRules[kByLength.index[key.size()][k]];
        if (!SameKey(key, rule.key)) continue;
        if (!rule.within.empty() && flatPath.find(rule.within) == std::string_view::npos) continue;
        return rule.unit;
    }
    return "";
}

std::string UnitOf(const std::string& flatPath) {
    return std::string(UnitOfLeaf(LeafKeyOf(flatPath), flatPath));
}
