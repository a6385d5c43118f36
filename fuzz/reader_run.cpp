#include "reader_run.h"

#include <cstdlib>

#include "fuzz_dataset.h"
#include "host/ceos_reader.h"
#include "metadata/metadata_records.h"

namespace fuzz {
namespace {

// What the module relies on: a record's count never exceeds its list's.
void CheckCounts(const SensorMetaData* record) {
    if (record->ephemeris != nullptr && record->ephemeris->nodes != nullptr &&
        record->ephemeris->count > record->ephemeris->nodes->count) {
        std::abort();
    }
    if (record->attitude != nullptr && record->attitude->nodes != nullptr &&
        record->attitude->count > record->attitude->nodes->count) {
        std::abort();
    }
}

}  // namespace

void RunReaderWithFile(const char* prefix, const uint8_t* data, size_t size, const char* without) {
    const BaseDataset& base = BaseDataset::Get();
    const int index = base.IndexOf(prefix);
    const int absent = without != nullptr ? base.IndexOf(without) : -1;
    base.Replace(index, data, size);
    if (absent >= 0) base.Remove(absent);

    const std::u16string volume = base.Wide(base.IndexOf("VOL-"));
    CeosReader* reader = CeosReader::Create(volume.c_str());
    if (reader != nullptr) {
        SensorMetaData* record = CreateSensorMetaData();
        reader->Open(u"rb");
        reader->Read();
        (void)reader->MinCcdNumber();
        (void)reader->ImageFileCount();
        if (record != nullptr) {
            if (record->scene != nullptr) reader->GetSceneData(record->scene);
            if (record->ephemeris != nullptr) reader->GetEphemerisData(record->ephemeris);
            if (record->attitude != nullptr) reader->GetAttitudeData(record->attitude);
            if (record->sensor != nullptr) reader->GetSensorData(record->sensor);
            CheckCounts(record);
        }
        (void)reader->Problem();
        reader->Close();
        CeosReader::Delete(reader);
        // A copy walks every block the reader filled in.
        SensorMetaData* copy = record != nullptr ? CopySensorMetaData(record) : nullptr;
        ReleaseSensorMetaData(copy);
        ReleaseSensorMetaData(record);
    }
    base.Restore(index);
    if (absent >= 0) base.Restore(absent);
}

}  // namespace fuzz
