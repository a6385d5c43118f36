#include "metadata/record_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "host/host_core.h"
#include "metadata/metadata_records.h"

namespace {

void SetTime(UtcDateTime* t, int32_t seed) {
    *t = UtcDateTime{2007, 3, 1 + seed % 28, seed % 24, seed % 60, 0, 0.25 + seed};
}

UtcDateTime* Time(int32_t seed) {
    auto* t = static_cast<UtcDateTime*>(HostAlloc(1, sizeof(UtcDateTime)));
    SetTime(t, seed);
    return t;
}

void ExpectTime(const UtcDateTime* t, int32_t seed) {
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->year, 2007);
    EXPECT_EQ(t->month, 3);
    EXPECT_EQ(t->day, 1 + seed % 28);
    EXPECT_EQ(t->hour, seed % 24);
    EXPECT_EQ(t->minute, seed % 60);
    EXPECT_EQ(t->padding, 0);
    EXPECT_EQ(t->seconds, 0.25 + seed);
}

template <typename Node>
NodeList* List(int32_t count) {
    auto* list = static_cast<NodeList*>(HostAlloc(1, sizeof(NodeList)));
    list->count = count;
    list->nodes = HostAlloc(static_cast<size_t>(count), sizeof(Node));
    return list;
}

void FillScene(SceneRecord* s) {
    // The blocks made with the record are filled in place, as the reader does.
    SetTime(s->spareTime, 2);
    SetTime(s->sweepStartUtc, 3);
    SetTime(s->sceneCenterUtc, 4);
    s->spareText1 = WideDup(u"spare one");
    s->spareText2 = WideDup(u"spare two");
    s->observationMode = WideDup(u"OB1");
    s->sceneId = WideDup(u"ALPSMN123456789");
    s->numRows = 16000;
    s->numColumns = 14496;
    s->bitsPerPixel = 8;
    double* doubles = &s->corners[0].lon;  // corners through rowOffset: 24 doubles
    for (int i = 0; i < 24; ++i) doubles[i] = 0.5 * i - 3.0;
    s->spareValue = 0x7FF0000000000001ull;  // a signalling NaN pattern
    s->scanLineInterval = 0.0037;
    s->sunElevation = -12;
    s->sunAzimuth = 155;
    for (int a = 0; a < ORVU_SCENE_ARRAY_COUNT; ++a) {
        for (int k = 0; k < ORVU_SCENE_ARRAY_DOUBLES; ++k) s->spareArrays[a][k] = a * 100 + k;
    }
}

void FillEphemeris(EphemerisRecord* e) {
    e->spareTime = Time(10);
    e->startUtc = Time(11);
    e->count = kFixtureEphemerisNodes - 1;  // fewer valid nodes than entries
    e->interval = 60.0;
    e->nodes = List<EphemerisNode>(kFixtureEphemerisNodes);
    e->matrixNodes = List<EphemerisMatrixNode>(kFixtureEphemerisNodes);
    auto* nodes = static_cast<EphemerisNode*>(e->nodes->nodes);
    auto* matrices = static_cast<EphemerisMatrixNode*>(e->matrixNodes->nodes);
    for (int i = 0; i < kFixtureEphemerisNodes; ++i) {
        nodes[i] = EphemerisNode{Time(20 + i), 1.0 + i, 2.0 + i, 3.0 + i, 4.0 + i, 5.0 + i, 6.0 + i};
        matrices[i].time = Time(30 + i);
        for (int k = 0; k < 9; ++k) {
            matrices[i].firstMatrix[k] = i * 20 + k;
            matrices[i].secondMatrix[k] = -(i * 20 + k);
        }
    }
}

void FillAttitude(AttitudeRecord* a) {
    a->spareTime = Time(40);
    a->startUtc = Time(41);
    a->count = kFixtureAttitudeNodes;
    uint32_t bits = 0x7FA00001u;  // a signalling NaN in single precision
    std::memcpy(&a->interval, &bits, sizeof bits);
    a->nodes = List<AttitudeNode>(kFixtureAttitudeNodes);
    auto* nodes = static_cast<AttitudeNode*>(a->nodes->nodes);
    for (int i = 0; i < kFixtureAttitudeNodes; ++i) {
        nodes[i] = AttitudeNode{Time(50 + i), 0.1 * i, 0.2, 0.3, 0.9, 7.0 + i, 8.0, 9.0};
    }
}

void ExpectScene(const SceneRecord* s) {
    ASSERT_NE(s, nullptr);
    ExpectTime(s->spareTime, 2);
    ExpectTime(s->sweepStartUtc, 3);
    ExpectTime(s->sceneCenterUtc, 4);
    EXPECT_EQ(std::u16string(s->spareText1), u"spare one");
    EXPECT_EQ(std::u16string(s->spareText2), u"spare two");
    EXPECT_EQ(std::u16string(s->observationMode), u"OB1");
    EXPECT_EQ(std::u16string(s->sceneId), u"ALPSMN123456789");
    EXPECT_EQ(s->numRows, 16000);
    EXPECT_EQ(s->numColumns, 14496);
    EXPECT_EQ(s->bitsPerPixel, 8);
    const double* doubles = &s->corners[0].lon;
    for (int i = 0; i < 24; ++i) EXPECT_EQ(doubles[i], 0.5 * i - 3.0) << i;
    EXPECT_EQ(s->spareValue, 0x7FF0000000000001ull);
    EXPECT_EQ(s->scanLineInterval, 0.0037);
    EXPECT_EQ(s->sunElevation, -12);
    EXPECT_EQ(s->sunAzimuth, 155);
    for (int a = 0; a < ORVU_SCENE_ARRAY_COUNT; ++a) {
        for (int k = 0; k < ORVU_SCENE_ARRAY_DOUBLES; ++k) {
            EXPECT_EQ(s->spareArrays[a][k], a * 100 + k);
        }
    }
}

void ExpectEphemeris(const EphemerisRecord* e) {
    ASSERT_NE(e, nullptr);
    ExpectTime(e->spareTime, 10);
    ExpectTime(e->startUtc, 11);
    EXPECT_EQ(e->count, kFixtureEphemerisNodes - 1);
    EXPECT_EQ(e->interval, 60.0);
    EXPECT_EQ(e->reserved, 0u);
    ASSERT_NE(e->nodes, nullptr);
    ASSERT_NE(e->matrixNodes, nullptr);
    ASSERT_EQ(e->nodes->count, kFixtureEphemerisNodes);
    ASSERT_EQ(e->matrixNodes->count, kFixtureEphemerisNodes);
    auto* nodes = static_cast<const EphemerisNode*>(e->nodes->nodes);
    auto* matrices = static_cast<const EphemerisMatrixNode*>(e->matrixNodes->nodes);
    for (int i = 0; i < kFixtureEphemerisNodes; ++i) {
        ExpectTime(nodes[i].time, 20 + i);
        EXPECT_EQ(nodes[i].x, 1.0 + i);
        EXPECT_EQ(nodes[i].vz, 6.0 + i);
        ExpectTime(matrices[i].time, 30 + i);
        for (int k = 0; k < 9; ++k) {
            EXPECT_EQ(matrices[i].firstMatrix[k], i * 20 + k);
            EXPECT_EQ(matrices[i].secondMatrix[k], -(i * 20 + k));
        }
    }
}

void ExpectAttitude(const AttitudeRecord* a) {
    ASSERT_NE(a, nullptr);
    ExpectTime(a->spareTime, 40);
    ExpectTime(a->startUtc, 41);
    EXPECT_EQ(a->count, kFixtureAttitudeNodes);
    uint32_t bits;
    std::memcpy(&bits, &a->interval, sizeof bits);
    EXPECT_EQ(bits, 0x7FA00001u);
    ASSERT_NE(a->nodes, nullptr);
    ASSERT_EQ(a->nodes->count, kFixtureAttitudeNodes);
    auto* nodes = static_cast<const AttitudeNode*>(a->nodes->nodes);
    for (int i = 0; i < kFixtureAttitudeNodes; ++i) {
        ExpectTime(nodes[i].time, 50 + i);
        EXPECT_EQ(nodes[i].q1, 0.1 * i);
        EXPECT_EQ(nodes[i].q4, 0.9);
        EXPECT_EQ(nodes[i].x, 7.0 + i);
        EXPECT_EQ(nodes[i].z, 9.0);
    }
}

template <typename Node>
void AddListBlocks(const NodeList* list, std::set<const void*>* blocks) {
    if (list == nullptr) return;
    blocks->insert(list);
    blocks->insert(list->nodes);
    auto* nodes = static_cast<const Node*>(list->nodes);
    for (int i = 0; i < list->count; ++i) blocks->insert(nodes[i].time);
}

std::set<const void*> Blocks(const SensorMetaData* m) {
    std::set<const void*> b = {m, m->sourceFileName, m->supportFileName, m->sensorTypeName,
                               m->scene, m->ephemeris, m->attitude, m->sensor};
    const SceneRecord* s = m->scene;
    b.insert({s->spareTime, s->spareText1, s->spareText2, s->observationMode, s->sceneId,
              s->sweepStartUtc, s->sceneCenterUtc});
    for (const double* array : s->spareArrays) b.insert(array);
    b.insert({m->ephemeris->spareTime, m->ephemeris->startUtc, m->attitude->spareTime,
              m->attitude->startUtc, m->sensor->matrix});
    AddListBlocks<EphemerisNode>(m->ephemeris->nodes, &b);
    AddListBlocks<EphemerisMatrixNode>(m->ephemeris->matrixNodes, &b);
    AddListBlocks<AttitudeNode>(m->attitude->nodes, &b);
    b.erase(nullptr);
    return b;
}

}  // namespace

SensorMetaData* MakeFilledMetaData() {
    SensorMetaData* m = CreateSensorMetaData();
    m->sourceFileName = WideDup(u"/data/VOL-ALPSMN123456789-O1B1__A");
    m->supportFileName = WideDup(u"/data/SUP-ALPSMN123456789-O1B1__A");
    m->sensorTypeName = WideDup(u"ALOS PRISM");
    m->reserved = 0x1234;
    FillScene(m->scene);
    FillEphemeris(m->ephemeris);
    FillAttitude(m->attitude);
    for (int k = 0; k < 9; ++k) m->sensor->matrix[k] = 1.0 / (k + 1);
    m->sensor->sensorScalar = 1.939;
    m->sensor->pixelSize = 7.0e-6;
    return m;
}

void ExpectFilledContent(const SensorMetaData* m) {
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(std::u16string(m->sourceFileName), u"/data/VOL-ALPSMN123456789-O1B1__A");
    EXPECT_EQ(std::u16string(m->supportFileName), u"/data/SUP-ALPSMN123456789-O1B1__A");
    EXPECT_EQ(std::u16string(m->sensorTypeName), u"ALOS PRISM");
    ExpectScene(m->scene);
    ExpectEphemeris(m->ephemeris);
    ExpectAttitude(m->attitude);
    ASSERT_NE(m->sensor, nullptr);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(m->sensor->matrix[k], 1.0 / (k + 1));
    EXPECT_EQ(m->sensor->sensorScalar, 1.939);
    EXPECT_EQ(m->sensor->pixelSize, 7.0e-6);
}

void ExpectNoSharedBlocks(const SensorMetaData* a, const SensorMetaData* b) {
    std::set<const void*> fromA = Blocks(a);
    for (const void* block : Blocks(b)) EXPECT_EQ(fromA.count(block), 0u) << block;
}
