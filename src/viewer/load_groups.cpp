// Filling an open window from its own metadata copy, one group at a time.
// The steps share no state: each runs whatever the one before did, and
// their toolkit reports are not passed on (a part that cannot show a value
// must not hide the values after it).
#include "host/host_core.h"
#include "viewer/sensor_info.h"
#include "viewer/table_parameters.h"
#include "viewer/time_texts.h"

namespace {

const SceneRecord* SceneOf(const SensorInfo* info) { return info->metaData ? info->metaData->scene : nullptr; }
const EphemerisRecord* EphemerisOf(const SensorInfo* info) {
    return info->metaData ? info->metaData->ephemeris : nullptr;
}
const AttitudeRecord* AttitudeOf(const SensorInfo* info) {
    return info->metaData ? info->metaData->attitude : nullptr;
}

void SetCorner(UiPart* lonPart, UiPart* latPart, const CornerPoint& corner, HostError** holder) {
    UiSetNumber(lonPart, corner.lon, holder);
    UiSetNumber(latPart, corner.lat, holder);
}

}  // namespace

void LoadMetaDataIntoEditor(SensorInfo* record, HostError** error) {
    if (error != nullptr) *error = nullptr;
    HostError* local = nullptr;
    LoadSupportGroup(record, &local);
    LoadSceneGroup(record, &local);
    LoadEphemerisGroup(record, &local);
    LoadAttitudeGroup(record, &local);
    ErrorDispose(&local);
}

void LoadSupportGroup(SensorInfo* record, HostError** error) {
    if (error != nullptr) *error = nullptr;
    const SceneRecord* scene = SceneOf(record);
    if (scene == nullptr) return;
    HostError* h = nullptr;
    UiSetText(record->observationMode, scene->observationMode, &h);
    UiSetNumber(record->numRows, static_cast<double>(scene->numRows), &h);
    UiSetNumber(record->numColumns, static_cast<double>(scene->numColumns), &h);
    UiSetNumber(record->bitsPerPixel, static_cast<double>(scene->bitsPerPixel), &h);
    UiSetNumber(record->scanLineInterval, scene->scanLineInterval, &h);
    SetDateText(record->firstLineUtcDate, scene->sweepStartUtc, &h);
    SetTimeText(record->firstLineUtcTime, scene->sweepStartUtc, &h);
    ErrorDispose(&h);
}

void LoadSceneGroup(SensorInfo* record, HostError** error) {
    if (error != nullptr) *error = nullptr;
    const SceneRecord* scene = SceneOf(record);
    if (scene == nullptr) return;
    HostError* h = nullptr;
    UiSetText(record->sceneId, scene->sceneId, &h);
    UiSetNumber(record->sunElevation, static_cast<double>(scene->sunElevation), &h);
    UiSetNumber(record->sunAzimuth, static_cast<double>(scene->sunAzimuth), &h);
    SetDateText(record->sweepStartUtcDate, scene->sweepStartUtc, &h);
    SetTimeText(record->sweepStartUtcTime, scene->sweepStartUtc, &h);
    SetDateText(record->sceneCenterUtcDate, scene->sceneCenterUtc, &h);
    SetTimeText(record->sceneCenterUtcTime, scene->sceneCenterUtc, &h);
    UiSetNumber(record->sceneCenterLon, scene->sceneCenterLon, &h);
    UiSetNumber(record->sceneCenterLat, scene->sceneCenterLat, &h);
    SetCorner(record->ulLon, record->ulLat, scene->corners[0], &h);
    SetCorner(record->urLon, record->urLat, scene->corners[1], &h);
    SetCorner(record->lrLon, record->lrLat, scene->corners[2], &h);
    SetCorner(record->llLon, record->llLat, scene->corners[3], &h);
    ErrorDispose(&h);
}

void LoadEphemerisGroup(SensorInfo* record, HostError** error) {
    if (error != nullptr) *error = nullptr;
    const EphemerisRecord* eph = EphemerisOf(record);
    if (eph == nullptr) return;
    HostError* h = nullptr;
    SetDateText(record->ephStartUtcDate, eph->startUtc, &h);
    SetTimeText(record->ephStartUtcTime, eph->startUtc, &h);
    UiSetNumber(record->numPointEph, static_cast<double>(eph->count), &h);
    UiSetNumber(record->timeIntervalEph, eph->interval, &h);
    SetEphemerisTableAtLoad(record->ephemerisTable, eph->count, eph->nodes, &h);
    ErrorDispose(&h);
}

void LoadAttitudeGroup(SensorInfo* record, HostError** error) {
    if (error != nullptr) *error = nullptr;
    const AttitudeRecord* att = AttitudeOf(record);
    if (att == nullptr) return;
    HostError* h = nullptr;
    SetDateText(record->attStartUtcDate, att->startUtc, &h);
    SetTimeText(record->attStartUtcTime, att->startUtc, &h);
    UiSetNumber(record->numPointAtt, static_cast<double>(att->count), &h);
    UiSetNumber(record->timeIntervalAtt, static_cast<double>(att->interval), &h);
    SetAttitudeTableAtLoad(record->attitudeTable, att->count, att->nodes, &h);
    ErrorDispose(&h);
}
