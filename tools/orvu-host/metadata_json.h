// Every member of the metadata record family as a JSON tree; absent blocks
// are null. The text output prints the same tree line by line.
#ifndef ORVU_HOST_METADATA_JSON_H
#define ORVU_HOST_METADATA_JSON_H

#include <nlohmann/json.hpp>

#include "orvu/generic_params.h"
#include "orvu/records.h"

nlohmann::ordered_json MetadataJson(const SensorMetaData* metadata);
nlohmann::ordered_json GenericParamsJson(const GenericPushbroomParams* params);

#endif
