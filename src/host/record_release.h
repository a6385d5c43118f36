/* The one release of the metadata sub-records, shared by the module's
 * records and the reader's own: every block hanging on a record (texts,
 * time records, spare arrays, node lists, the matrix), then the record,
 * and the holder is set to null. A member never made is null and skipped,
 * so a record the reader filled only in part is released whole. */
#ifndef ORVU_RECORD_RELEASE_H
#define ORVU_RECORD_RELEASE_H

#include "host/host_core.h"
#include "host/node_lists.h"
#include "orvu/records.h"

inline void ReleaseSceneRecord(SceneRecord** place) {
    if (place == nullptr || *place == nullptr) return;
    SceneRecord* scene = *place;
    HostFree(scene->spareTime);
    HostFree(scene->spareText1);
    HostFree(scene->spareText2);
    HostFree(scene->observationMode);
    HostFree(scene->sceneId);
    HostFree(scene->sweepStartUtc);
    HostFree(scene->sceneCenterUtc);
    for (double* array : scene->spareArrays) HostFree(array);
    HostFree(scene);
    *place = nullptr;
}

inline void ReleaseEphemerisRecord(EphemerisRecord** place) {
    if (place == nullptr || *place == nullptr) return;
    EphemerisRecord* ephemeris = *place;
    HostFree(ephemeris->spareTime);
    HostFree(ephemeris->startUtc);
    ReleaseNodeList<EphemerisNode>(&ephemeris->nodes);
    ReleaseNodeList<EphemerisMatrixNode>(&ephemeris->matrixNodes);
    HostFree(ephemeris);
    *place = nullptr;
}

inline void ReleaseAttitudeRecord(AttitudeRecord** place) {
    if (place == nullptr || *place == nullptr) return;
    AttitudeRecord* attitude = *place;
    HostFree(attitude->spareTime);
    HostFree(attitude->startUtc);
    ReleaseNodeList<AttitudeNode>(&attitude->nodes);
    HostFree(attitude);
    *place = nullptr;
}

inline void ReleaseSensorRecord(SensorRecord** place) {
    if (place == nullptr || *place == nullptr) return;
    HostFree((*place)->matrix);
    HostFree(*place);
    *place = nullptr;
}

#endif
