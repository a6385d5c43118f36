// The metadata values a bridged scene carries beyond its model: times as
// ISO 8601 text and the record's scalar members under the keys of
// `orvu-host metadata` (its node lists, thousands of values, stay out).
#ifndef ORVU_BRIDGES_SCENE_METADATA_H
#define ORVU_BRIDGES_SCENE_METADATA_H

#include <string>
#include <utility>
#include <vector>

#include "orvu/records.h"

// "YYYY-MM-DDThh:mm:ss.ffffffZ"; empty for a null or impossible time.
std::string IsoTime(const UtcDateTime* time);

std::vector<std::pair<std::string, std::string>> FlatSceneMetadata(const SensorMetaData& metadata);

#endif
