// The export that opens a metadata window. The window lives on after the
// call: it owns its record and a deep copy of the metadata.
#include "host/host_core.h"
#include "metadata/metadata_records.h"
#include "orvu/orvu.h"
#include "plugin/sensor_titles.h"
#include "viewer/sensor_info.h"

namespace {

void Report(HostError** holder, HostError** local, int32_t location, const char16_t* message) {
    *holder = ErrorNew(u"EditSensorMetaData", location, 2, *local, message);
    *local = nullptr;
}

void OpenWindow(const SensorMetaData* metadata, HostError** holder) {
    HostError* local = nullptr;
    SensorInfo* record = SensorInfoCreate(currentInstance, metadata->sourceFileName, &local);
    if (local != nullptr) return Report(holder, &local, 738, u"SensorInfoCreate failed");
    if (record == nullptr) return;
    if (record->frame == nullptr) {
        // No user interface: no close command will ever come to release it.
        SensorInfoRelease(record);
        return;
    }
    record->metaData = CopySensorMetaData(metadata);
    UiShowFrame(record->frame, &local);
    record->shown = 1;
    ErrorDispose(&local);
    SetPropertyPartValues(record, &local);
    if (local != nullptr) return Report(holder, &local, 749, u"SetPropertyPartValues failed");
    LoadMetaDataIntoEditor(record, &local);
    if (local != nullptr) return Report(holder, &local, 752, u"LoadMetaDataIntoEditor failed");
}

}  // namespace

extern "C" ORVU_EXPORT int32_t orvuEditSensorMetaData(const SensorMetaData* metadata, void*,
                                                      HostError** error) {
    HostError* own = nullptr;
    HostError** holder = error != nullptr ? error : &own;
    try {
        *holder = nullptr;
        if (metadata != nullptr) OpenWindow(metadata, holder);
    } catch (...) {
        // Nothing may cross the interface; the window state is the toolkit's.
    }
    if (holder == &own) ErrorDispose(&own);
    return 0;
}
