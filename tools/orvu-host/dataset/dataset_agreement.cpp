/*
 * Measures a dataset's pushbroom parameters against its leader's geolocation. DatasetAgreement
 * opens a session, extracts the metadata and hands it to MetadataAgreement, which has the plug-in
 * derive the parameters and compares them. A step that fails leaves a default LeaderAgreement,
 * whose read is false, and its report is disposed of unshown.
 */
#include "dataset/dataset_agreement.h"

#include "dataset/session.h"
#include "host/host_core.h"
#include "host/orbit_math.h"

LeaderAgreement MetadataAgreement(const OrvuPlugin& plugin, const SensorMetaData* metadata,
                                  const std::u16string& volumePath) {
    if (metadata == nullptr) return LeaderAgreement{};
    HostError* report = nullptr;
    int32_t hostInt = 0;
    void* hostPointer = nullptr;
    GenericPushbroomParams* params =
        plugin.extractGenericParams(metadata, nullptr, nullptr, &hostInt, &hostPointer, &report);
    LeaderAgreement agreement;
    if (report == nullptr && params != nullptr) agreement = CompareWithLeader(params, volumePath.c_str());
    ErrorDispose(&report);
    // Tested apart from the report, so parameters that arrive along with one are still released,
    // though not compared.
    if (params != nullptr) ReleaseGenericParams(params);
    return agreement;
}

LeaderAgreement DatasetAgreement(const OrvuPlugin& plugin, const std::string& volumePath) {
    DatasetSession session;
    std::string error;
    if (!OpenDatasetSession(plugin, volumePath, &session, &error)) return LeaderAgreement{};
    HostError* report = nullptr;
    SensorMetaData* metadata = ExtractMetadata(plugin, session, &report);
    LeaderAgreement agreement;
    if (report == nullptr) agreement = MetadataAgreement(plugin, metadata, session.volumePath);
    ErrorDispose(&report);
    plugin.freeSensorMetaData(metadata);
    return agreement;
}
