// A malformed field spoils only its own member: the others are read as in
// the undamaged dataset, and every problem is listed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ceos/ceos_layout.h"
#include "ceos/ceos_test_writer.h"
#include "ceos/reader_run.h"

namespace {

using namespace ceostest;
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
    };
    return members;
}

struct FieldCase {
    const char* field;
    std::function<void(Dataset*)> damage;
    std::vector<std::string> unset;  // members left at their empty value
    std::string reason;              // the problem, after "<leader name>: "
};

auto LedAscii(uint32_t record, uint32_t at, uint32_t width, std::string text) {
    return [=](Dataset* d) { PutAscii(&(*d)["LED"], LedRecordOffset(record) + at, width, text); };
}

const uint32_t kBlock1 = led::kPolynomialStart + led::kPolynomialBlockBytes;

const FieldCase kCases[] = {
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
     "record 2 (scene header), offset 116: scene centre time \"15-Jul-2006 01:23\" is malformed"},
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

TEST(KeepsWhatItCan, AMalformedFieldSpoilsOnlyItsMember) {
    const DatasetSpec spec = DefaultSpec();
    ReaderRun good(WriteDataset(FreshDirectory("keeps_good"), spec, Build(spec)));
    ASSERT_EQ(good.problem, "");
    const std::string leader = FileName(spec, "LED", false) + ": ";
    for (const FieldCase& c : kCases) {
        SCOPED_TRACE(c.field);
        Dataset files = Build(spec);
        c.damage(&files);
        ReaderRun run(WriteDataset(FreshDirectory("keeps_damaged"), spec, files));
        EXPECT_EQ(run.problem, leader + c.reason);
        for (const Member& m : Members()) {
            ASSERT_NE(m.get(good), 0u) << m.name << " is empty even undamaged";
            const uint64_t expected = Listed(c.unset, m.name) ? 0 : m.get(good);
            EXPECT_EQ(m.get(run), expected) << m.name;
        }
    }
}

// Both damages are listed, in the order found; the first is Problem().
TEST(KeepsWhatItCan, EveryProblemIsListed) {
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
TEST(KeepsWhatItCan, SceneCentreTimeInEveryForm) {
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
