// orvuExtractSensorMetaData on datasets written by orvu-synth: the instance
// rule, the two reports, and host records that lack what the module reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/host_alloc_testing.h"
#include "host/host_core.h"
#include "orvu/orvu.h"
#include "plugin/sensor_titles.h"
#include "recognition/editable_dataset.h"

namespace {

std::u16string Str(const char16_t* text) { return text != nullptr ? text : u"(null)"; }

// The host's records for one volume and support path.
struct HostDataset {
    std::u16string volume, support;
    OrvuFileNames names{};
    OrvuDataset record{};
    HostDataset(std::u16string v, std::u16string s) : volume(std::move(v)), support(std::move(s)) {
        names.datasetPath = &volume[0];
        names.supportPath = &support[0];
        record.files = &names;
    }
};

struct Extraction {
    SensorMetaData* metadata = nullptr;
    HostError* report = nullptr;
    ~Extraction() {
        orvuFreeSensorMetaData(metadata);
        ErrorDispose(&report);
    }
};

void Extract(const EditableDataset& set, Extraction* out) {
    HostDataset host(set.Wide("VOL-"), set.Wide("SUP-"));
    out->metadata = orvuExtractSensorMetaData(&host.record, nullptr, &out->report);
}

void ExpectReport(const HostError* report, int32_t location, const char16_t* message) {
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(Str(report->operation), u"ExtractSensorMetaData");
    EXPECT_EQ(report->location, location);
    EXPECT_EQ(report->severity, 2);
    EXPECT_EQ(report->cause, nullptr);
    EXPECT_EQ(Str(report->message), message);
}

TEST(Extraction, PrismSceneCopiesPathsAndSetsInstance) {
    EditableDataset set("--sensor prism --lines 32");
    currentInstance = 0;
    Extraction e;
    Extract(set, &e);
    ASSERT_NE(e.metadata, nullptr);
    EXPECT_EQ(e.report, nullptr);
    EXPECT_EQ(Str(e.metadata->sourceFileName), set.Wide("VOL-"));
    EXPECT_EQ(Str(e.metadata->supportFileName), set.Wide("SUP-"));
    EXPECT_EQ(Str(e.metadata->sensorTypeName), u"ALOS PRISM");
    EXPECT_EQ(currentInstance, 1);
    EXPECT_GT(e.metadata->ephemeris->count, 0);
    EXPECT_GT(e.metadata->attitude->count, 0);
    EXPECT_NE(e.metadata->sensor->pixelSize, 0.0);
}

// A set written wholly in lower case must behave on a case-sensitive file
// system as it does on Windows: the module forms "VOL-" and "LED-" names.
TEST(Extraction, LowerCaseDatasetIsRecognisedAndRead) {
    EditableDataset set("--sensor prism --lines 32 --lower-case");
    const std::u16string volume = set.Wide("vol-");
    ASSERT_FALSE(volume.empty());
    int32_t flag = -1;
    EXPECT_EQ(orvuIsFileValid(volume.c_str(), nullptr, &flag), 1);
    EXPECT_EQ(flag, 1);
    NameList* support = orvuIdentifySupportFiles(volume.c_str(), nullptr, &flag);
    ASSERT_NE(support, nullptr);
    EXPECT_EQ(support->count, 4);
    // The formed volume name, as a host would pass it from the support list.
    HostDataset host(support->names[0], support->names[3]);
    Extraction e;
    e.metadata = orvuExtractSensorMetaData(&host.record, nullptr, &e.report);
    NameListFree(support, nullptr);
    EXPECT_EQ(e.report, nullptr);
    ASSERT_NE(e.metadata, nullptr);
    EXPECT_EQ(e.metadata->ephemeris->count, 28);
    EXPECT_GT(e.metadata->attitude->count, 0);
}

struct SceneIdCase {
    const char* name;
    std::string sceneId;
    int32_t instance;
};

// Cases print by name; their padding bytes are not values.
void PrintTo(const SceneIdCase& c, std::ostream* os) { *os << c.name; }

class SceneIdInstance : public ::testing::TestWithParam<SceneIdCase> {};

TEST_P(SceneIdInstance, ChoosesTitleAndInstance) {
    const SceneIdCase& c = GetParam();
    EditableDataset set("--sensor prism --lines 32");
    set.EditField("LED-", ceos::led::kSceneHeaderCode.type, ceos::led::kSceneId,
                  Padded(c.sceneId, ceos::led::kSceneId));
    currentInstance = 1 - c.instance;  // so that the write is seen
    Extraction e;
    Extract(set, &e);
    ASSERT_NE(e.metadata, nullptr);
    ASSERT_EQ(e.report, nullptr);
    EXPECT_EQ(currentInstance, c.instance);
    EXPECT_EQ(Str(e.metadata->sensorTypeName), SensorTitles.titles[c.instance]);
}

INSTANTIATE_TEST_SUITE_P(
    Ids, SceneIdInstance,
    ::testing::Values(SceneIdCase{"AvnirUpper", "ALAV2A012345670", 0},
                      SceneIdCase{"AvnirLower", "alav2a012345670", 0},
                      SceneIdCase{"AvnirMixed", "AlaV", 0},
                      SceneIdCase{"Prism", "ALPSMN012345670", 1},
                      SceneIdCase{"Short", "ALA", 1},
                      SceneIdCase{"Absent", "", 1}),
    [](const ::testing::TestParamInfo<SceneIdCase>& param) { return std::string(param.param.name); });

TEST(Extraction, NoEphemerisGivesReport477) {
    EditableDataset set("--sensor avnir2 --lines 32");
    set.EditField("LED-", ceos::led::kPlatformPositionCode.type, ceos::led::kPointCount,
                  Padded("   0", ceos::led::kPointCount));
    currentInstance = 1;
    Extraction e;
    Extract(set, &e);
    ASSERT_NE(e.metadata, nullptr);
    ExpectReport(e.report, 477, u"Failed to get sensor ephemeris data");
    EXPECT_EQ(currentInstance, 1);
    EXPECT_EQ(e.metadata->sensorTypeName, nullptr);
    EXPECT_EQ(Str(e.metadata->sourceFileName), set.Wide("VOL-"));
    // Attitude and sensor were never asked for.
    EXPECT_EQ(e.metadata->attitude->count, 0);
    EXPECT_EQ(e.metadata->attitude->nodes, nullptr);
    EXPECT_EQ(e.metadata->sensor->pixelSize, 0.0);
}

TEST(Extraction, NoAttitudeGivesReport481) {
    EditableDataset set("--sensor avnir2 --lines 32");
    set.EditField("SUP-", ceos::sup::kAttitudeCode.type, ceos::sup::kAttCount,
                  std::string(4, '\0'));
    currentInstance = 1;
    Extraction e;
    Extract(set, &e);
    ASSERT_NE(e.metadata, nullptr);
    ExpectReport(e.report, 481, u"Failed to get sensor attitude data");
    EXPECT_EQ(currentInstance, 1);
    EXPECT_EQ(e.metadata->sensorTypeName, nullptr);
    EXPECT_GT(e.metadata->ephemeris->count, 0);
    EXPECT_EQ(e.metadata->sensor->pixelSize, 0.0);
}

TEST(Extraction, WithoutHolderFailureReturnsTheRecordSilently) {
    EditableDataset set("--sensor prism --lines 32");
    set.EditField("LED-", ceos::led::kPlatformPositionCode.type, ceos::led::kPointCount,
                  Padded("   0", ceos::led::kPointCount));
    HostDataset host(set.Wide("VOL-"), set.Wide("SUP-"));
    currentInstance = 0;
    testing::internal::CaptureStderr();
    SensorMetaData* metadata = orvuExtractSensorMetaData(&host.record, nullptr, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(metadata, nullptr);
    EXPECT_EQ(metadata->sensorTypeName, nullptr);
    EXPECT_EQ(currentInstance, 0);
    orvuFreeSensorMetaData(metadata);
}

TEST(Extraction, InstanceFollowsTheSceneExtractedLast) {
    EditableDataset avnir("--sensor avnir2 --lines 32");
    EditableDataset prism("--sensor prism --lines 32");
    Extraction first, second;
    Extract(avnir, &first);
    EXPECT_EQ(currentInstance, 0);
    Extract(prism, &second);
    EXPECT_EQ(currentInstance, 1);
    EXPECT_EQ(Str(first.metadata->sensorTypeName), u"ALOS AVNIR");
}

// Host records without the paths the module reads: no reader is made, the
// record comes back without paths, and the failure is the one of a dataset
// that cannot be read.
struct MissingPathCase {
    const char* name;
    bool nullRecord, nullFiles, nullDatasetPath;
};

// Cases print by name; their padding bytes are not values.
void PrintTo(const MissingPathCase& c, std::ostream* os) { *os << c.name; }

class MissingPaths : public ::testing::TestWithParam<MissingPathCase> {};

TEST_P(MissingPaths, GiveRecordAndReport477) {
    const MissingPathCase& c = GetParam();
    HostDataset host(u"unused", u"SUP-support");
    if (c.nullFiles) host.record.files = nullptr;
    if (c.nullDatasetPath) host.names.datasetPath = nullptr;
    currentInstance = 1;
    Extraction e;
    e.metadata = orvuExtractSensorMetaData(c.nullRecord ? nullptr : &host.record, nullptr, &e.report);
    ASSERT_NE(e.metadata, nullptr);
    ExpectReport(e.report, 477, u"Failed to get sensor ephemeris data");
    EXPECT_EQ(e.metadata->sourceFileName, nullptr);
    EXPECT_EQ(e.metadata->sensorTypeName, nullptr);
    EXPECT_EQ(currentInstance, 1);
    EXPECT_NE(e.metadata->scene, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    HostRecords, MissingPaths,
    ::testing::Values(MissingPathCase{"NullRecord", true, false, false},
                      MissingPathCase{"NullFileNames", false, true, false},
                      MissingPathCase{"NullDatasetPath", false, false, true}),
    [](const ::testing::TestParamInfo<MissingPathCase>& param) { return std::string(param.param.name); });

// The volume path names no volume file, while the leader and the
// supplementary file beside it are whole: extraction refuses it as it does
// a dataset it cannot read, and reads nothing from the siblings.
struct NotAVolumeCase {
    const char* name;
    void (*replace)(const std::filesystem::path& volume);
};

void PrintTo(const NotAVolumeCase& c, std::ostream* os) { *os << c.name; }

class NotAVolume : public ::testing::TestWithParam<NotAVolumeCase> {};

TEST_P(NotAVolume, IsRefusedWithReport477) {
    EditableDataset set("--sensor prism --lines 32");
    const std::filesystem::path volume = set.File("VOL-");
    ASSERT_FALSE(volume.empty());
    std::filesystem::remove(volume);
    GetParam().replace(volume);
    HostDataset host(volume.u16string(), set.Wide("SUP-"));
    int32_t flag = -1;
    EXPECT_EQ(orvuIsFileValid(host.volume.c_str(), nullptr, &flag), 0);
    currentInstance = 0;
    Extraction e;
    e.metadata = orvuExtractSensorMetaData(&host.record, nullptr, &e.report);
    ASSERT_NE(e.metadata, nullptr);
    ExpectReport(e.report, 477, u"Failed to get sensor ephemeris data");
    EXPECT_EQ(Str(e.metadata->sourceFileName), host.volume);
    EXPECT_EQ(e.metadata->sensorTypeName, nullptr);
    EXPECT_EQ(currentInstance, 0);
    EXPECT_EQ(e.metadata->ephemeris->count, 0);
    EXPECT_EQ(e.metadata->scene->sceneId, nullptr);
    std::filesystem::remove(volume);  // the folder or the link
}

INSTANTIATE_TEST_SUITE_P(
    VolumePaths, NotAVolume,
    ::testing::Values(
        NotAVolumeCase{"Folder", [](const std::filesystem::path& v) {
                           std::filesystem::create_directory(v);
                       }},
        NotAVolumeCase{"Missing", [](const std::filesystem::path&) {}},
        NotAVolumeCase{"LinkToItself", [](const std::filesystem::path& v) {
                           std::filesystem::create_symlink(v.filename(), v);
                       }}),
    [](const ::testing::TestParamInfo<NotAVolumeCase>& param) { return std::string(param.param.name); });

TEST(Extraction, NullSupportPathIsCarriedAsAbsent) {
    EditableDataset set("--sensor prism --lines 32");
    HostDataset host(set.Wide("VOL-"), u"");
    host.names.supportPath = nullptr;
    Extraction e;
    e.metadata = orvuExtractSensorMetaData(&host.record, nullptr, &e.report);
    ASSERT_NE(e.metadata, nullptr);
    EXPECT_EQ(e.report, nullptr);
    EXPECT_EQ(e.metadata->supportFileName, nullptr);
    EXPECT_EQ(Str(e.metadata->sensorTypeName), u"ALOS PRISM");
}

// Every host-heap allocation of an extraction failing in turn: the record
// still comes back (or null when not even it could be made), a success is
// never reported as a failure, and nothing leaks or crashes.
TEST(Extraction, SurvivesEachAllocationFailure) {
    EditableDataset set("--sensor prism --lines 8");
    HostDataset host(set.Wide("VOL-"), set.Wide("SUP-"));
    HostAllocFailAt(0);
    SensorMetaData* probe = orvuExtractSensorMetaData(&host.record, nullptr, nullptr);
    const int64_t total = HostAllocCount();
    ASSERT_NE(probe->sensorTypeName, nullptr);
    orvuFreeSensorMetaData(probe);
    ASSERT_GT(total, 10);
    for (int64_t k = 1; k <= total; ++k) {
        currentInstance = 0;
        HostAllocFailAt(k);
        Extraction e;
        e.metadata = orvuExtractSensorMetaData(&host.record, nullptr, &e.report);
        HostAllocFailAt(0);
        if (e.metadata == nullptr) continue;
        if (e.report != nullptr) {
            EXPECT_EQ(e.metadata->sensorTypeName, nullptr) << k;
            EXPECT_EQ(currentInstance, 0) << k;
        }
        if (e.metadata->sensorTypeName != nullptr) {
            EXPECT_EQ(currentInstance, 1) << k;
        }
    }
}

TEST(Extraction, FreeOfNullDoesNothing) { orvuFreeSensorMetaData(nullptr); }

}  // namespace
