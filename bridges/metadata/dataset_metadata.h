// What `orvu-host metadata` shows of a dataset, as one walk: every member of
// the metadata record (the sensor's name only where the data bears it
// out), the supplementary parts the reader derived rather than read, and
// the model against the leader's geolocation. The host prints the walk as
// JSON or as flat lines; the bridges keep its flat pairs for GDAL.
#ifndef ORVU_BRIDGES_METADATA_DATASET_METADATA_H
#define ORVU_BRIDGES_METADATA_DATASET_METADATA_H

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "bridges/metadata/tree_sink.h"
#include "ceos/leader_agreement.h"
#include "orvu/records.h"

// The derived parts, named with their sources; null when every part was
// read (or the reader cannot say). Asked right after the extraction, on
// its thread, the reader answers from that read.
nlohmann::ordered_json DerivedRecordsOf(const std::u16string& volumePath);

// volumePath (UTF-8) tells the sensor when the scene ID does not.
void WriteDatasetMetadata(TreeSink& sink, const SensorMetaData* metadata, const std::string& volumePath,
                          const nlohmann::ordered_json& derivedRecords, const LeaderAgreement& agreement);

// The same walk as flat (path, value) pairs, without units.
std::vector<std::pair<std::string, std::string>> FlatDatasetMetadata(const SensorMetaData* metadata,
                                                                     const std::string& volumePath,
                                                                     const nlohmann::ordered_json& derivedRecords,
                                                                     const LeaderAgreement& agreement);

#endif
