#include "host_records.h"

#include "host/host_core.h"
#include "host/node_lists.h"

namespace {

template <typename T>
T* Alloc(size_t count = 1) {
    return static_cast<T*>(HostAlloc(count, sizeof(T)));
}

void ReleaseScene(SceneRecord* s) {
    if (s == nullptr) return;
    HostFree(s->spareTime);
    HostFree(s->spareText1);
    HostFree(s->spareText2);
    HostFree(s->observationMode);
    HostFree(s->sceneId);
    HostFree(s->sweepStartUtc);
    HostFree(s->sceneCenterUtc);
    for (double* array : s->spareArrays) HostFree(array);
    HostFree(s);
}

}  // namespace

bool MakeHostRecords(HostRecords* r) {
    r->scene = Alloc<SceneRecord>();
    r->ephemeris = Alloc<EphemerisRecord>();
    r->attitude = Alloc<AttitudeRecord>();
    r->sensor = Alloc<SensorRecord>();
    if (r->scene == nullptr || r->ephemeris == nullptr || r->attitude == nullptr ||
        r->sensor == nullptr)
        return false;
    r->scene->spareTime = Alloc<UtcDateTime>();
    r->scene->sweepStartUtc = Alloc<UtcDateTime>();
    r->scene->sceneCenterUtc = Alloc<UtcDateTime>();
    bool complete = r->scene->spareTime && r->scene->sweepStartUtc && r->scene->sceneCenterUtc;
    for (double*& array : r->scene->spareArrays) {
        array = Alloc<double>(ORVU_SCENE_ARRAY_DOUBLES);
        complete = complete && array != nullptr;
    }
    r->sensor->matrix = Alloc<double>(9);
    return complete && r->sensor->matrix != nullptr;
}

void ReleaseHostRecords(HostRecords* r) {
    ReleaseScene(r->scene);
    if (r->ephemeris != nullptr) {
        HostFree(r->ephemeris->spareTime);
        HostFree(r->ephemeris->startUtc);
        ReleaseNodeList<EphemerisNode>(&r->ephemeris->nodes);
        ReleaseNodeList<EphemerisMatrixNode>(&r->ephemeris->matrixNodes);
        HostFree(r->ephemeris);
    }
    if (r->attitude != nullptr) {
        HostFree(r->attitude->spareTime);
        HostFree(r->attitude->startUtc);
        ReleaseNodeList<AttitudeNode>(&r->attitude->nodes);
        HostFree(r->attitude);
    }
    if (r->sensor != nullptr) {
        HostFree(r->sensor->matrix);
        HostFree(r->sensor);
    }
    *r = HostRecords{};
}
