// Reads one dataset's metadata through the CEOS reader.
#include "metadata/extraction.h"

#include "host/ceos_reader.h"
#include "metadata/metadata_records.h"
#include "plugin/sensor_titles.h"

namespace {

constexpr int32_t kEphemerisLocation = 477;
constexpr int32_t kAttitudeLocation = 481;
constexpr int32_t kRecordLocation = 473;

void Report(HostError** holder, int32_t location, const char16_t* message) {
    if (holder == nullptr) return;
    *holder = ErrorNew(u"ExtractSensorMetaData", location, 2, nullptr, message);
}

const OrvuFileNames* FileNamesOf(const OrvuDataset* dataset) {
    return dataset != nullptr ? dataset->files : nullptr;
}

void CopyPaths(const OrvuDataset* dataset, SensorMetaData* record) {
    const OrvuFileNames* files = FileNamesOf(dataset);
    if (files == nullptr) return;
    if (files->datasetPath != nullptr) record->sourceFileName = WideDup(files->datasetPath);
    if (files->supportPath != nullptr) record->supportFileName = WideDup(files->supportPath);
}

// A regular file at the path, also when only its letter case differs.
bool IsVolumeFile(const char16_t* path) {
    if (path == nullptr) return false;
    HostError* ignored = nullptr;
    const bool exists = PathExists(path, &ignored) != 0;
    ErrorDispose(&ignored);
    return exists;
}

// Steps from the scene to Close; stops with a report when a count is short.
// The caller has made sure every sub-record is there.
void ReadRecords(CeosReader* reader, SensorMetaData* record, HostError** holder) {
    reader->Open(u"rb");
    reader->Read();
    reader->GetSceneData(record->scene);
    reader->GetEphemerisData(record->ephemeris);
    if (record->ephemeris->count < 1) {
        Report(holder, kEphemerisLocation, u"Failed to get sensor ephemeris data");
        return;
    }
    reader->GetAttitudeData(record->attitude);
    if (record->attitude->count < 1) {
        Report(holder, kAttitudeLocation, u"Failed to get sensor attitude data");
        return;
    }
    reader->GetSensorData(record->sensor);
    const int32_t instance = InstanceForSceneId(record->scene->sceneId);
    record->sensorTypeName = WideDup(SensorTitles.titles[instance]);
    currentInstance = instance;
    reader->Close();
}

}  // namespace

int32_t InstanceForSceneId(const char16_t* sceneId) {
    if (sceneId == nullptr || WideLength(sceneId) < 4) return 1;
    return WidePrefixEqualNoCase(sceneId, u"ALAV", 4) ? 0 : 1;
}

SensorMetaData* ExtractSensorMetaData(const OrvuDataset* dataset, HostError** holder) {
    if (holder != nullptr) *holder = nullptr;
    SensorMetaData* record = CreateSensorMetaData();
    if (record == nullptr) return nullptr;
    CopyPaths(dataset, record);
    // On an exhausted heap a sub-record may be missing; reading into the
    // rest would hand the host a record that looks whole and names a sensor.
    if (record->scene == nullptr || record->ephemeris == nullptr || record->attitude == nullptr ||
        record->sensor == nullptr) {
        Report(holder, kRecordLocation, u"Failed to create the sensor metadata record");
        return record;
    }
    // No reader (no path to open, no volume file there, or memory exhausted)
    // is an unreadable dataset: it gives no ephemeris. The reader would read
    // a set whose volume is missing or a folder from its siblings alone,
    // handing out metadata for a path that recognition refuses.
    CeosReader* reader = IsVolumeFile(record->sourceFileName)
                             ? CeosReader::Create(record->sourceFileName)
                             : nullptr;
    if (reader == nullptr) {
        Report(holder, kEphemerisLocation, u"Failed to get sensor ephemeris data");
        return record;
    }
    ReadRecords(reader, record, holder);
    CeosReader::Delete(reader);
    return record;
}
