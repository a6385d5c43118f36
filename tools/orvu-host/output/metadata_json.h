// The parameter record as JSON, for `orvu-host model`; the metadata
// record's walk is bridges/metadata/record_walk.h.
#ifndef ORVU_HOST_METADATA_JSON_H
#define ORVU_HOST_METADATA_JSON_H

#include <nlohmann/json.hpp>

#include "bridges/metadata/record_walk.h"
#include "orvu/generic_params.h"

nlohmann::ordered_json GenericParamsJson(const GenericPushbroomParams* params);

#endif
