// Create, deep-copy and release of the metadata records.
//
// When the host heap runs dry, a create or copy still hands back a record
// that is safe to copy and release: a member that could not be allocated is
// simply absent (null). Only when the record's own block cannot be had is
// the result null. Nothing here reports an error, so this is the one way
// to stay safe for every later reader and for the release operations.
#include "metadata/metadata_records.h"

#include <cstdlib>
#include <cstring>

#include "host/host_core.h"
#include "host/node_lists.h"
#include "host/record_release.h"

namespace {

template <typename T>
T* NewBlock(size_t count = 1) {
    return static_cast<T*>(HostAlloc(count, sizeof(T)));
}

UtcDateTime* NewTime() { return NewBlock<UtcDateTime>(); }

// Replaces a fresh time record by a copy of source when the source has one
// and the copy can be made; otherwise the fresh record stays.
void CopyTimeOver(UtcDateTime** place, const UtcDateTime* source) {
    if (source == nullptr) return;
    UtcDateTime* copy = CopyUtcDateTime(source);
    if (copy == nullptr) return;
    HostFree(*place);
    *place = copy;
}

// Copies a node list whose nodes begin with their time pointer. No list
// when the source has none, or its list count is not positive, or the
// blocks cannot be had.
template <typename Node>
NodeList* CopyNodeList(const NodeList* source) {
    if (source == nullptr || source->count <= 0 || source->nodes == nullptr) return nullptr;
    NodeList* list = NewBlock<NodeList>();
    if (list == nullptr) return nullptr;
    Node* nodes = NewBlock<Node>(static_cast<size_t>(source->count));
    if (nodes == nullptr) {
        HostFree(list);
        return nullptr;
    }
    const Node* from = static_cast<const Node*>(source->nodes);
    for (int32_t i = 0; i < source->count; ++i) {
        nodes[i] = from[i];
        nodes[i].time = from[i].time != nullptr ? CopyUtcDateTime(from[i].time) : nullptr;
    }
    list->count = source->count;
    list->nodes = nodes;
    return list;
}

// A copy whose list could not be made says it has no valid nodes, so no
// reader indexes an array that is not there.
int32_t CountFor(const NodeList* copied, const NodeList* source, int32_t count) {
    bool lost = copied == nullptr && source != nullptr && source->count > 0 &&
                source->nodes != nullptr;
    return lost ? 0 : count;
}

char16_t* DupOrNull(const char16_t* text) { return text != nullptr ? WideDup(text) : nullptr; }

}  // namespace

UtcDateTime* CopyUtcDateTime(const UtcDateTime* source) {
    if (source == nullptr) return nullptr;
    UtcDateTime* copy = NewTime();
    if (copy == nullptr) return nullptr;
    copy->year = source->year;
    copy->month = source->month;
    copy->day = source->day;
    copy->hour = source->hour;
    copy->minute = source->minute;
    copy->seconds = source->seconds;
    return copy;
}

SceneRecord* CreateSceneRecord() {
    SceneRecord* scene = NewBlock<SceneRecord>();
    if (scene == nullptr) return nullptr;
    scene->spareTime = NewTime();
    scene->sweepStartUtc = NewTime();
    scene->sceneCenterUtc = NewTime();
    for (double*& array : scene->spareArrays) array = NewBlock<double>(ORVU_SCENE_ARRAY_DOUBLES);
    return scene;
}

EphemerisRecord* CreateEphemerisRecord() { return NewBlock<EphemerisRecord>(); }

AttitudeRecord* CreateAttitudeRecord() { return NewBlock<AttitudeRecord>(); }

SensorRecord* CreateSensorRecord() {
    SensorRecord* sensor = NewBlock<SensorRecord>();
    if (sensor != nullptr) sensor->matrix = NewBlock<double>(9);
    return sensor;
}

SceneRecord* CopySceneRecord(const SceneRecord* source) {
    if (source == nullptr) return nullptr;
    SceneRecord* copy = CreateSceneRecord();
    if (copy == nullptr) return nullptr;
    CopyTimeOver(&copy->spareTime, source->spareTime);
    CopyTimeOver(&copy->sweepStartUtc, source->sweepStartUtc);
    CopyTimeOver(&copy->sceneCenterUtc, source->sceneCenterUtc);
    copy->spareText1 = DupOrNull(source->spareText1);
    copy->spareText2 = DupOrNull(source->spareText2);
    copy->observationMode = DupOrNull(source->observationMode);
    copy->sceneId = DupOrNull(source->sceneId);
    copy->numRows = source->numRows;
    copy->numColumns = source->numColumns;
    copy->bitsPerPixel = source->bitsPerPixel;
    std::memcpy(copy->corners, source->corners, sizeof copy->corners);
    // spareReals through rowOffset: twelve doubles back to back.
    std::memcpy(copy->spareReals, source->spareReals,
                offsetof(SceneRecord, sweepStartUtc) - offsetof(SceneRecord, spareReals));
    copy->spareValue = source->spareValue;
    copy->scanLineInterval = source->scanLineInterval;
    copy->sunElevation = source->sunElevation;
    copy->sunAzimuth = source->sunAzimuth;
    for (int i = 0; i < ORVU_SCENE_ARRAY_COUNT; ++i) {
        if (source->spareArrays[i] != nullptr && copy->spareArrays[i] != nullptr) {
            std::memcpy(copy->spareArrays[i], source->spareArrays[i],
                        ORVU_SCENE_ARRAY_DOUBLES * sizeof(double));
        }
    }
    return copy;
}

EphemerisRecord* CopyEphemerisRecord(const EphemerisRecord* source) {
    if (source == nullptr) return nullptr;
    EphemerisRecord* copy = CreateEphemerisRecord();
    if (copy == nullptr) return nullptr;
    copy->spareTime = CopyUtcDateTime(source->spareTime);
    copy->startUtc = CopyUtcDateTime(source->startUtc);
    copy->interval = source->interval;
    copy->nodes = CopyNodeList<EphemerisNode>(source->nodes);
    copy->matrixNodes = CopyNodeList<EphemerisMatrixNode>(source->matrixNodes);
    copy->count = CountFor(copy->nodes, source->nodes, source->count);
    return copy;
}

AttitudeRecord* CopyAttitudeRecord(const AttitudeRecord* source) {
    if (source == nullptr) return nullptr;
    AttitudeRecord* copy = CreateAttitudeRecord();
    if (copy == nullptr) return nullptr;
    copy->spareTime = CopyUtcDateTime(source->spareTime);
    copy->startUtc = CopyUtcDateTime(source->startUtc);
    // The single-precision interval travels as its four bytes.
    std::memcpy(&copy->interval, &source->interval, sizeof copy->interval);
    copy->nodes = CopyNodeList<AttitudeNode>(source->nodes);
    copy->count = CountFor(copy->nodes, source->nodes, source->count);
    return copy;
}

SensorRecord* CopySensorRecord(const SensorRecord* source) {
    if (source == nullptr) return nullptr;
    SensorRecord* copy = CreateSensorRecord();
    if (copy == nullptr) return nullptr;
    if (source->matrix != nullptr && copy->matrix != nullptr) {
        std::memcpy(copy->matrix, source->matrix, 9 * sizeof(double));
    }
    copy->sensorScalar = source->sensorScalar;
    copy->pixelSize = source->pixelSize;
    return copy;
}

SensorMetaData* CreateSensorMetaData() {
    auto* record = static_cast<SensorMetaData*>(std::calloc(1, sizeof(SensorMetaData)));
    if (record == nullptr) return nullptr;
    record->scene = CreateSceneRecord();
    record->ephemeris = CreateEphemerisRecord();
    record->attitude = CreateAttitudeRecord();
    record->sensor = CreateSensorRecord();
    return record;
}

namespace {

// The copy of a present sub-record takes the place of the empty one; when
// the copy cannot be made the empty one stays.
template <typename Record>
void CopyOver(Record** place, const Record* source, Record* (*copy)(const Record*),
              void (*release)(Record**)) {
    if (source == nullptr) return;
    Record* made = copy(source);
    if (made == nullptr) return;
    release(place);
    *place = made;
}

}  // namespace

SensorMetaData* CopySensorMetaData(const SensorMetaData* source) {
    if (source == nullptr) return nullptr;
    SensorMetaData* copy = CreateSensorMetaData();
    if (copy == nullptr) return nullptr;
    copy->sourceFileName = DupOrNull(source->sourceFileName);
    copy->supportFileName = DupOrNull(source->supportFileName);
    copy->sensorTypeName = DupOrNull(source->sensorTypeName);
    CopyOver(&copy->scene, source->scene, CopySceneRecord, ReleaseSceneRecord);
    CopyOver(&copy->ephemeris, source->ephemeris, CopyEphemerisRecord, ReleaseEphemerisRecord);
    CopyOver(&copy->attitude, source->attitude, CopyAttitudeRecord, ReleaseAttitudeRecord);
    CopyOver(&copy->sensor, source->sensor, CopySensorRecord, ReleaseSensorRecord);
    return copy;
}

void ReleaseSensorMetaData(SensorMetaData* record) {
    if (record == nullptr) return;
    HostFree(record->sourceFileName);
    HostFree(record->supportFileName);
    HostFree(record->sensorTypeName);
    ReleaseEphemerisRecord(&record->ephemeris);
    ReleaseAttitudeRecord(&record->attitude);
    ReleaseSceneRecord(&record->scene);
    ReleaseSensorRecord(&record->sensor);
    std::free(record);
}
