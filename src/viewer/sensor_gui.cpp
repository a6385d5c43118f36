// Building the form of one window from "orvu.tgs".
#include "host/host_core.h"
#include "viewer/sensor_info.h"
#include "viewer/table_parameters.h"

namespace {

struct PartSlot {
    const char16_t* path;
    UiPart* SensorInfo::*member;
};

// Looked up in this order, before the ephemeris table is set up.
const PartSlot kFormParts[] = {
    {u"warppropframe:sourcefilename", &SensorInfo::sourceFileName},
    {u"warppropframe:supfilename", &SensorInfo::supFileName},
    {u"warppropframe:sensortypename", &SensorInfo::sensorTypeName},
    {u"warppropframe:propsheet", &SensorInfo::propSheet},
    {u"warppropframe:supportgroup:observationMode", &SensorInfo::observationMode},
    {u"warppropframe:supportgroup:imageDescriptor", &SensorInfo::imageDescriptor},
    {u"warppropframe:supportgroup:numRows", &SensorInfo::numRows},
    {u"warppropframe:supportgroup:numColumns", &SensorInfo::numColumns},
    {u"warppropframe:supportgroup:bitsPerPixel", &SensorInfo::bitsPerPixel},
    {u"warppropframe:supportgroup:satID", &SensorInfo::satId},
    {u"warppropframe:supportgroup:firstLineUtc", &SensorInfo::firstLineUtc},
    {u"warppropframe:supportgroup:firstLineUtcDate", &SensorInfo::firstLineUtcDate},
    {u"warppropframe:supportgroup:firstLineUtcTime", &SensorInfo::firstLineUtcTime},
    {u"warppropframe:supportgroup:scanLineInterval", &SensorInfo::scanLineInterval},
    {u"warppropframe:scenegroup:sceneId", &SensorInfo::sceneId},
    {u"warppropframe:scenegroup:sunElevation", &SensorInfo::sunElevation},
    {u"warppropframe:scenegroup:sunAzimuth", &SensorInfo::sunAzimuth},
    {u"warppropframe:scenegroup:sweepStartUtcDate", &SensorInfo::sweepStartUtcDate},
    {u"warppropframe:scenegroup:sweepStartUtcTime", &SensorInfo::sweepStartUtcTime},
    {u"warppropframe:scenegroup:sceneCenterUtcDate", &SensorInfo::sceneCenterUtcDate},
    {u"warppropframe:scenegroup:sceneCenterUtcTime", &SensorInfo::sceneCenterUtcTime},
    {u"warppropframe:scenegroup:sceneCenterLon", &SensorInfo::sceneCenterLon},
    {u"warppropframe:scenegroup:sceneCenterLat", &SensorInfo::sceneCenterLat},
    {u"warppropframe:scenegroup:ULLon", &SensorInfo::ulLon},
    {u"warppropframe:scenegroup:ULLat", &SensorInfo::ulLat},
    {u"warppropframe:scenegroup:URLon", &SensorInfo::urLon},
    {u"warppropframe:scenegroup:URLat", &SensorInfo::urLat},
    {u"warppropframe:scenegroup:LRLon", &SensorInfo::lrLon},
    {u"warppropframe:scenegroup:LRLat", &SensorInfo::lrLat},
    {u"warppropframe:scenegroup:LLLon", &SensorInfo::llLon},
    {u"warppropframe:scenegroup:LLLat", &SensorInfo::llLat},
    {u"warppropframe:ephemerisgroup:EphStartUtcDate", &SensorInfo::ephStartUtcDate},
    {u"warppropframe:ephemerisgroup:EphStartUtcTime", &SensorInfo::ephStartUtcTime},
    {u"warppropframe:ephemerisgroup:numPointEph", &SensorInfo::numPointEph},
    {u"warppropframe:ephemerisgroup:timeIntervalEph", &SensorInfo::timeIntervalEph},
    {u"warppropframe:ephemerisgroup:ephemerisnodes", &SensorInfo::ephemerisTable},
};

const PartSlot kAttitudeParts[] = {
    {u"warppropframe:attitudegroup:AttStartUtcDate", &SensorInfo::attStartUtcDate},
    {u"warppropframe:attitudegroup:AttStartUtcTime", &SensorInfo::attStartUtcTime},
    {u"warppropframe:attitudegroup:numPointAtt", &SensorInfo::numPointAtt},
    {u"warppropframe:attitudegroup:timeIntervalAtt", &SensorInfo::timeIntervalAtt},
    {u"warppropframe:attitudegroup:attitudenodes", &SensorInfo::attitudeTable},
};

const UiCommand kCommands[] = {{u"closepropframe", &ClosePropFrame}, {nullptr, nullptr}};

template <size_t N>
void FindParts(SensorInfo* record, UiScript* script, const PartSlot (&slots)[N],
               HostError** holder) {
    for (const PartSlot& slot : slots) record->*(slot.member) = UiFindPart(script, slot.path, holder);
}

// A form that failed after parsing would otherwise stay behind in the
// toolkit with no owner: release the script with every frame it made (the
// form's frame may be the one that is missing), and forget the handles.
void DiscardForm(SensorInfo* record, UiScript* script) {
    HostError* ignored = nullptr;
    UiReleaseScript(script, &ignored);
    ErrorDispose(&ignored);
    for (const PartSlot& slot : kFormParts) record->*(slot.member) = nullptr;
    for (const PartSlot& slot : kAttitudeParts) record->*(slot.member) = nullptr;
    record->frame = nullptr;
}

void Fail(HostError** holder, HostError** local, int32_t location, const char16_t* message,
          SensorInfo* record, UiScript* script) {
    *holder = ErrorNew(u"GetSensorGUI", location, 2, *local, message);
    *local = nullptr;
    DiscardForm(record, script);
}

}  // namespace

void GetSensorGUI(SensorInfo* record, HostError** error) {
    HostError* own = nullptr;
    HostError** holder = error != nullptr ? error : &own;
    *holder = nullptr;
    HostError* local = nullptr;
    UiRootRecord* root = UiRoot();
    UiScript* script = UiParseScript(nullptr, u"orvu.tgs", root != nullptr ? root->parent : nullptr,
                                     &local, 1, kCommands, nullptr);
    if (local != nullptr) {
        *holder = ErrorNew(u"GetSensorGUI", 823, 2, local, u"Failed to parse TGS file");
    } else {
        record->frame = UiFindPart(script, u"warppropframe", &local);
        UiSetContext(record->frame, record, &local);
        FindParts(record, script, kFormParts, &local);
        UiInstallCellArray(record->ephemerisTable);
        SetEphemerisTableAtBuild(record->ephemerisTable, &local);
        if (local != nullptr) {
            Fail(holder, &local, 995, u"Unable to create cellarray", record, script);
        } else {
            FindParts(record, script, kAttitudeParts, &local);
            UiInstallCellArray(record->attitudeTable);
            SetAttitudeTableAtBuild(record->attitudeTable, &local);
            if (local != nullptr) {
                Fail(holder, &local, 1090, u"Unable to create cellarray", record, script);
            }
        }
    }
    if (holder == &own) ErrorDispose(&own);
}
