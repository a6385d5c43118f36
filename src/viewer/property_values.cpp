// The window's header: title and the three header texts.
#include "host/host_core.h"
#include "viewer/sensor_info.h"

void SetPropertyPartValues(SensorInfo* record, HostError** error) {
    if (error != nullptr) *error = nullptr;
    HostError* local = nullptr;
    char16_t sourceName[128] = {0};
    char16_t supportName[128] = {0};
    const SensorMetaData* meta = record->metaData;
    if (record->fileName != nullptr) PathFileName(record->fileName, sourceName, 128);
    if (meta != nullptr && meta->supportFileName != nullptr) {
        PathFileName(meta->supportFileName, supportName, 128);
    }
    const char16_t* whole = record->fileName != nullptr ? record->fileName : u"";
    char16_t* title = WideFormat(u"ALOS Metadata (%s)", &local, whole);
    UiSetFrameTitle(record->frame, title, &local);
    HostFree(title);
    UiSetText(record->sourceFileName, sourceName, &local);
    UiSetText(record->supFileName, supportName, &local);
    UiSetText(record->sensorTypeName, meta != nullptr ? meta->sensorTypeName : nullptr, &local);
    // The header is best effort: a part that cannot show its text does not
    // keep the rest of the window from opening.
    ErrorDispose(&local);
}
