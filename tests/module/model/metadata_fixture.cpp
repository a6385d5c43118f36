#include "metadata_fixture.h"

#include <cmath>
#include <cstdlib>

#include "host/host_core.h"

namespace {

int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int32_t& year, int32_t& month, int32_t& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int32_t>(yoe + era * 400 + (month <= 2));
}

NodeList* NewList(int32_t count, size_t size) {
    auto* list = static_cast<NodeList*>(HostAlloc(1, sizeof(NodeList)));
    list->count = count;
    list->nodes = HostAlloc(static_cast<size_t>(count), size);
    return list;
}

template <typename Node>
void FreeList(NodeList* list) {
    if (list == nullptr) return;
    auto* nodes = static_cast<Node*>(list->nodes);
    for (int32_t i = 0; i < list->count; ++i) HostFree(nodes[i].time);
    HostFree(nodes);
    HostFree(list);
}

}  // namespace

int64_t Millis(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
               int32_t milliseconds) {
    return ((DaysFromCivil(year, month, day) * 24 + hour) * 60 + minute) * 60000 + milliseconds;
}

UtcDateTime TimeAt(int64_t millis) {
    UtcDateTime t = {};
    const int64_t minutes = millis >= 0 ? millis / 60000 : (millis - 59999) / 60000;
    const int64_t inMinute = millis - minutes * 60000;
    const int64_t days = minutes >= 0 ? minutes / 1440 : (minutes - 1439) / 1440;
    const int64_t inDay = minutes - days * 1440;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int32_t>(inDay / 60);
    t.minute = static_cast<int32_t>(inDay % 60);
    t.seconds = static_cast<double>(inMinute) / 1000.0;
    return t;
}

UtcDateTime* NewTime(int64_t millis) {
    auto* t = static_cast<UtcDateTime*>(HostAlloc(1, sizeof(UtcDateTime)));
    *t = TimeAt(millis);
    return t;
}

void SmoothEphemeris(int32_t i, EphemerisNode& node, EphemerisMatrixNode& matrix) {
    const double a = 0.0011 * i;
    node.x = 7.0e6 * std::cos(a);
    node.y = 7.0e6 * std::sin(a);
    node.z = 1.0e5 * i - 3.0e5;
    node.vx = -7.5e3 * std::sin(a);
    node.vy = 7.5e3 * std::cos(a);
    node.vz = 12.5 + i;
    for (int k = 0; k < 9; ++k) {
        matrix.firstMatrix[k] = std::cos(a + 0.1 * k);
        matrix.secondMatrix[k] = std::sin(a + 0.2 * k) + (k % 4 == 0 ? 1.0 : 0.0);
    }
}

MetadataFixture::MetadataFixture() {
    metadata = static_cast<SensorMetaData*>(std::calloc(1, sizeof(SensorMetaData)));
    metadata->scene = static_cast<SceneRecord*>(HostAlloc(1, sizeof(SceneRecord)));
    metadata->ephemeris = static_cast<EphemerisRecord*>(HostAlloc(1, sizeof(EphemerisRecord)));
    metadata->attitude = static_cast<AttitudeRecord*>(HostAlloc(1, sizeof(AttitudeRecord)));
    metadata->sensor = static_cast<SensorRecord*>(HostAlloc(1, sizeof(SensorRecord)));
    SceneRecord& scene = *metadata->scene;
    scene.numRows = 16000;
    scene.numColumns = 14496;
    scene.scanLineInterval = 0.00037;
    scene.columnOffset = 7248.5;
    scene.rowOffset = 0.3;
    const double corners[4][2] = {{139.1, 36.2}, {139.9, 36.1}, {139.8, 35.4}, {139.0, 35.5}};
    for (int k = 0; k < 4; ++k) {
        scene.corners[k].lon = corners[k][0];
        scene.corners[k].lat = corners[k][1];
        scene.corners[k].spare = 99.0 + k;
    }
    SensorRecord& sensor = *metadata->sensor;
    sensor.matrix = static_cast<double*>(HostAlloc(9, sizeof(double)));
    for (int k = 0; k < 9; ++k) sensor.matrix[k] = 0.5 + k;
    sensor.sensorScalar = 1.939;
    sensor.pixelSize = 7.0e-6;
}

MetadataFixture::~MetadataFixture() {
    ReleaseEphemeris();
    ReleaseAttitude();
    HostFree(metadata->scene->sweepStartUtc);
    HostFree(metadata->scene);
    HostFree(metadata->ephemeris);
    HostFree(metadata->attitude);
    HostFree(metadata->sensor->matrix);
    HostFree(metadata->sensor);
    std::free(metadata);
}

void MetadataFixture::SetSweepStart(int64_t millis) {
    HostFree(metadata->scene->sweepStartUtc);
    metadata->scene->sweepStartUtc = NewTime(millis);
}

void MetadataFixture::SetEphemeris(int32_t count, int64_t first, int64_t stepMillis,
                                   const EphemerisFill& fill, int32_t listCount,
                                   int32_t matrixCount) {
    ReleaseEphemeris();
    if (listCount == 0) listCount = count;
    if (matrixCount == 0) matrixCount = listCount;
    EphemerisRecord& e = *metadata->ephemeris;
    e.count = count;
    e.nodes = NewList(listCount, sizeof(EphemerisNode));
    e.matrixNodes = NewList(matrixCount, sizeof(EphemerisMatrixNode));
    auto* nodes = static_cast<EphemerisNode*>(e.nodes->nodes);
    auto* matrices = static_cast<EphemerisMatrixNode*>(e.matrixNodes->nodes);
    EphemerisMatrixNode spare = {};
    for (int32_t i = 0; i < listCount; ++i) {
        nodes[i].time = NewTime(first + i * stepMillis);
        EphemerisMatrixNode& matrix = i < matrixCount ? matrices[i] : spare;
        fill(i, nodes[i], matrix);
    }
}

void MetadataFixture::SetAttitude(int32_t count, int64_t first, int64_t stepMillis,
                                  int32_t listCount) {
    ReleaseAttitude();
    if (listCount == 0) listCount = count;
    AttitudeRecord& a = *metadata->attitude;
    a.count = count;
    a.nodes = NewList(listCount, sizeof(AttitudeNode));
    auto* nodes = static_cast<AttitudeNode*>(a.nodes->nodes);
    for (int32_t i = 0; i < listCount; ++i) {
        nodes[i].time = NewTime(first + i * stepMillis);
        const double angle = 0.3 + 1e-4 * i;
        nodes[i].q1 = 0.1 * std::sin(angle);
        nodes[i].q2 = 0.2 * std::cos(angle);
        nodes[i].q3 = std::sin(angle);
        nodes[i].q4 = std::cos(angle);
        nodes[i].x = 1e-6 * i;
        nodes[i].y = 2e-6 * i;
        nodes[i].z = 3e-6 * i;
    }
}

EphemerisNode* MetadataFixture::ephemerisNodes() const {
    return static_cast<EphemerisNode*>(metadata->ephemeris->nodes->nodes);
}

AttitudeNode* MetadataFixture::attitudeNodes() const {
    return static_cast<AttitudeNode*>(metadata->attitude->nodes->nodes);
}

void MetadataFixture::ReleaseEphemeris() {
    EphemerisRecord& e = *metadata->ephemeris;
    FreeList<EphemerisNode>(e.nodes);
    FreeList<EphemerisMatrixNode>(e.matrixNodes);
    e.nodes = nullptr;
    e.matrixNodes = nullptr;
    e.count = 0;
}

void MetadataFixture::ReleaseAttitude() {
    AttitudeRecord& a = *metadata->attitude;
    FreeList<AttitudeNode>(a.nodes);
    a.nodes = nullptr;
    a.count = 0;
}

int64_t At(int32_t h, int32_t m, int32_t ms) {
    static const int64_t day = Millis(2006, 7, 15, 0, 0, 0);
    return day + (h * 60 + m) * 60000 + ms;
}

void SetWorkedScene(MetadataFixture& f) {
    f.SetSweepStart(At(10, 20, 30750));
    f.SetAttitude(200, At(10, 20, 29900), 100);
    f.SetEphemeris(11, At(10, 15, 0), 60000);
}

void SetFullTrackScene(MetadataFixture& f) {
    const int64_t start = Millis(2006, 7, 15, 10, 20, 30000);
    f.SetSweepStart(start);
    f.SetAttitude(400, start, 100);
    f.SetEphemeris(30, start - 15 * 60000 - 30000, 60000);
    f.metadata->scene->scanLineInterval = 0.00075;  // 16000 lines of 12 s
}
