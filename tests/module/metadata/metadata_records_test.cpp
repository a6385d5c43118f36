#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/host_alloc_testing.h"
#include "host/host_core.h"
#include "metadata/metadata_records.h"
#include "metadata/record_fixture.h"

namespace {

bool AllZero(const void* block, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(block);
    for (size_t i = 0; i < bytes; ++i) {
        if (p[i] != 0) return false;
    }
    return true;
}

TEST(MetadataRecords, CreateMakesTheBlocksOfEmptyRecords) {
    SensorMetaData* m = CreateSensorMetaData();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->sourceFileName, nullptr);
    EXPECT_EQ(m->supportFileName, nullptr);
    EXPECT_EQ(m->sensorTypeName, nullptr);
    const SceneRecord* s = m->scene;
    ASSERT_NE(s, nullptr);
    for (const UtcDateTime* t : {s->spareTime, s->sweepStartUtc, s->sceneCenterUtc}) {
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(AllZero(t, sizeof *t));
    }
    EXPECT_EQ(s->sceneId, nullptr);
    EXPECT_EQ(s->numRows, 0);
    for (const double* array : s->spareArrays) {
        ASSERT_NE(array, nullptr);
        EXPECT_TRUE(AllZero(array, 320));
    }
    ASSERT_NE(m->ephemeris, nullptr);
    EXPECT_TRUE(AllZero(m->ephemeris, sizeof(EphemerisRecord)));
    ASSERT_NE(m->attitude, nullptr);
    EXPECT_TRUE(AllZero(m->attitude, sizeof(AttitudeRecord)));
    ASSERT_NE(m->sensor, nullptr);
    ASSERT_NE(m->sensor->matrix, nullptr);
    EXPECT_TRUE(AllZero(m->sensor->matrix, 72));
    ReleaseSensorMetaData(m);
    ReleaseSensorMetaData(nullptr);
}

TEST(MetadataRecords, CopyOutlivesItsSource) {
    SensorMetaData* source = MakeFilledMetaData();
    SensorMetaData* copy = CopySensorMetaData(source);
    ExpectNoSharedBlocks(source, copy);
    EXPECT_EQ(copy->reserved, 0u);
    ReleaseSensorMetaData(source);
    ExpectFilledContent(copy);
    ReleaseSensorMetaData(copy);
}

TEST(MetadataRecords, SourceOutlivesItsCopy) {
    SensorMetaData* source = MakeFilledMetaData();
    SensorMetaData* copy = CopySensorMetaData(source);
    SensorMetaData* second = CopySensorMetaData(copy);
    ReleaseSensorMetaData(copy);
    ExpectFilledContent(source);
    ExpectFilledContent(second);
    ReleaseSensorMetaData(source);
    ReleaseSensorMetaData(second);
}

TEST(MetadataRecords, ReleaseThroughTheSamePlaceTwice) {
    SensorMetaData* m = MakeFilledMetaData();
    ReleaseSceneRecord(&m->scene);
    ReleaseEphemerisRecord(&m->ephemeris);
    ReleaseAttitudeRecord(&m->attitude);
    ReleaseSensorRecord(&m->sensor);
    EXPECT_EQ(m->scene, nullptr);
    EXPECT_EQ(m->ephemeris, nullptr);
    EXPECT_EQ(m->attitude, nullptr);
    EXPECT_EQ(m->sensor, nullptr);
    ReleaseSceneRecord(&m->scene);
    ReleaseEphemerisRecord(&m->ephemeris);
    ReleaseAttitudeRecord(&m->attitude);
    ReleaseSensorRecord(&m->sensor);
    ReleaseSceneRecord(nullptr);
    ReleaseSensorMetaData(m);  // all four places are null now
}

TEST(MetadataRecords, AbsentMembersStayAbsentExceptSceneTimes) {
    SensorMetaData* source = CreateSensorMetaData();  // as after a failed extraction
    HostFree(source->scene->sweepStartUtc);
    source->scene->sweepStartUtc = nullptr;
    source->scene->sceneCenterUtc->padding = 7;  // junk the copy must not carry
    HostFree(source->scene->spareArrays[3]);
    source->scene->spareArrays[3] = nullptr;
    HostFree(source->sensor->matrix);
    source->sensor->matrix = nullptr;
    ReleaseAttitudeRecord(&source->attitude);

    SensorMetaData* copy = CopySensorMetaData(source);
    EXPECT_EQ(copy->sensorTypeName, nullptr);
    EXPECT_EQ(copy->sourceFileName, nullptr);
    EXPECT_EQ(copy->scene->sceneId, nullptr);
    ASSERT_NE(copy->scene->sweepStartUtc, nullptr);
    EXPECT_TRUE(AllZero(copy->scene->sweepStartUtc, sizeof(UtcDateTime)));
    EXPECT_EQ(copy->scene->sceneCenterUtc->padding, 0);
    ASSERT_NE(copy->scene->spareArrays[3], nullptr);
    EXPECT_TRUE(AllZero(copy->scene->spareArrays[3], 320));
    ASSERT_NE(copy->sensor->matrix, nullptr);
    EXPECT_TRUE(AllZero(copy->sensor->matrix, 72));
    EXPECT_EQ(copy->ephemeris->startUtc, nullptr);
    EXPECT_EQ(copy->ephemeris->nodes, nullptr);
    ASSERT_NE(copy->attitude, nullptr);  // the empty one made with the copy
    EXPECT_TRUE(AllZero(copy->attitude, sizeof(AttitudeRecord)));
    ReleaseSensorMetaData(source);
    ReleaseSensorMetaData(copy);
}

TEST(MetadataRecords, NodeWithoutTimeIsCopiedWithoutOne) {
    SensorMetaData* source = MakeFilledMetaData();
    auto* nodes = static_cast<AttitudeNode*>(source->attitude->nodes->nodes);
    HostFree(nodes[1].time);
    nodes[1].time = nullptr;
    nodes[2].time->padding = -1;
    AttitudeRecord* copy = CopyAttitudeRecord(source->attitude);
    auto* copied = static_cast<AttitudeNode*>(copy->nodes->nodes);
    EXPECT_EQ(copied[1].time, nullptr);
    EXPECT_EQ(copied[1].q1, nodes[1].q1);
    ASSERT_NE(copied[2].time, nullptr);
    EXPECT_EQ(copied[2].time->padding, 0);
    EXPECT_EQ(copied[2].time->seconds, nodes[2].time->seconds);
    ReleaseAttitudeRecord(&copy);
    ReleaseSensorMetaData(source);
}

TEST(MetadataRecords, ListCountNotPositiveGivesNoListButTheRecordCount) {
    for (int32_t listCount : {0, -3}) {
        SCOPED_TRACE(listCount);
        SensorMetaData* source = MakeFilledMetaData();
        source->ephemeris->nodes->count = listCount;
        source->ephemeris->matrixNodes->count = listCount;
        source->attitude->nodes->count = listCount;
        // The node times beyond a non-positive list count are the fixture's
        // own; free them so nothing is lost when the source is released.
        auto freeTimes = [](NodeList* list, size_t stride, int n) {
            for (int i = 0; i < n; ++i) {
                auto** time = reinterpret_cast<UtcDateTime**>(
                    static_cast<unsigned char*>(list->nodes) + stride * i);
                HostFree(*time);
            }
        };
        freeTimes(source->ephemeris->nodes, sizeof(EphemerisNode), kFixtureEphemerisNodes);
        freeTimes(source->ephemeris->matrixNodes, sizeof(EphemerisMatrixNode),
                  kFixtureEphemerisNodes);
        freeTimes(source->attitude->nodes, sizeof(AttitudeNode), kFixtureAttitudeNodes);

        EphemerisRecord* e = CopyEphemerisRecord(source->ephemeris);
        AttitudeRecord* a = CopyAttitudeRecord(source->attitude);
        EXPECT_EQ(e->nodes, nullptr);
        EXPECT_EQ(e->matrixNodes, nullptr);
        EXPECT_EQ(e->count, kFixtureEphemerisNodes - 1);
        EXPECT_EQ(a->nodes, nullptr);
        EXPECT_EQ(a->count, kFixtureAttitudeNodes);
        ReleaseEphemerisRecord(&e);
        ReleaseAttitudeRecord(&a);
        ReleaseSensorMetaData(source);
    }
}

TEST(MetadataRecords, BitPatternsSurviveACopy) {
    SensorMetaData* source = MakeFilledMetaData();
    const uint64_t scalarBits = 0xFFF8000000000123ull;  // a NaN with payload
    std::memcpy(&source->sensor->sensorScalar, &scalarBits, sizeof scalarBits);
    SensorRecord* sensor = CopySensorRecord(source->sensor);
    AttitudeRecord* attitude = CopyAttitudeRecord(source->attitude);
    uint64_t gotScalar;
    std::memcpy(&gotScalar, &sensor->sensorScalar, sizeof gotScalar);
    EXPECT_EQ(gotScalar, scalarBits);
    uint32_t intervalBits;
    std::memcpy(&intervalBits, &attitude->interval, sizeof intervalBits);
    EXPECT_EQ(intervalBits, 0x7FA00001u);
    ReleaseSensorRecord(&sensor);
    ReleaseAttitudeRecord(&attitude);
    ReleaseSensorMetaData(source);
}

// The node lists of a record are either there with their count, or gone
// with a zero count: never a count pointing at a missing array.
void ExpectConsistent(const SensorMetaData* m) {
    if (m->ephemeris != nullptr && m->ephemeris->nodes == nullptr) {
        EXPECT_EQ(m->ephemeris->count, 0);
    }
    if (m->attitude != nullptr && m->attitude->nodes == nullptr) {
        EXPECT_EQ(m->attitude->count, 0);
    }
}

TEST(MetadataRecords, EveryFailedAllocationOfCreateAndCopyIsSafe) {
    SensorMetaData* source = MakeFilledMetaData();
    HostAllocFailAt(0);
    SensorMetaData* probe = CopySensorMetaData(source);
    const int64_t copyAllocations = HostAllocCount();
    ReleaseSensorMetaData(probe);
    HostAllocFailAt(0);
    probe = CreateSensorMetaData();
    const int64_t createAllocations = HostAllocCount();
    ReleaseSensorMetaData(probe);
    ASSERT_GT(copyAllocations, 40);
    ASSERT_EQ(createAllocations, 16);

    for (int64_t k = 1; k <= copyAllocations; ++k) {
        SCOPED_TRACE(k);
        HostAllocFailAt(k);
        SensorMetaData* copy = CopySensorMetaData(source);
        HostAllocFailAt(0);
        ASSERT_NE(copy, nullptr);  // the 64-byte block is not a host block
        ExpectConsistent(copy);
        SensorMetaData* again = CopySensorMetaData(copy);
        ReleaseSensorMetaData(copy);
        ReleaseSensorMetaData(again);
    }
    for (int64_t k = 1; k <= createAllocations; ++k) {
        HostAllocFailAt(k);
        SensorMetaData* made = CreateSensorMetaData();
        HostAllocFailAt(0);
        SensorMetaData* copy = CopySensorMetaData(made);
        ReleaseSensorMetaData(made);
        ReleaseSensorMetaData(copy);
    }
    ReleaseSensorMetaData(source);
}

}  // namespace
