// A window record's life: created with its form, released by its close.
#include "host/host_core.h"
#include "metadata/metadata_records.h"
#include "plugin/sensor_titles.h"
#include "viewer/sensor_info.h"

SensorInfo* SensorInfoCreate(int32_t instanceIndex, const char16_t* sourceFileName,
                             HostError** error) {
    HostError* own = nullptr;
    HostError** holder = error != nullptr ? error : &own;
    *holder = nullptr;
    SensorInfo* record = nullptr;
    if (instanceIndex < 0 || static_cast<uint32_t>(instanceIndex) >= SensorTitles.count) {
        // The title table has two entries; any other index would read past it.
        *holder = ErrorNew(u"SensorInfoCreate", 1100, 2, nullptr, u"Unknown sensor instance");
    } else if ((record = static_cast<SensorInfo*>(HostAlloc(1, sizeof(SensorInfo)))) == nullptr) {
        *holder = ErrorNew(u"SensorInfoCreate", 1108, 2, nullptr, u"tavo_New failed");
    } else {
        record->title = WideDup(SensorTitles.titles[instanceIndex]);
        record->instanceIndex = instanceIndex;
        record->shown = 0;
        record->fileName = sourceFileName != nullptr ? WideDup(sourceFileName) : nullptr;
        if (UiRoot() != nullptr) {
            HostError* local = nullptr;
            GetSensorGUI(record, &local);
            if (local != nullptr) {
                *holder = ErrorNew(u"SensorInfoCreate", 1126, 2, local, u"GetSensorGUI failed");
                SensorInfoRelease(record);
                record = nullptr;
            }
        }
    }
    if (holder == &own) ErrorDispose(&own);
    return record;
}

void SensorInfoRelease(SensorInfo* record) {
    if (record == nullptr) return;
    HostFree(record->fileName);
    HostFree(record->title);
    ReleaseSensorMetaData(record->metaData);
    HostFree(record);
}

int32_t ClosePropFrame(void*, void* context, void*, void*, HostError** error) {
    if (error != nullptr) *error = nullptr;
    SensorInfo* record = static_cast<SensorInfo*>(context);
    if (record == nullptr) return 0;
    HostError* ignored = nullptr;
    UiRemoveFrame(record->frame, &ignored);
    ErrorDispose(&ignored);
    record->frame = nullptr;
    record->shown = 0;
    SensorInfoRelease(record);
    return 0;
}
