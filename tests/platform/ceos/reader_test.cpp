// The reader on minimal valid datasets: every value it fills, the calendar
// across midnight and month ends, lower-case names, and what recognition
// gets without Read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "ceos/ceos_test_writer.h"
#include "ceos/reader_run.h"
#include "host/ceos_reader.h"

namespace {

using namespace ceostest;

void ExpectTime(const UtcDateTime* t, int32_t y, int32_t mo, int32_t d, int32_t h, int32_t mi,
                double s) {
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->year, y);
    EXPECT_EQ(t->month, mo);
    EXPECT_EQ(t->day, d);
    EXPECT_EQ(t->hour, h);
    EXPECT_EQ(t->minute, mi);
    EXPECT_EQ(Bits(t->seconds), Bits(s)) << t->seconds << " vs " << s;
    EXPECT_EQ(t->padding, 0);
}

std::string WriteDefault(const std::string& name, const DatasetSpec& spec, bool lower = false) {
    return WriteDataset(FreshDirectory(name), spec, Build(spec), lower);
}

TEST(CeosReader, SceneValues) {
    const DatasetSpec spec = DefaultSpec();
    ReaderRun run(WriteDefault("scene", spec));
    EXPECT_EQ(run.problem, "");
    const SceneRecord& s = *run.scene;
    EXPECT_EQ(Narrow(s.sceneId), "ALPSMN012345670");
    EXPECT_EQ(Narrow(s.observationMode), "OBS");
    EXPECT_EQ(s.numColumns, 4992);
    EXPECT_EQ(s.numRows, 16000);
    EXPECT_EQ(s.bitsPerPixel, 8);
    EXPECT_EQ(s.sunElevation, 45);
    EXPECT_EQ(s.sunAzimuth, 123);
    EXPECT_EQ(Bits(s.sceneCenterLat), Bits(35.5));
    EXPECT_EQ(Bits(s.sceneCenterLon), Bits(139.25));
    EXPECT_EQ(Bits(s.scanLineInterval), Bits(1.0 / 2700.0));
    ExpectTime(s.sceneCenterUtc, 2008, 3, 1, 0, 0, 5.25);
    // The file holds UL, UR, LL, LR as lat, lon; the record UL, UR, LR, LL as lon, lat.
    const double expected[4][2] = {{139.0, 36.0}, {139.5, 36.1}, {139.6, 35.1}, {139.1, 35.0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Bits(s.corners[i].lon), Bits(expected[i][0])) << i;
        EXPECT_EQ(Bits(s.corners[i].lat), Bits(expected[i][1])) << i;
    }
    for (int b = 0; b < 8; ++b) {
        for (int t = 0; t < 40; ++t) EXPECT_EQ(Bits(s.spareArrays[b][t]), Bits(PolynomialValue(b, t)));
    }
    EXPECT_EQ(Bits(s.columnOffset), Bits(2496.5));
    EXPECT_EQ(Bits(s.rowOffset), Bits(-0.25));
}

TEST(CeosReader, SweepStartTakesTheCentreDateAcrossMidnight) {
    struct Case { std::string centre; int32_t ms; uint16_t us; int32_t d, mo, h, mi; double s; };
    const Case cases[] = {
        // Centre just after midnight, scan start just before: the day before (a leap day).
        {"20080301 00:00:05.250000", 86395015, 625, 29, 2, 23, 59, 55.015625},
        // Centre just before midnight, scan start after it: the next day.
        {"20080229 23:59:58.000000", 1500, 0, 1, 3, 0, 0, 1.5},
        // Same side of midnight.
        {"20080301 12:00:00.000000", 43190046, 875, 1, 3, 11, 59, 50.046875},
    };
    for (const Case& c : cases) {
        DatasetSpec spec = DefaultSpec();
        TracksAround(&spec, 2008, c.mo, c.d, c.ms / 1000.0);
        spec.centerTime = c.centre;
        spec.scanStartMs = c.ms;
        spec.scanStartUs = c.us;
        ReaderRun run(WriteDefault("sweep", spec));
        EXPECT_EQ(run.problem, "");
        ExpectTime(run.scene->sweepStartUtc, 2008, c.mo, c.d, c.h, c.mi, c.s);
    }
}

TEST(CeosReader, EphemerisCarriesTheCalendar) {
    struct Case { int32_t y, mo, d; double first; int32_t ey, emo, ed; };
    const Case cases[] = {
        {2008, 2, 29, 86280.0, 2008, 3, 1},    // leap day into March
        {2007, 12, 31, 86280.0, 2008, 1, 1},   // year end
        {2008, 4, 30, 86280.0, 2008, 5, 1},    // 30-day month
    };
    for (const Case& c : cases) {
        DatasetSpec spec = DefaultSpec();
        // The sweep 5 s before midnight of the first point's day.
        TracksAround(&spec, c.y, c.mo, c.d, 86395.0);
        spec.ephYear = c.y, spec.ephMonth = c.mo, spec.ephDay = c.d, spec.ephSeconds = c.first;
        spec.ephInterval = 60.0;
        ReaderRun run(WriteDefault("ephemeris", spec));
        EXPECT_EQ(run.problem, "");
        const EphemerisRecord& e = *run.ephemeris;
        ASSERT_EQ(e.count, 5);
        ASSERT_NE(e.nodes, nullptr);
        ASSERT_GE(e.nodes->count, e.count);
        EXPECT_EQ(Bits(e.interval), Bits(60.0));
        ExpectTime(e.startUtc, c.y, c.mo, c.d, 23, 58, 0.0);
        const EphemerisNode* n = static_cast<const EphemerisNode*>(e.nodes->nodes);
        ExpectTime(n[0].time, c.y, c.mo, c.d, 23, 58, 0.0);
        ExpectTime(n[1].time, c.y, c.mo, c.d, 23, 59, 0.0);
        ExpectTime(n[2].time, c.ey, c.emo, c.ed, 0, 0, 0.0);
        ExpectTime(n[4].time, c.ey, c.emo, c.ed, 0, 2, 0.0);
        EXPECT_NE(n[0].time, e.startUtc);  // each time record has one holder
        for (int k = 0; k < 5; ++k) {
            const double v[6] = {n[k].x, n[k].y, n[k].z, n[k].vx, n[k].vy, n[k].vz};
            for (int i = 0; i < 6; ++i) EXPECT_EQ(Bits(v[i]), Bits(PointValue(k, i)));
        }
    }
}

TEST(CeosReader, SupplementRoundTripsBitExactly) {
    const DatasetSpec spec = DefaultSpec();
    ReaderRun run(WriteDefault("sup", spec));
    EXPECT_EQ(run.problem, "");
    const AttitudeRecord& a = *run.attitude;
    ASSERT_EQ(a.count, 150);
    ASSERT_NE(a.nodes, nullptr);
    ASSERT_EQ(a.nodes->count, 150);
    EXPECT_EQ(a.interval, 0.1f);
    ExpectTime(a.startUtc, 2008, 2, 29, 23, 59, 50.0);
    const AttitudeNode* n = static_cast<const AttitudeNode*>(a.nodes->nodes);
    for (int k = 0; k < 150; ++k) {
        const AttitudeNodeSpec& w = spec.attitude[size_t(k)];
        ASSERT_NE(n[k].time, nullptr);
        EXPECT_EQ(n[k].time->day, w.day);
        EXPECT_EQ(Bits(n[k].q1), Bits(w.q[0]));
        EXPECT_EQ(Bits(n[k].q2), Bits(w.q[1]));
        EXPECT_EQ(Bits(n[k].q3), Bits(w.q[2]));
        EXPECT_EQ(Bits(n[k].q4), Bits(w.q[3]));
        EXPECT_EQ(Bits(n[k].x), Bits(w.xyz[0]));
        EXPECT_EQ(Bits(n[k].y), Bits(w.xyz[1]));
        EXPECT_EQ(Bits(n[k].z), Bits(w.xyz[2]));
    }
    ExpectTime(n[149].time, 2008, 3, 1, 0, 0, spec.attitude[149].seconds);
    const EphemerisRecord& e = *run.ephemeris;
    ASSERT_NE(e.matrixNodes, nullptr);
    ASSERT_GE(e.matrixNodes->count, e.count);
    const EphemerisMatrixNode* m = static_cast<const EphemerisMatrixNode*>(e.matrixNodes->nodes);
    const EphemerisNode* en = static_cast<const EphemerisNode*>(e.nodes->nodes);
    for (int k = 0; k < e.count; ++k) {
        ASSERT_NE(m[k].time, nullptr);
        EXPECT_NE(m[k].time, en[k].time);
        EXPECT_EQ(m[k].time->minute, en[k].time->minute);
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(Bits(m[k].firstMatrix[i]), Bits(MatrixValue(k, 0, i)));
            EXPECT_EQ(Bits(m[k].secondMatrix[i]), Bits(MatrixValue(k, 1, i)));
        }
    }
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Bits(run.sensor->matrix[i]), Bits(spec.sensorMatrix[i]));
    EXPECT_EQ(Bits(run.sensor->sensorScalar), Bits(1.939));
    EXPECT_EQ(Bits(run.sensor->pixelSize), Bits(7.0e-6));
}

TEST(CeosReader, LowerCaseNamesAndCompactCentreTime) {
    DatasetSpec spec = DefaultSpec();
    spec.centerTime = "20080301000005250000";
    ReaderRun run(WriteDefault("lower", spec, true));
    EXPECT_EQ(run.problem, "");
    EXPECT_EQ(run.imageFileCount, 2);
    EXPECT_EQ(run.ephemeris->count, 5);
    EXPECT_EQ(run.attitude->count, 150);
    ExpectTime(run.scene->sceneCenterUtc, 2008, 3, 1, 0, 0, 5.25);
}

// The image files are first looked for under the names the volume's file
// pointers give them; image files spelt otherwise (here "IMG-0d" becomes
// "IMG-d0") are found in the directory and read all the same.
TEST(CeosReader, ImageFilesNotNamedAsTheVolumeSaysAreFoundInTheDirectory) {
    const DatasetSpec spec = DefaultSpec();
    const std::string asNamed = WriteDefault("named", spec);
    const std::string renamed = WriteDefault("renamed", spec);
    const std::filesystem::path dir = std::filesystem::path(renamed).parent_path();
    int moved = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.compare(0, 5, "IMG-0") != 0) continue;
        std::swap(name[4], name[5]);
        std::filesystem::rename(entry.path(), dir / name);
        ++moved;
    }
    ASSERT_EQ(moved, 2);
    ReaderRun expected(asNamed);
    ReaderRun run(renamed);
    EXPECT_EQ(run.problem, "");
    ASSERT_EQ(expected.problem, "");
    ExpectTime(run.scene->sweepStartUtc, expected.scene->sweepStartUtc->year,
               expected.scene->sweepStartUtc->month, expected.scene->sweepStartUtc->day,
               expected.scene->sweepStartUtc->hour, expected.scene->sweepStartUtc->minute,
               expected.scene->sweepStartUtc->seconds);
    EXPECT_EQ(run.attitude->count, expected.attitude->count);
    EXPECT_EQ(run.ephemeris->count, expected.ephemeris->count);
}

TEST(CeosReader, RecognitionNeedsNoRead) {
    DatasetSpec spec = DefaultSpec();
    spec.ccds = {7, 2, 5};
    const std::u16string path = Wide(WriteDefault("recognition", spec));
    CeosReader* reader = CeosReader::Create(path.c_str());
    ASSERT_NE(reader, nullptr);
    reader->Open(u"rb");
    EXPECT_EQ(reader->MinCcdNumber(), 2);
    EXPECT_EQ(reader->ImageFileCount(), 3);
    EXPECT_EQ(reader->Problem(), nullptr);
    reader->Close();
    CeosReader::Delete(reader);
    // Lazily, without Open, and deleted without Close.
    reader = CeosReader::Create(path.c_str());
    EXPECT_EQ(reader->ImageFileCount(), 3);
    CeosReader::Delete(reader);
}

TEST(CeosReader, ExistingListsAreReplacedNotLeaked) {
    const std::string path = WriteDefault("twice", DefaultSpec());
    const std::u16string wide = Wide(path);
    CeosReader* reader = CeosReader::Create(wide.c_str());
    reader->Open(u"rb");
    reader->Read();
    EphemerisRecord* e = NewEphemeris();
    AttitudeRecord* a = NewAttitude();
    reader->GetEphemerisData(e);
    reader->GetAttitudeData(a);
    UtcDateTime* start = e->startUtc;
    reader->GetEphemerisData(e);
    reader->GetAttitudeData(a);
    EXPECT_EQ(e->startUtc, start);  // a present block is filled, not replaced
    EXPECT_EQ(e->count, 5);
    EXPECT_EQ(a->count, 150);
    FreeEphemeris(e);
    FreeAttitude(a);
    CeosReader::Delete(reader);
}

// What a host asks after an extraction, so that it need not read again: the
// sources of this thread's last read, only for the path that read was of.
TEST(CeosReader, TheLastReadOnThisThreadKeepsItsPartSources) {
    const DatasetSpec spec = DefaultSpec();
    const std::u16string whole = Wide(WriteDefault("last_read_whole", spec));
    Dataset files = Build(spec);
    files.erase("SUP");  // parts absent: null sources, read or not
    const std::u16string noSup = Wide(WriteDataset(FreshDirectory("last_read_nosup"), spec, files));
    const char16_t* kept[3] = {u"untouched", u"untouched", u"untouched"};
    std::thread([&] { EXPECT_EQ(CeosReader::LastReadPartSources(whole.c_str(), kept), -1); }).join();
    EXPECT_EQ(std::u16string(kept[0]), u"untouched");
    for (const std::u16string* volume : {&whole, &noSup}) {
        CeosReader* reader = CeosReader::Create(volume->c_str());
        ASSERT_NE(reader, nullptr);
        reader->Read();
        ASSERT_EQ(CeosReader::LastReadPartSources(volume->c_str(), kept), 0);
        for (int32_t k = 0; k < 3; ++k) {
            const char16_t* direct = reader->PartSource(k);
            EXPECT_EQ(kept[k] == nullptr, direct == nullptr) << k;
            if (kept[k] != nullptr && direct != nullptr) {
                EXPECT_EQ(std::u16string(kept[k]), direct);
            }
        }
        CeosReader::Delete(reader);
    }
    EXPECT_EQ(CeosReader::LastReadPartSources(whole.c_str(), kept), -1);  // not the last read
    const std::string sup = FileName(spec, "SUP", false);
    CeosReader* reader = CeosReader::Create(whole.c_str());
    reader->Read();
    CeosReader::Delete(reader);
    // Another thread's read leaves this thread's as it was.
    std::thread([&] {
        CeosReader* other = CeosReader::Create(noSup.c_str());
        other->Read();
        CeosReader::Delete(other);
    }).join();
    ASSERT_EQ(CeosReader::LastReadPartSources(whole.c_str(), kept), 0);
    ASSERT_NE(kept[1], nullptr);
    EXPECT_EQ(std::u16string(kept[1]), Wide(sup + " record 2"));
}

}  // namespace
