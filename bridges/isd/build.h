// The CSM linescan Image Support Data (the form usgscsm's
// USGS_ASTRO_LINE_SCANNER_SENSOR_MODEL loads) of a bridged scene.
//
// Conventions (docs/geometry.md has ours):
// - times are UTC seconds from 0h of the sweep start's day; the ISD has no
//   body rotation (identity), positions and pointing are Earth-fixed;
// - CSM line L, sample S address our row L - 0.5, column S - 0.5;
// - focal-plane units are millimetres, positions kilometres.
#ifndef ORVU_HOST_ISD_BUILD_H
#define ORVU_HOST_ISD_BUILD_H

#include <string>

#include <nlohmann/json.hpp>

#include "bridges/heights.h"
#include "bridges/scene.h"

bool BuildIsd(const BridgeScene& scene, const HeightRange& heights, nlohmann::ordered_json* isd,
              std::string* reason);

#endif
