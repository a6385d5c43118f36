// Damaged datasets: each damage leaves the affected count at 0 with no
// half-filled list attached, and a reason naming file, record and offset;
// a malformed field of the scene header or map projection spoils only its
// own member, and every problem is listed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ceos/ceos_layout.h"

#include "ceos/ceos_test_writer.h"
#include "ceos/reader_run.h"

namespace {

using namespace ceostest;
using ceos::led::kRecordLength;

enum class After { Nothing, Remove, Directory };

struct Case {
    const char* name;
    const char* kind;                             // file damaged
    std::function<void(Bytes*, const DatasetSpec&)> damage;
    After after;
    int32_t ephemerisCount;
    int32_t attitudeCount;
    std::string reason;                           // after "<file name>: "
};

constexpr uint32_t kPos = LedRecordOffset(5);     // platform position record
constexpr uint32_t kAtt = kSupAttitudeOffset;

auto Resize(size_t n) { return [n](Bytes* b, const DatasetSpec&) { b->resize(n); }; }
auto Ascii(uint32_t at, uint32_t w, std::string t) {
    return [=](Bytes* b, const DatasetSpec&) { PutAscii(b, at, w, t); };
}
auto B4(uint32_t at, int32_t v) { return [=](Bytes* b, const DatasetSpec&) { PutB4(b, at, v); }; }
auto B8(uint32_t at, double v) { return [=](Bytes* b, const DatasetSpec&) { PutB8(b, at, v); }; }
auto Keep() { return [](Bytes*, const DatasetSpec&) {}; }
const double kNaN = std::numeric_limits<double>::quiet_NaN();

const Case kCases[] = {
    {"LedEndsAtRecordBoundary", "LED", Resize(4 * kRecordLength), After::Nothing, 0, 150,
     "record 5 (platform position), offset 0: file ends at byte 18720, before the record"},
    {"LedEndsInRecordHeader", "LED", Resize(kPos + 6), After::Nothing, 0, 150,
     "record 5 (platform position), offset 0: file ends at byte 18726, before the record"},
    {"LedEndsInsidePositions", "LED", Resize(kPos + 500), After::Nothing, 0, 150,
     "record 5 (platform position), offset 8: record length 4680 runs past the end of the file"},
    {"LedEndsInsideSceneId", "LED", Resize(kRecordLength + 495), After::Nothing, 0, 150,
     "record 2 (scene header), offset 8: record length 4680 runs past the end of the file"},
    {"LengthZero", "LED", B4(kPos + 8, 0), After::Nothing, 0, 150,
     "record 5 (platform position), offset 8: record length 0 is below 12"},
    {"LengthBelowHeader", "LED", B4(kPos + 8, 11), After::Nothing, 0, 150,
     "record 5 (platform position), offset 8: record length 11 is below 12"},
    {"LengthPastEnd", "LED", B4(kPos + 8, 1000000), After::Nothing, 0, 150,
     "record 5 (platform position), offset 8: record length 1000000 runs past the end of the file"},
    {"CountNegative", "LED", Ascii(kPos + 140, 4, "  -1"), After::Nothing, 0, 150,
     "record 5 (platform position), offset 140: point count -1 does not fit the record"},
    {"CountTooLarge", "LED", Ascii(kPos + 140, 4, "  40"), After::Nothing, 0, 150,
     "record 5 (platform position), offset 140: point count 40 does not fit the record"},
    {"CountOneTooMany", "LED", Ascii(kPos + 140, 4, "  29"), After::Nothing, 0, 150,
     "record 5 (platform position), offset 140: point count 29 does not fit the record"},
    {"CountNotNumeric", "LED", Ascii(kPos + 140, 4, " 4x "), After::Nothing, 0, 150,
     "record 5 (platform position), offset 140: point count \"4x\" is not a number"},
    {"CountBlank", "LED", Ascii(kPos + 140, 4, ""), After::Nothing, 0, 150,
     "record 5 (platform position), offset 140: point count is blank"},
    {"MonthThirteen", "LED", Ascii(kPos + 148, 4, "  13"), After::Nothing, 0, 150,
     "record 5 (platform position), offset 148: month 13 is out of range"},
    {"DayNotInMonth", "LED", Ascii(kPos + 152, 4, "  30"), After::Nothing, 0, 150,
     "record 5 (platform position), offset 152: day 30 does not exist in that month"},
    {"PositionNaN", "LED", Ascii(kPos + 386, 22, "NaN"), After::Nothing, 0, 150,
     "record 5 (platform position), offset 386: position or velocity \"NaN\" is not a finite number"},
    {"IntervalGarbage", "LED", Ascii(kPos + 182, 22, " 6.0E+01abc"), After::Nothing, 0, 150,
     "record 5 (platform position), offset 182: interval \"6.0E+01abc\" is not a finite number"},
    // A record of another type is stepped over: the walk reaches the ephemeris.
    {"DescriptorType", "LED", [](Bytes* b, const DatasetSpec&) { (*b)[5] = 7; }, After::Nothing, 5, 150,
     "record 1 (leader file descriptor), offset 5: record type 7 where 192 belongs"},
    {"SceneHeaderType", "LED", [](Bytes* b, const DatasetSpec&) { (*b)[kRecordLength + 5] = 36; },
     After::Nothing, 5, 150, "record 2 (scene header), offset 5: record type 36 where 18 belongs"},
    {"LedEmpty", "LED", Resize(0), After::Nothing, 0, 150, "file is empty"},
    {"LedMissing", "LED", Keep(), After::Remove, 0, 150, "file is missing"},
    {"LedDirectory", "LED", Keep(), After::Directory, 0, 150, "not a regular file"},
    // Without our SUP the records are derived from the leader; this writer's
    // polynomial blocks are no geometry at all, so the derivation refuses,
    // naming the block of the first image file (CCD 3: block 2, offset 2604).
    {"SupMissing", "SUP", Keep(), After::Remove, 0, 0,
     "file is missing; the records cannot be derived: LED-ALPSMN012345670-O1B1___N: record 3 (map "
     "projection), offset 2604: image-to-ground polynomial puts a ground point off the Earth"},
    {"SupDirectory", "SUP", Keep(), After::Directory, 0, 0, "not a regular file"},
    {"SupEmpty", "SUP", Resize(0), After::Nothing, 0, 0, "file is empty"},
    {"SupEndsInDescriptor", "SUP", Resize(200), After::Nothing, 0, 0,
     "record 1 (supplementary file descriptor), offset 8: record length 360 runs past the end of the file"},
    {"SupClass", "SUP", Ascii(180, 4, "XXXX"), After::Nothing, 0, 0,
     "layout is not ours; the records cannot be derived: LED-ALPSMN012345670-O1B1___N: record 3 (map "
     "projection), offset 2604: image-to-ground polynomial puts a ground point off the Earth"},
    {"AttitudeCountHuge", "SUP", B4(kAtt + 44, 0x7fffffff), After::Nothing, 5, 0,
     "record 2 (attitude), offset 44: count 2147483647 does not fit the record"},
    {"AttitudeCountNegative", "SUP", B4(kAtt + 44, -5), After::Nothing, 5, 0,
     "record 2 (attitude), offset 44: count -5 does not fit the record"},
    {"AttitudeCountOneTooMany", "SUP", B4(kAtt + 44, 151), After::Nothing, 5, 0,
     "record 2 (attitude), offset 44: count 151 does not fit the record"},
    {"QuaternionNaN", "SUP", B8(kAtt + 48 + 24, kNaN), After::Nothing, 5, 0,
     "record 2 (attitude), offset 72: quaternion or position is not finite"},
    {"AttitudeNodeMonth", "SUP", B4(kAtt + 48 + 3 * 80 + 4, 13), After::Nothing, 5, 0,
     "record 2 (attitude), offset 292: month 13 is out of range"},
    {"AttitudeLengthPastEnd", "SUP", B4(kAtt + 8, 50000000), After::Nothing, 0, 0,
     "record 2 (supplementary), offset 8: record length 50000000 runs past the end of the file"},
    {"AttitudeIntervalZero", "SUP", B8(kAtt + 36, 0.0), After::Nothing, 5, 0,
     "record 2 (attitude), offset 36: interval is not positive"},
    {"MatrixIndexMismatch", "SUP",
     [](Bytes* b, const DatasetSpec& s) { PutB4(b, SupConversionOffset(s) + 20 + 3 * 152, 4); },
     After::Nothing, 0, 150, "record 3 (coordinate conversion), offset 476: entry 3 names ephemeris point 4"},
    {"MatrixInfinite", "SUP",
     [](Bytes* b, const DatasetSpec& s) {
         PutB8(b, SupConversionOffset(s) + 20 + 80, std::numeric_limits<double>::infinity());
     },
     After::Nothing, 0, 150, "record 3 (coordinate conversion), offset 100: second matrix is not finite"},
    {"MatrixCountShort", "SUP", [](Bytes* b, const DatasetSpec& s) { PutB4(b, SupConversionOffset(s) + 12, 4); },
     After::Nothing, 0, 150, "record 3 (coordinate conversion), offset 12: count 4 is below the 5 ephemeris points"},
};

// Named by its case, not dumped byte by byte.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class Malformed : public ::testing::TestWithParam<Case> {};

std::string Dir(const std::string& volumePath) {
    return std::filesystem::path(volumePath).parent_path().string();
}

TEST_P(Malformed, CountsStayZeroWithAReason) {
    const Case& c = GetParam();
    const DatasetSpec spec = DefaultSpec();
    Dataset files = Build(spec);
    c.damage(&files[c.kind], spec);
    const std::string volume = WriteDataset(FreshDirectory(c.name), spec, files);
    const std::string damaged = Dir(volume) + "/" + FileName(spec, c.kind, false);
    if (c.after != After::Nothing) std::filesystem::remove(damaged);
    if (c.after == After::Directory) std::filesystem::create_directory(damaged);

    ReaderRun run(volume);
    EXPECT_EQ(run.problem, FileName(spec, c.kind, false) + ": " + c.reason);
    EXPECT_EQ(run.ephemeris->count, c.ephemerisCount);
    EXPECT_EQ(run.attitude->count, c.attitudeCount);
    if (c.ephemerisCount == 0) {
        EXPECT_EQ(run.ephemeris->nodes, nullptr);
        EXPECT_EQ(run.ephemeris->matrixNodes, nullptr);
        EXPECT_EQ(run.ephemeris->startUtc, nullptr);
    }
    if (c.attitudeCount == 0) {
        EXPECT_EQ(run.attitude->nodes, nullptr);
        EXPECT_EQ(run.attitude->startUtc, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Malformed, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// Damage that spoils one scene value leaves the counts and the rest alone.
TEST(MalformedScene, OneRecordFailsAlone) {
    struct SceneCase { const char* kind; uint32_t at; uint32_t width; const char* text; std::string reason; };
    const SceneCase cases[] = {
        {"LED", LedRecordOffset(3) + 748, 16, "2700x", "record 3 (map projection), offset 748: scan rate \"2700x\" is not a finite number"},
        {"LED", LedRecordOffset(2) + 116, 32, "20081301 00:00:05.25", "record 2 (scene header), offset 116: scene centre time \"20081301 00:00:05.25\" is malformed"},
        {"LED", LedRecordOffset(2) + 116, 32, "", "scene centre time is blank: the sweep start has no date"},
        {"IMG3", 216, 4, "ab", "record 1 (image file descriptor), offset 216: bits per pixel \"ab\" is not a number"},
    };
    for (const SceneCase& c : cases) {
        const DatasetSpec spec = DefaultSpec();
        Dataset files = Build(spec);
        PutAscii(&files[c.kind], c.at, c.width, c.text);
        ReaderRun run(WriteDataset(FreshDirectory("scene_damage"), spec, files));
        EXPECT_EQ(run.problem, FileName(spec, c.kind, false) + ": " + c.reason);
        EXPECT_EQ(run.ephemeris->count, 5);
        EXPECT_EQ(run.attitude->count, 150);
    }
}

TEST(MalformedSensor, NothingOfABadSensorRecordIsFilled) {
    const DatasetSpec spec = DefaultSpec();
    Dataset files = Build(spec);
    PutB8(&files["SUP"], SupSensorOffset(spec) + ceos::sup::kFocalLength.offset, kNaN);
    ReaderRun run(WriteDataset(FreshDirectory("sensor"), spec, files));
    EXPECT_EQ(run.problem, FileName(spec, "SUP", false) + ": record 4 (sensor), offset 84: focal length is not finite");
    EXPECT_EQ(run.ephemeris->count, 5);
    EXPECT_EQ(run.attitude->count, 150);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Bits(run.sensor->matrix[i]), 0u);
    EXPECT_EQ(Bits(run.sensor->sensorScalar), 0u);
    EXPECT_EQ(Bits(run.scene->columnOffset), 0u);
}

TEST(MalformedVolume, ImageCountZeroWithAReason) {
    const DatasetSpec spec = DefaultSpec();
    Dataset files = Build(spec);
    PutAscii(&files["VOL"], 160, 4, "9999");
    ReaderRun run(WriteDataset(FreshDirectory("volume"), spec, files));
    EXPECT_EQ(run.imageFileCount, 0);
    EXPECT_EQ(run.problem, FileName(spec, "VOL", false) +
                               ": record 1 (volume descriptor), offset 160: file pointer count 9999 is out of range");
}

TEST(MalformedVolume, VolumeIsADirectory) {
    const std::string dir = FreshDirectory("voldir");
    std::filesystem::create_directory(dir + "/VOL-ALPSMN012345670-O1B1___N");
    ReaderRun run(dir + "/VOL-ALPSMN012345670-O1B1___N");
    EXPECT_EQ(run.imageFileCount, 0);
    EXPECT_EQ(run.ephemeris->count, 0);
    EXPECT_EQ(run.problem, "VOL-ALPSMN012345670-O1B1___N: not a regular file");
}

}  // namespace

// ---------------------------------------------------------------- fields
// A malformed field spoils only its own member: the others are read as in
// the undamaged dataset.
namespace {

namespace led = ceos::led;

// One member of what the reader fills, as bits so that equal means equal.
struct Member {
    const char* name;
    std::function<uint64_t(const ReaderRun&)> get;
};

uint64_t Present(const void* p) { return p != nullptr ? 1 : 0; }
// A time block may exist empty: its year tells whether it was filled.
uint64_t Year(const UtcDateTime* t) { return t != nullptr ? uint64_t(t->year) : 0; }

const std::vector<Member>& Members() {
    static const std::vector<Member> members = {
        {"numColumns", [](const ReaderRun& r) { return uint64_t(r.scene->numColumns); }},
        {"numRows", [](const ReaderRun& r) { return uint64_t(r.scene->numRows); }},
        {"sceneCenterLat", [](const ReaderRun& r) { return Bits(r.scene->sceneCenterLat); }},
        {"sceneCenterLon", [](const ReaderRun& r) { return Bits(r.scene->sceneCenterLon); }},
        {"sunElevation", [](const ReaderRun& r) { return uint64_t(r.scene->sunElevation); }},
        {"sunAzimuth", [](const ReaderRun& r) { return uint64_t(r.scene->sunAzimuth); }},
        {"corners", [](const ReaderRun& r) { return Bits(r.scene->corners[2].lat); }},
        {"sceneCenterUtc", [](const ReaderRun& r) { return Year(r.scene->sceneCenterUtc); }},
        {"sweepStartUtc", [](const ReaderRun& r) { return Year(r.scene->sweepStartUtc); }},
        {"scanLineInterval", [](const ReaderRun& r) { return Bits(r.scene->scanLineInterval); }},
        {"polynomial0", [](const ReaderRun& r) { return Bits(r.scene->spareArrays[0][1]); }},
        {"polynomial1", [](const ReaderRun& r) { return Bits(r.scene->spareArrays[1][1]); }},
        {"observationMode", [](const ReaderRun& r) { return Present(r.scene->observationMode); }},
        {"ephemeris", [](const ReaderRun& r) { return uint64_t(r.ephemeris->count); }},
        {"attitude", [](const ReaderRun& r) { return uint64_t(r.attitude->count); }},
        {"sensorScalar", [](const ReaderRun& r) { return Bits(r.sensor->sensorScalar); }},
        {"pixelSize", [](const ReaderRun& r) { return Bits(r.sensor->pixelSize); }},
        {"columnOffset", [](const ReaderRun& r) { return Bits(r.scene->columnOffset); }},
    };
    return members;
}

struct FieldCase {
    const char* field;
    std::function<void(Dataset*)> damage;
    std::vector<std::string> unset;  // members left at their empty value
    std::string reason;              // the problem, after "<leader name>: "
    std::string alsoListed = "";     // a later problem it causes, if any
};

auto LedAscii(uint32_t record, uint32_t at, uint32_t width, std::string text) {
    return [=](Dataset* d) { PutAscii(&(*d)["LED"], LedRecordOffset(record) + at, width, text); };
}

const uint32_t kBlock1 = led::kPolynomialStart + led::kPolynomialBlockBytes;

const FieldCase kFieldCases[] = {
    {"pixels per line", LedAscii(2, led::kPixelsPerLine.offset, 16, "12x"), {"numColumns"},
     "record 2 (scene header), offset 1428: pixels per line \"12x\" is not a number"},
    {"number of lines", LedAscii(2, led::kLineCount.offset, 16, ""), {"numRows"},
     "record 2 (scene header), offset 1444: number of lines is blank"},
    {"scene centre latitude", LedAscii(2, led::kCenterLat.offset, 16, "4x.5"), {"sceneCenterLat"},
     "record 2 (scene header), offset 52: scene centre latitude \"4x.5\" is not a finite number"},
    {"sun elevation", LedAscii(2, led::kSunElevationDigits.offset, 3, "E4x"), {"sunElevation"},
     "record 2 (scene header), offset 458: sun elevation \"E4x\" is not a number"},
    {"corner latitude", LedAscii(2, led::kCornerStart + 64, 16, "nan"), {"corners"},
     "record 2 (scene header), offset 1796: corner latitude \"nan\" is not a finite number"},
    {"scene centre time", LedAscii(2, led::kCenterTime.offset, 32, "15-Jul-2006 01:23"),
     {"sceneCenterUtc", "sweepStartUtc"},
     "record 2 (scene header), offset 116: scene centre time \"15-Jul-2006 01:23\" is malformed",
     "scene centre time is malformed: the sweep start has no date"},
    {"scan rate", LedAscii(3, led::kScanRate.offset, 16, "2700x"), {"scanLineInterval"},
     "record 3 (map projection), offset 748: scan rate \"2700x\" is not a finite number"},
    {"polynomial block",
     [](Dataset* d) {
         PutB8(&(*d)["LED"], LedRecordOffset(3) + kBlock1 + 8, std::numeric_limits<double>::quiet_NaN());
     },
     {"polynomial1"}, "record 3 (map projection), offset 2292: polynomial coefficient is not finite"},
    {"radiometric record type", [](Dataset* d) { (*d)["LED"][LedRecordOffset(4) + 5] = 99; }, {"observationMode"},
     "record 4 (radiometric), offset 5: record type 99 where 50 belongs"},
};

bool Listed(const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& n : names) {
        if (n == name) return true;
    }
    return false;
}

TEST(MalformedField, SpoilsOnlyItsMember) {
    const DatasetSpec spec = DefaultSpec();
    ReaderRun good(WriteDataset(FreshDirectory("keeps_good"), spec, Build(spec)));
    ASSERT_EQ(good.problem, "");
    const std::string leader = FileName(spec, "LED", false) + ": ";
    for (const FieldCase& c : kFieldCases) {
        SCOPED_TRACE(c.field);
        Dataset files = Build(spec);
        c.damage(&files);
        ReaderRun run(WriteDataset(FreshDirectory("keeps_damaged"), spec, files));
        EXPECT_EQ(run.problem, leader + c.reason);
        if (!c.alsoListed.empty()) {
            EXPECT_NE(run.problems.find("\n" + leader + c.alsoListed), std::string::npos) << run.problems;
        }
        for (const Member& m : Members()) {
            ASSERT_NE(m.get(good), 0u) << m.name << " is empty even undamaged";
            const uint64_t expected = Listed(c.unset, m.name) ? 0 : m.get(good);
            EXPECT_EQ(m.get(run), expected) << m.name;
        }
    }
}

// Both damages are listed, in the order found; the first is Problem().
TEST(MalformedField, EveryProblemIsListed) {
    const DatasetSpec spec = DefaultSpec();
    Dataset files = Build(spec);
    LedAscii(2, led::kPixelsPerLine.offset, 16, "12x")(&files);
    LedAscii(3, led::kScanRate.offset, 16, "-1")(&files);
    ReaderRun run(WriteDataset(FreshDirectory("keeps_two"), spec, files));
    const std::string leader = FileName(spec, "LED", false) + ": ";
    const std::string first = leader + "record 2 (scene header), offset 1428: pixels per line \"12x\" is not a number";
    EXPECT_EQ(run.problem, first);
    EXPECT_EQ(run.problems, first + "\n" + leader + "record 3 (map projection), offset 748: scan rate -1 is not positive");
    EXPECT_EQ(run.scene->numRows, spec.rows);
}

// The scene centre time in each form products use gives the same instant.
TEST(SceneCentreTime, EveryFormProductsUse) {
    const char* forms[] = {"20080301 00:00:05.250000", "20080301000005250", "2008-03-01T00:00:05.250",
                           "2008-03-01T00:00:05.250000Z", "2008-03-01 00:00:05.25"};
    for (const char* form : forms) {
        SCOPED_TRACE(form);
        DatasetSpec spec = DefaultSpec();
        spec.centerTime = form;
        ReaderRun run(WriteDataset(FreshDirectory("keeps_time"), spec, Build(spec)));
        EXPECT_EQ(run.problem, "");
        ASSERT_NE(run.scene->sceneCenterUtc, nullptr);
        const UtcDateTime& t = *run.scene->sceneCenterUtc;
        EXPECT_EQ(t.year * 10000 + t.month * 100 + t.day, 20080301);
        EXPECT_EQ(t.hour * 100 + t.minute, 0);
        EXPECT_EQ(t.seconds, 5.25);
    }
}

}  // namespace

// ---------------------------------------------------------- hostile values
// Values no product holds, each where it enters: the reason names the
// file, record and offset; a value the model uses refuses the model (its
// part left out and the reason among the refusals), one it does not use is
// listed and kept; every other member reads as in the undamaged dataset.
namespace {

using ceos::sup::kAttNodeBytes;
using ceos::sup::kAttNodeStart;

struct Hostile {
    const char* name;
    const char* kind;                                  // file whose name leads the reason
    std::function<void(DatasetSpec*)> respec;          // of both datasets, before the files are built
    std::function<void(DatasetSpec*)> damageSpec;      // of the damaged one only
    std::function<void(Dataset*, const DatasetSpec&)> damage;
    std::vector<std::string> unset;                    // members left empty (ephemeris/attitude: count 0)
    bool refuses;
    std::string reason;                                // after "<file name>: "
};

void PrintTo(const Hostile& c, std::ostream* out) { *out << c.name; }

auto NoRespec() { return [](DatasetSpec*) {}; }
auto NoDamage() { return [](Dataset*, const DatasetSpec&) {}; }
auto InLed(uint32_t record, uint32_t at, uint32_t width, std::string text) {
    return [=](Dataset* d, const DatasetSpec&) { PutAscii(&(*d)["LED"], LedRecordOffset(record) + at, width, text); };
}
auto SupB8(uint32_t at, double v) { return [=](Dataset* d, const DatasetSpec&) { PutB8(&(*d)["SUP"], at, v); }; }
auto SensorB8(uint32_t at, double v) {
    return [=](Dataset* d, const DatasetSpec& s) { PutB8(&(*d)["SUP"], SupSensorOffset(s) + at, v); };
}
auto ConvB8(uint32_t at, double v) {
    return [=](Dataset* d, const DatasetSpec& s) { PutB8(&(*d)["SUP"], SupConversionOffset(s) + at, v); };
}
// Node k's seconds of day, within the attitude record.
constexpr uint32_t NodeSeconds(uint32_t k) { return kAtt + kAttNodeStart + k * kAttNodeBytes + 16; }
constexpr uint32_t NodeQ(uint32_t k, uint32_t i) { return kAtt + kAttNodeStart + k * kAttNodeBytes + 24 + 8 * i; }
const uint32_t kMatrixAt = ceos::sup::kConvEntryStart + ceos::sup::kEntryFirstMatrix;

const Hostile kHostile[] = {
    {"ScanRateHuge", "LED", NoRespec(), NoRespec(), InLed(3, 748, 16, "1.0E+30"), {"scanLineInterval"}, true,
     "record 3 (map projection), offset 748: scan rate 1.0E+30 lines/s is outside 100..10000 lines/s (a line "
     "interval of 1e-30 s)"},
    {"ScanRateSlow", "LED", NoRespec(), NoRespec(), InLed(3, 748, 16, "2.0"), {"scanLineInterval"}, true,
     "record 3 (map projection), offset 748: scan rate 2.0 lines/s is outside 100..10000 lines/s (a line "
     "interval of 0.5 s)"},
    {"AttitudeNodesSwapped", "SUP", NoRespec(), NoRespec(),
     [](Dataset* d, const DatasetSpec& s) {
         PutB8(&(*d)["SUP"], NodeSeconds(100), s.attitude[101].seconds);
         PutB8(&(*d)["SUP"], NodeSeconds(101), s.attitude[100].seconds);
     },
     {"attitude"}, true,
     "record 2 (attitude), offset 8144: node 101 time is not after node 100's (-0.0999985 s from it): nodes "
     "must be in time order"},
    {"AttitudeNodeRepeatsTime", "SUP", NoRespec(), NoRespec(),
     [](Dataset* d, const DatasetSpec& s) { PutB8(&(*d)["SUP"], NodeSeconds(40), s.attitude[39].seconds); },
     {"attitude"}, true,
     "record 2 (attitude), offset 3264: node 40 time is not after node 39's (0 s from it): nodes must be in "
     "time order"},
    {"AttitudeIntervalHuge", "SUP", NoRespec(), NoRespec(), SupB8(kAtt + 36, 1e300), {"attitude"}, true,
     "record 2 (attitude), offset 36: interval 1e+300 s is outside 0.001..10 s"},
    {"AttitudeIntervalDenormal", "SUP", NoRespec(), NoRespec(), SupB8(kAtt + 36, 5e-324), {"attitude"}, true,
     "record 2 (attitude), offset 36: interval 4.94066e-324 s is outside 0.001..10 s"},
    {"QuaternionZero", "SUP", NoRespec(), NoRespec(),
     [](Dataset* d, const DatasetSpec&) {
         for (uint32_t i = 0; i < 4; ++i) PutB8(&(*d)["SUP"], NodeQ(7, i), 0.0);
     },
     {"attitude"}, true, "record 2 (attitude), offset 632: node 7 quaternion norm 0 is outside 0.9..1.1"},
    {"QuaternionHuge", "SUP", NoRespec(), NoRespec(), SupB8(NodeQ(0, 2), 1e300), {"attitude"}, true,
     "record 2 (attitude), offset 72: node 0 quaternion norm inf is outside 0.9..1.1"},
    {"AttitudeTooFewNodes", "SUP", NoRespec(), [](DatasetSpec* s) { s->attitude.resize(2); }, NoDamage(),
     {"attitude"}, true,
     "record 2 (attitude), offset 44: count 2: fewer than 5 nodes make no track over the sweep"},
    {"AttitudeMissesTheSweep", "SUP", NoRespec(),
     [](DatasetSpec* s) {
         for (AttitudeNodeSpec& a : s->attitude) a = {2008, 3, 1, 20.0 + (&a - &s->attitude[0]) * 0.1, {}, {}};
         for (AttitudeNodeSpec& a : s->attitude) a.q[3] = 1.0;
         s->attYear = 2008, s->attMonth = 3, s->attDay = 1, s->attSeconds = 20.0;
     },
     NoDamage(), {"attitude"}, true,
     "record 2 (attitude), offset 64: the nodes begin 24.9997 s after the sweep start (they must begin at most "
     "600 s before it, and not after)"},
    {"ConversionZero", "SUP", NoRespec(), NoRespec(),
     [](Dataset* d, const DatasetSpec& s) {
         for (uint32_t i = 0; i < 9; ++i) PutB8(&(*d)["SUP"], SupConversionOffset(s) + kMatrixAt + 8 * i, 0.0);
     },
     {"ephemeris"}, true,
     "record 3 (coordinate conversion), offset 28: entry 0 first matrix is not orthonormal (|M*Mt - I| "
     "reaches 1, bound 1e-06)"},
    {"ConversionHuge", "SUP", NoRespec(), NoRespec(), ConvB8(20 + 152 * 2 + 80 + 8, 1e300), {"ephemeris"}, true,
     "record 3 (coordinate conversion), offset 404: entry 2 second matrix is not orthonormal (|M*Mt - I| "
     "reaches inf, bound 1e-06)"},
    {"ConversionNotInverse", "SUP", NoRespec(), NoRespec(),
     [](Dataset* d, const DatasetSpec& s) {
         // The second matrix of entry 1 made equal to its first: both
         // rotations, but not each other's inverse.
         for (uint32_t i = 0; i < 9; ++i) {
             PutB8(&(*d)["SUP"], SupConversionOffset(s) + 20 + 152 + 80 + 8 * i, MatrixValue(1, 0, int32_t(i)));
         }
     },
     {"ephemeris"}, true,
     "record 3 (coordinate conversion), offset 180: entry 1 first matrix is not the inverse of the second "
     "(differs from its transpose by 0.00999996, bound 1e-06)"},
    {"AlignmentZero", "SUP", NoRespec(), NoRespec(),
     [](Dataset* d, const DatasetSpec& s) {
         for (uint32_t i = 0; i < 9; ++i) PutB8(&(*d)["SUP"], SupSensorOffset(s) + 12 + 8 * i, 0.0);
     },
     {"sensorScalar", "pixelSize", "columnOffset"}, true,
     "record 4 (sensor), offset 12: alignment matrix is not orthonormal (|M*Mt - I| reaches 1, bound 1e-06)"},
    {"AlignmentReflected", "SUP", NoRespec(), NoRespec(), SensorB8(12, -1.0), {"sensorScalar", "pixelSize", "columnOffset"},
     true, "record 4 (sensor), offset 12: alignment matrix is a reflection, not a rotation (determinant -1)"},
    {"PitchHuge", "SUP", NoRespec(), NoRespec(), SensorB8(92, 1e300), {"sensorScalar", "pixelSize", "columnOffset"}, true,
     "record 4 (sensor), offset 92: detector pitch 1e+300 m is outside 2e-06..3e-05 m"},
    {"FocalLengthTiny", "SUP", NoRespec(), NoRespec(), SensorB8(84, 1e-3), {"sensorScalar", "pixelSize", "columnOffset"},
     true, "record 4 (sensor), offset 84: focal length 0.001 m is outside 0.4..4 m"},
    {"PrincipalRowOffsetHuge", "SUP", NoRespec(), NoRespec(), SensorB8(108, 1e300),
     {"sensorScalar", "pixelSize", "columnOffset"}, true,
     "record 4 (sensor), offset 108: principal point row offset 1e+300 is outside -1000..1000"},
    {"PrincipalColumnOffTheLine", "SUP", NoRespec(), NoRespec(), SensorB8(100, 1e7),
     {"sensorScalar", "pixelSize", "columnOffset"}, true,
     "record 4 (sensor), offset 100: principal point column 1e+07 is outside -4992..9984 (the scene line widened "
     "by a line on either side)"},
    {"CornerNaN", "LED", NoRespec(), NoRespec(), InLed(2, 1732, 16, "NaN"), {"corners"}, true,
     "record 2 (scene header), offset 1732: corner latitude \"NaN\" is not a finite number"},
    {"CornerOffTheEarth", "LED", NoRespec(), NoRespec(), InLed(2, 1732 + 32, 16, "95.0"), {"corners"}, true,
     "record 2 (scene header), offset 1764: corner latitude 95.0 is outside -90..90"},
    {"EphemerisUsedPointHuge", "LED", NoRespec(), NoRespec(), InLed(5, 386 + 2 * 132, 22, "1.0E+300"), {"ephemeris"}, true,
     "record 5 (platform position), offset 650: point 2 orbit radius 1e+300 m is outside 6.5e+06..8e+06 m"},
    {"EphemerisUsedPointStill", "LED", NoRespec(), NoRespec(),
     [](Dataset* d, const DatasetSpec& s) {
         InLed(5, 386 + 132 + 66, 22, "0.0")(d, s);
         InLed(5, 386 + 132 + 88, 22, "0.0")(d, s);
     },
     {"ephemeris"}, true,
     "record 5 (platform position), offset 518: point 1 orbit speed 6.125 m/s is outside 6000..8500 m/s"},
    {"EphemerisUnusedPointHuge", "LED", [](DatasetSpec* s) { s->ephCount = 10; }, NoRespec(),
     InLed(5, 386 + 8 * 132, 22, "1.0E+300"), {}, false,
     "record 5 (platform position), offset 1442: point 8 orbit radius 1e+300 m is outside 6.5e+06..8e+06 m "
     "(kept: the model interpolates no point that far from the sweep)"},
    {"EphemerisMissesTheSweep", "LED", NoRespec(), NoRespec(), InLed(5, 160, 22, "0.0"), {"ephemeris"}, true,
     "record 5 (platform position), offset 160: the sweep lies outside the ephemeris span (the points begin "
     "-86395 s after the sweep start and end -86160.9 s after its last line)"},
    {"EphemerisIntervalHuge", "LED", NoRespec(), NoRespec(), InLed(5, 182, 22, "1.0E+05"), {"ephemeris"}, true,
     "record 5 (platform position), offset 182: interval 1.0E+05 s is outside 1..3600 s"},
    {"AttitudeFirstTimeNotNodeZeros", "SUP", NoRespec(), NoRespec(), SupB8(kAtt + 28, 86391.0), {}, false,
     "record 2 (attitude), offset 28: first time is 1 s from node 0's"},
    {"AttitudeIntervalNotTheNodes", "SUP", NoRespec(), NoRespec(), SupB8(kAtt + 36, 0.2), {}, false,
     "record 2 (attitude), offset 36: interval 0.2 s where nodes 0 and 1 lie 0.0999985 s apart"},
    {"SupRecordCountNaN", "SUP", NoRespec(), NoRespec(),
     [](Dataset* d, const DatasetSpec&) { PutAscii(&(*d)["SUP"], 184, 6, "   NaN"); }, {}, false,
     "record 1 (supplementary file descriptor), offset 184: record count \"NaN\" is not a number"},
    {"SupRecordCountNegative", "SUP", NoRespec(), NoRespec(),
     [](Dataset* d, const DatasetSpec&) { PutAscii(&(*d)["SUP"], 184, 6, "    -1"); }, {}, false,
     "record 1 (supplementary file descriptor), offset 184: record count -1 is out of range"},
    {"SupRecordCountHuge", "SUP", NoRespec(), NoRespec(),
     [](Dataset* d, const DatasetSpec&) { PutAscii(&(*d)["SUP"], 184, 6, "999999"); }, {}, false,
     "record 1 (supplementary file descriptor), offset 184: record count 999999 is out of range"},
    {"SupRecordCountWrong", "SUP", NoRespec(), NoRespec(),
     [](Dataset* d, const DatasetSpec&) { PutAscii(&(*d)["SUP"], 184, 6, "     2"); }, {}, false,
     "record 1 (supplementary file descriptor), offset 184: record count 2 where the file holds 3 records "
     "after the descriptor"},
    {"TwoFilesOneCcd", "IMG4", NoRespec(), NoRespec(),
     [](Dataset* d, const DatasetSpec&) { PutB4(&(*d)["IMG4"], 720 + 16, 3); }, {}, true,
     "record 2 (image record), offset 16: CCD number 3 where the file name says 4"},
    {"ImageFileCutShort", "IMG3", NoRespec(), NoRespec(),
     [](Dataset* d, const DatasetSpec&) {
         PutAscii(&(*d)["IMG3"], 180, 6, "     4");
         PutAscii(&(*d)["IMG3"], 236, 8, "       4");
     },
     {}, true,
     "record 1 (image file descriptor), offset 236: file is 1140 bytes where its 4 lines of 420 bytes after the "
     "720-byte descriptor make 2400: the file is cut short"},
    {"ImageRecordCountWrong", "IMG3", NoRespec(), NoRespec(),
     [](Dataset* d, const DatasetSpec&) { PutAscii(&(*d)["IMG3"], 180, 6, "     7"); }, {}, false,
     "record 1 (image file descriptor), offset 180: number of image records 7 where the descriptor gives 1 lines"},
};

class HostileValues : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileValues, AreRefusedOrListedWhereTheyEnter) {
    const Hostile& c = GetParam();
    DatasetSpec spec = DefaultSpec();
    c.respec(&spec);
    ReaderRun good(WriteDataset(FreshDirectory("hostile_good"), spec, Build(spec)));
    ASSERT_EQ(good.problem, "");
    c.damageSpec(&spec);
    Dataset files = Build(spec);
    c.damage(&files, spec);
    ReaderRun run(WriteDataset(FreshDirectory("hostile"), spec, files));
    const std::string line = FileName(spec, c.kind, false) + ": " + c.reason;
    EXPECT_EQ(run.problem, line);
    if (c.refuses) {
        EXPECT_EQ(run.refusals.substr(0, line.size()), line);
    } else {
        EXPECT_EQ(run.refusals, "");
    }
    for (const Member& m : Members()) {
        const uint64_t expected = Listed(c.unset, m.name) ? 0 : m.get(good);
        EXPECT_EQ(m.get(run), expected) << m.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HostileValues, ::testing::ValuesIn(kHostile),
                         [](const ::testing::TestParamInfo<Hostile>& i) { return std::string(i.param.name); });

// The second file claiming a CCD is named beside the first.
TEST(HostileValuesTwoFiles, BothClaimantsAreNamed) {
    const DatasetSpec spec = DefaultSpec();
    Dataset files = Build(spec);
    PutB4(&files["IMG4"], 720 + 16, 3);
    ReaderRun run(WriteDataset(FreshDirectory("two_claim"), spec, files));
    EXPECT_NE(run.refusals.find(FileName(spec, "IMG4", false) + ": record 2 (image record), offset 16: CCD number 3 is " +
                                FileName(spec, "IMG3", false) + "'s too: one image file per CCD or band"),
              std::string::npos)
        << run.refusals;
}

}  // namespace
