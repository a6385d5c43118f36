// Every member of the metadata record family, written to a sink as it is
// walked (the node lists are never held as a tree); absent blocks are null.
// The text output prints the same members line by line.
#ifndef ORVU_BRIDGES_METADATA_RECORD_WALK_H
#define ORVU_BRIDGES_METADATA_RECORD_WALK_H

#include <nlohmann/json.hpp>

#include "orvu/records.h"
#include "bridges/metadata/tree_sink.h"

// sensorShown stands for the record's sensor type name: the host prints
// only a name the data bears out ("" is printed as null). A non-null
// derivedRecords becomes a member of that name: the supplementary parts
// the reader derived rather than read; a non-null leaderAgreement the last
// member: the model against the leader's geolocation.
void WriteMetadata(TreeSink& sink, const SensorMetaData* metadata, const std::string& sensorShown,
                   const nlohmann::ordered_json& derivedRecords = nullptr,
                   const nlohmann::ordered_json& leaderAgreement = nullptr);

#endif
