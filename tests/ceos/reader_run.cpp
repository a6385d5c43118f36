#include "ceos/reader_run.h"

#include "host/ceos_reader.h"
#include "host/host_core.h"

namespace ceostest {

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::string Narrow(const char16_t* s) {
    std::string out;
    for (; s != nullptr && *s; ++s) out.push_back(*s < 0x80 ? char(*s) : '?');
    return out;
}

SceneRecord* NewScene() {
    SceneRecord* s = static_cast<SceneRecord*>(HostAlloc(1, sizeof(SceneRecord)));
    s->spareTime = static_cast<UtcDateTime*>(HostAlloc(1, sizeof(UtcDateTime)));
    s->sweepStartUtc = static_cast<UtcDateTime*>(HostAlloc(1, sizeof(UtcDateTime)));
    s->sceneCenterUtc = static_cast<UtcDateTime*>(HostAlloc(1, sizeof(UtcDateTime)));
    for (double*& a : s->spareArrays) a = static_cast<double*>(HostAlloc(40, sizeof(double)));
    return s;
}

EphemerisRecord* NewEphemeris() { return static_cast<EphemerisRecord*>(HostAlloc(1, sizeof(EphemerisRecord))); }
AttitudeRecord* NewAttitude() { return static_cast<AttitudeRecord*>(HostAlloc(1, sizeof(AttitudeRecord))); }

SensorRecord* NewSensor() {
    SensorRecord* s = static_cast<SensorRecord*>(HostAlloc(1, sizeof(SensorRecord)));
    s->matrix = static_cast<double*>(HostAlloc(9, sizeof(double)));
    return s;
}

namespace {

template <typename Node>
void FreeList(NodeList* list) {
    if (list == nullptr) return;
    Node* nodes = static_cast<Node*>(list->nodes);
    for (int32_t i = 0; nodes != nullptr && i < list->count; ++i) HostFree(nodes[i].time);
    HostFree(nodes);
    HostFree(list);
}

void FreeScene(SceneRecord* s) {
    HostFree(s->spareTime);
    HostFree(s->spareText1);
    HostFree(s->spareText2);
    HostFree(s->observationMode);
    HostFree(s->sceneId);
    HostFree(s->sweepStartUtc);
    HostFree(s->sceneCenterUtc);
    for (double* a : s->spareArrays) HostFree(a);
    HostFree(s);
}

}  // namespace

void FreeEphemeris(EphemerisRecord* e) {
    HostFree(e->spareTime);
    HostFree(e->startUtc);
    FreeList<EphemerisNode>(e->nodes);
    FreeList<EphemerisMatrixNode>(e->matrixNodes);
    HostFree(e);
}

void FreeAttitude(AttitudeRecord* a) {
    HostFree(a->spareTime);
    HostFree(a->startUtc);
    FreeList<AttitudeNode>(a->nodes);
    HostFree(a);
}

ReaderRun::ReaderRun(const std::string& volumePath)
    : scene(NewScene()), ephemeris(NewEphemeris()), attitude(NewAttitude()), sensor(NewSensor()) {
    const std::u16string path = Wide(volumePath);
    CeosReader* reader = CeosReader::Create(path.c_str());
    reader->Open(u"rb");
    minCcd = reader->MinCcdNumber();
    imageFileCount = reader->ImageFileCount();
    reader->Read();
    reader->GetSceneData(scene);
    reader->GetEphemerisData(ephemeris);
    reader->GetAttitudeData(attitude);
    reader->GetSensorData(sensor);
    problem = Narrow(reader->Problem());
    reader->Close();
    CeosReader::Delete(reader);
}

ReaderRun::~ReaderRun() {
    FreeScene(scene);
    FreeEphemeris(ephemeris);
    FreeAttitude(attitude);
    HostFree(sensor->matrix);
    HostFree(sensor);
}

}  // namespace ceostest
