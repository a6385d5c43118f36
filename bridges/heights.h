// The height range the bridges describe when the user names none: from
// below the lowest dry land to above the highest summit, metres above
// GRS80. Without a terrain model this is the honest default.
#ifndef ORVU_HOST_BRIDGE_HEIGHTS_H
#define ORVU_HOST_BRIDGE_HEIGHTS_H

#include <string>

constexpr double kBridgeMinHeight = -500.0;
constexpr double kBridgeMaxHeight = 9000.0;
// What --heights accepts.
constexpr double kBridgeHeightLimit = 20000.0;

struct HeightRange {
    double low = kBridgeMinHeight;
    double high = kBridgeMaxHeight;
};

// "LOW,HIGH" with LOW < HIGH, both within +-kBridgeHeightLimit; false with
// a reason otherwise. An empty text keeps the default.
bool ParseHeightRange(const std::string& text, HeightRange* range, std::string* reason);

#endif
