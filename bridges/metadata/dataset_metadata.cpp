/*
 * Joins the sensor's name, the derived records and the leader agreement with the metadata record
 * in a single walk into a TreeSink. FlatDatasetMetadata runs that same walk into a flat sink, so
 * its pairs follow whatever WriteDatasetMetadata shows.
 */
#include "bridges/metadata/dataset_metadata.h"

#include <memory>

#include "bridges/metadata/agreement_report.h"
#include "bridges/metadata/flat_paths.h"
#include "bridges/metadata/record_sources.h"
#include "bridges/metadata/record_walk.h"
#include "bridges/metadata/sensor_shown.h"

using json = nlohmann::ordered_json;

json DerivedRecordsOf(const std::u16string& volumePath) {
    RecordSources sources;
    // The sources are asked only after a successful read; a failed read and nothing derived both
    // give null.
    if (!ReadRecordSources(volumePath, &sources) || !sources.AnyDerived()) return nullptr;
    return DerivedRecordsJson(sources);
}

void WriteDatasetMetadata(TreeSink& sink, const SensorMetaData* metadata, const std::string& volumePath,
                          const json& derivedRecords, const LeaderAgreement& agreement) {
    const SensorShown shown = ShownSensor(metadata, volumePath);
    WriteMetadata(sink, metadata, shown.name, derivedRecords, AgreementJson(agreement));
}

std::vector<std::pair<std::string, std::string>> FlatDatasetMetadata(const SensorMetaData* metadata,
                                                                     const std::string& volumePath,
                                                                     const json& derivedRecords,
                                                                     const LeaderAgreement& agreement) {
    std::vector<std::pair<std::string, std::string>> pairs;
    // FlatPairs writes through a pointer to pairs, so pairs is declared before the sink and
    // outlives it.
    auto sink = MakeFlatPathSink(std::make_unique<FlatPairs>(&pairs));
    WriteDatasetMetadata(*sink, metadata, volumePath, derivedRecords, agreement);
    sink->Finish();
    return pairs;
}
