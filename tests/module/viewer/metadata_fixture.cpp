#include "viewer/metadata_fixture.h"

#include "host/host_core.h"
#include "metadata/metadata_records.h"

const char16_t kSourcePath[] = u"/data/scenes/ALPSMW012345678/VOL-ALPSMW012345678-O1B1___W";
const char16_t kSupportPath[] = u"/data/scenes/ALPSMW012345678/SUP-ALPSMW012345678-O1B1___W";
const char16_t kSceneId[] = u"ALPSMW012345678";

namespace {

UtcDateTime* Time(int h, int m, double s) {
    auto* t = static_cast<UtcDateTime*>(HostAlloc(1, sizeof(UtcDateTime)));
    *t = UtcDateTime{2006, 7, 15, h, m, 0, s};
    return t;
}

// CreateSceneRecord may already hang time records on the scene.
void SetTime(UtcDateTime** place, int h, int m, double sec) {
    if (*place == nullptr) *place = Time(h, m, sec);
    else **place = UtcDateTime{2006, 7, 15, h, m, 0, sec};
}

template <typename Node>
NodeList* List(int count) {
    auto* list = static_cast<NodeList*>(HostAlloc(1, sizeof(NodeList)));
    list->count = count;
    list->nodes = HostAlloc(count, sizeof(Node));
    return list;
}

}  // namespace

double EphemerisValue(int row, int column) {
    return -4123456.0625 * (column < 3 ? 1.0 : 0.001) + 1000.25 * row + column;
}

double AttitudeValue(int row, int column) { return 0.125 * (column + 1) - 0.01 * row; }

SensorMetaData* MakeMetaData() {
    SensorMetaData* m = CreateSensorMetaData();
    m->sourceFileName = WideDup(kSourcePath);
    m->supportFileName = WideDup(kSupportPath);
    m->sensorTypeName = WideDup(u"ALOS PRISM");
    SceneRecord* s = m->scene;
    s->observationMode = WideDup(u"OB1");
    s->sceneId = WideDup(kSceneId);
    s->numRows = 16000;
    s->numColumns = 14496;
    s->bitsPerPixel = 8;
    const double corners[4][2] = {{139.5, 36.25}, {140.125, 36.125}, {140.0, 35.5}, {139.375, 35.625}};
    for (int i = 0; i < 4; ++i) s->corners[i] = CornerPoint{corners[i][0], corners[i][1], 9.0};
    s->sceneCenterLon = 139.75;
    s->sceneCenterLat = 35.875;
    SetTime(&s->sweepStartUtc, 1, 2, 3.5);
    SetTime(&s->sceneCenterUtc, 1, 2, 59.9999996);
    s->scanLineInterval = 0.0003700001;
    s->sunElevation = 63;
    s->sunAzimuth = -128;
    EphemerisRecord* e = m->ephemeris;
    SetTime(&e->startUtc, 0, 58, 0.0);
    e->count = 3;
    e->interval = 60.0;
    e->nodes = List<EphemerisNode>(3);
    auto* en = static_cast<EphemerisNode*>(e->nodes->nodes);
    for (int r = 0; r < 3; ++r) {
        en[r] = EphemerisNode{Time(0, 58 + r, 0.0), EphemerisValue(r, 0), EphemerisValue(r, 1),
                              EphemerisValue(r, 2), EphemerisValue(r, 3), EphemerisValue(r, 4),
                              EphemerisValue(r, 5)};
    }
    AttitudeRecord* a = m->attitude;
    SetTime(&a->startUtc, 1, 1, 0.25);
    a->count = 4;
    a->interval = 0.1f;
    a->nodes = List<AttitudeNode>(4);
    auto* an = static_cast<AttitudeNode*>(a->nodes->nodes);
    for (int r = 0; r < 4; ++r) {
        an[r] = AttitudeNode{Time(1, 1, 0.25 + 0.1 * r), AttitudeValue(r, 0), AttitudeValue(r, 1),
                             AttitudeValue(r, 2), AttitudeValue(r, 3), AttitudeValue(r, 4),
                             AttitudeValue(r, 5), AttitudeValue(r, 6)};
    }
    return m;
}
