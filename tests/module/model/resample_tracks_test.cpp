// Resampling of ephemeris and attitude onto the attitude epochs.
#include <gtest/gtest.h>

#include <cstring>

#include "support/bits.h"
#include "core/host_alloc_testing.h"
#include "host/host_core.h"
#include "literal_reference.h"
#include "model/resample_tracks.h"
#include "model/time_scales.h"
#include "track_helpers.h"

namespace {


// Sample i must be the window interpolated at t, every column bit for bit.
void ExpectInterpolated(const Tracks& tracks, int32_t i, double t, const double X[5],
                        const double Y[24][5]) {
    const EphemerisNode& n = tracks.nodes()[i];
    const EphemerisMatrixNode& m = tracks.matrices()[i];
    const double got[24] = {n.x, n.y, n.z, n.vx, n.vy, n.vz,
                            m.firstMatrix[0], m.firstMatrix[1], m.firstMatrix[2],
                            m.firstMatrix[3], m.firstMatrix[4], m.firstMatrix[5],
                            m.firstMatrix[6], m.firstMatrix[7], m.firstMatrix[8],
                            m.secondMatrix[0], m.secondMatrix[1], m.secondMatrix[2],
                            m.secondMatrix[3], m.secondMatrix[4], m.secondMatrix[5],
                            m.secondMatrix[6], m.secondMatrix[7], m.secondMatrix[8]};
    for (int c = 0; c < 24; ++c) {
        ASSERT_EQ(Bits(got[c]), Bits(LagrangeInterpolate(t, X, Y[c], 5))) << "sample " << i << " column " << c;
    }
}

void ExpectEmpty(const Tracks& tracks) {
    EXPECT_EQ(tracks.e.count, 0);
    EXPECT_EQ(tracks.a.count, 0);
    EXPECT_EQ(tracks.e.startUtc, nullptr);
    EXPECT_EQ(tracks.a.startUtc, nullptr);
}

void ExpectZeroEntries(const void* nodes, size_t size, int32_t from) {
    const auto* bytes = static_cast<const unsigned char*>(nodes);
    for (size_t b = from * size; b < kTrackCapacity * size; ++b) ASSERT_EQ(bytes[b], 0) << b;
}

class ResampleTracksTest : public ::testing::Test {
protected:
    // The worked scene: sweep start 10:20:30.75, attitude every 0.1 s from
    // 10:20:29.9, ephemeris every minute on the minute from 10:15.
    void SetUp() override { SetWorkedScene(f); }
    MetadataFixture f;
    Tracks tracks;
};

TEST_F(ResampleTracksTest, StartsAtTheFirstNodeOfTheWholeSecond) {
    Resample(f, tracks);
    ASSERT_EQ(tracks.e.count, 120);
    EXPECT_EQ(tracks.a.count, 120);
    const UtcDateTime& first = *tracks.nodes()[0].time;
    EXPECT_EQ(Bits(SecondsOfDay(first)), Bits(37230.0));
    // The centre node is 10:20:00, so the window is 10:18 to 10:22.
    double X[5], Y[24][5], shift[5] = {};
    ExpectedWindow(f, 3, X, Y, shift);
    EXPECT_EQ(Bits(X[0]), Bits(37080.0));
    EXPECT_EQ(Bits(X[4]), Bits(37320.0));
    for (int32_t i = 0; i < 120; ++i) {
        const double t = SecondsOfDay(*f.attitudeNodes()[1 + i].time);
        ExpectInterpolated(tracks, i, t, X, Y);
        const AttitudeNode& got = tracks.attitudes()[i];
        const AttitudeNode& source = f.attitudeNodes()[1 + i];
        EXPECT_EQ(std::memcmp(&got.q1, &source.q1, 7 * sizeof(double)), 0) << i;
    }
}

TEST_F(ResampleTracksTest, TimeRecordsAreDistinctCopiesAndStartUtcIsEntryZero) {
    Resample(f, tracks);
    ASSERT_EQ(tracks.e.count, 120);
    EXPECT_EQ(tracks.e.startUtc, tracks.nodes()[0].time);
    EXPECT_EQ(tracks.a.startUtc, tracks.attitudes()[0].time);
    for (int32_t i = 0; i < 120; ++i) {
        const UtcDateTime* te = tracks.nodes()[i].time;
        const UtcDateTime* ta = tracks.attitudes()[i].time;
        ASSERT_NE(te, nullptr);
        ASSERT_NE(te, ta);
        EXPECT_NE(te, f.attitudeNodes()[1 + i].time);
        EXPECT_EQ(std::memcmp(te, ta, sizeof(UtcDateTime)), 0);
        EXPECT_EQ(std::memcmp(te, f.attitudeNodes()[1 + i].time, sizeof(UtcDateTime)), 0);
        EXPECT_EQ(tracks.matrices()[i].time, nullptr);
    }
    EXPECT_EQ(tracks.e.nodes->count, 120);
    EXPECT_EQ(tracks.e.matrixNodes->count, 120);
    EXPECT_EQ(tracks.a.nodes->count, 120);
}

// The records' padding word is zero in every time the module makes, even
// when the source time's is not.
TEST_F(ResampleTracksTest, CopiedTimesHaveZeroPadding) {
    for (int32_t i = 1; i <= 120; ++i) f.attitudeNodes()[i].time->padding = 0x5A5A;
    Resample(f, tracks);
    ASSERT_EQ(tracks.e.count, 120);
    for (int32_t i = 0; i < 120; ++i) {
        const UtcDateTime& source = *f.attitudeNodes()[1 + i].time;
        for (const UtcDateTime* t : {tracks.nodes()[i].time, tracks.attitudes()[i].time}) {
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->padding, 0) << i;
            EXPECT_EQ(t->year, source.year);
            EXPECT_EQ(t->month, source.month);
            EXPECT_EQ(t->day, source.day);
            EXPECT_EQ(t->hour, source.hour);
            EXPECT_EQ(t->minute, source.minute);
            EXPECT_EQ(Bits(t->seconds), Bits(source.seconds));
        }
    }
}

TEST_F(ResampleTracksTest, IntervalsAreTheSinglePrecisionTenth) {
    Resample(f, tracks);
    EXPECT_EQ(Bits(tracks.e.interval), 0x3FB99999A0000000ULL);
    EXPECT_EQ(Bits(tracks.e.interval), Bits(0.10000000149011612));
    EXPECT_EQ(FloatBits(tracks.a.interval), 0x3DCCCCCDU);
    EXPECT_EQ(Bits(119 * tracks.e.interval), Bits(11.900000177323818));
}

TEST_F(ResampleTracksTest, YearAndMonthOfTheSweepStartAreNotCompared) {
    f.SetSweepStart(Millis(2005, 3, 15, 10, 20, 30750));
    Resample(f, tracks);
    ASSERT_EQ(tracks.e.count, 120);
    EXPECT_EQ(Bits(SecondsOfDay(*tracks.e.startUtc)), Bits(37230.0));
}

TEST_F(ResampleTracksTest, TheTrackEndsWithTheAttitudeList) {
    struct Case { int32_t count, listCount, expected; };
    // 1 + 1000 nodes give 120; 1 + 50 give 50; a record count above its
    // list's count is cut to the list.
    const Case cases[] = {{1001, 0, 120}, {51, 0, 50}, {500, 60, 59}, {2, 0, 1}};
    for (const Case& c : cases) {
        f.SetAttitude(c.count, At(10, 20, 29900), 100, c.listCount);
        Tracks t;
        Resample(f, t);
        ASSERT_EQ(t.e.count, c.expected) << c.count;
        EXPECT_EQ(t.a.count, c.expected);
        ExpectZeroEntries(t.e.nodes->nodes, sizeof(EphemerisNode), c.expected);
        ExpectZeroEntries(t.e.matrixNodes->nodes, sizeof(EphemerisMatrixNode), c.expected);
        ExpectZeroEntries(t.a.nodes->nodes, sizeof(AttitudeNode), c.expected);
    }
}

TEST_F(ResampleTracksTest, NoWindowLeavesTheTracksEmpty) {
    struct Case { const char* what; std::function<void(MetadataFixture&)> change; };
    const Case cases[] = {
        {"attitude count 0", [](MetadataFixture& m) { m.metadata->attitude->count = 0; }},
        {"negative attitude count", [](MetadataFixture& m) { m.metadata->attitude->count = -4; }},
        {"no start node", [](MetadataFixture& m) { m.SetSweepStart(At(11, 20, 30750)); }},
        {"other day", [](MetadataFixture& m) { m.SetSweepStart(Millis(2006, 7, 16, 10, 20, 30750)); }},
        {"no centre node", [](MetadataFixture& m) { m.SetEphemeris(11, At(9, 15, 0), 60000); }},
        {"ephemeris count 0", [](MetadataFixture& m) { m.metadata->ephemeris->count = 0; }},
        {"four ephemeris nodes", [](MetadataFixture& m) { m.SetEphemeris(4, At(10, 18, 0), 60000); }},
        {"short matrix list", [](MetadataFixture& m) {
             m.SetEphemeris(5, At(10, 18, 0), 60000, SmoothEphemeris, 5, 4); }},
        {"two window nodes at one time", [](MetadataFixture& m) {
             *m.ephemerisNodes()[4].time = *m.ephemerisNodes()[5].time; }},
        {"no matrix list", [](MetadataFixture& m) {
             m.SetEphemeris(5, At(10, 18, 0), 60000);
             HostFree(m.metadata->ephemeris->matrixNodes->nodes);
             m.metadata->ephemeris->matrixNodes->nodes = nullptr;
             m.metadata->ephemeris->matrixNodes->count = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MetadataFixture m;
        m.SetSweepStart(At(10, 20, 30750));
        m.SetAttitude(200, At(10, 20, 29900), 100);
        m.SetEphemeris(11, At(10, 15, 0), 60000);
        c.change(m);
        Tracks t;
        Resample(m, t);
        ExpectEmpty(t);
        // The lists exist all the same, with 120 zeroed entries.
        ASSERT_NE(t.e.nodes, nullptr);
        ASSERT_NE(t.e.matrixNodes, nullptr);
        ASSERT_NE(t.a.nodes, nullptr);
        EXPECT_EQ(t.e.nodes->count, 120);
        ExpectZeroEntries(t.e.nodes->nodes, sizeof(EphemerisNode), 0);
        ExpectZeroEntries(t.a.nodes->nodes, sizeof(AttitudeNode), 0);
    }
}

TEST_F(ResampleTracksTest, TheWindowMovesInwardAtTheEndsOfTheList) {
    struct Case { int32_t centre, expectedFirst; };
    const Case cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 2}, {6, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.centre);
        f.SetEphemeris(7, At(10, 20 - c.centre, 0), 60000);
        Tracks t;
        Resample(f, t);
        ASSERT_EQ(t.e.count, 120);
        double X[5], Y[24][5], shift[5] = {};
        ExpectedWindow(f, c.expectedFirst, X, Y, shift);
        for (int32_t i : {0, 57, 119}) {
            ExpectInterpolated(t, i, SecondsOfDay(*t.nodes()[i].time), X, Y);
        }
    }
}

// Values linear in the time line: the interpolation must reproduce them
// across midnight only when the abscissae count the day.
void LinearInTime(int32_t i, EphemerisNode& node, EphemerisMatrixNode& matrix) {
    const double t = 60.0 * i;  // seconds from the first node
    node.x = 1000.0 + 7.0 * t;
    node.y = -3.0 * t;
    node.z = 0.5 * t;
    node.vx = node.vy = node.vz = 1.0;
    for (int k = 0; k < 9; ++k) matrix.firstMatrix[k] = matrix.secondMatrix[k] = t * k;
}

TEST(ResampleTracksMidnight, AWindowAcrossMidnightCountsTheDay) {
    MetadataFixture f;
    const int64_t midnight = Millis(2006, 7, 16, 0, 0, 0);
    f.SetSweepStart(midnight + 30000);
    f.SetAttitude(20, midnight + 29900, 100);
    f.SetEphemeris(7, midnight - 180000, 60000, LinearInTime);  // 23:57 .. 00:03
    Tracks t;
    Resample(f, t);
    ASSERT_EQ(t.e.count, 19);
    double X[5], Y[24][5], shift[5] = {-86400.0, -86400.0, 0.0, 0.0, 0.0};
    ExpectedWindow(f, 1, X, Y, shift);  // centre 00:00 at index 3
    EXPECT_EQ(Bits(X[0]), Bits(-120.0));
    for (int32_t i = 0; i < 19; ++i) {
        const double seconds = SecondsOfDay(*t.nodes()[i].time);
        ExpectInterpolated(t, i, seconds, X, Y);
        EXPECT_NEAR(t.nodes()[i].x, 1000.0 + 7.0 * (seconds + 180.0), 1e-6);
    }
}

TEST(ResampleTracksMidnight, ATrackAcrossMidnightCountsTheDay) {
    MetadataFixture f;
    const int64_t midnight = Millis(2006, 7, 16, 0, 0, 0);
    f.SetSweepStart(midnight - 1000);                             // 23:59:59.0
    f.SetAttitude(200, midnight - 1100, 100);                     // from 23:59:58.9
    f.SetEphemeris(9, midnight - 240000, 60000, LinearInTime);    // 23:56 .. 00:04
    Tracks t;
    Resample(f, t);
    ASSERT_EQ(t.e.count, 120);
    double X[5], Y[24][5], shift[5] = {0.0, 0.0, 0.0, 86400.0, 86400.0};
    ExpectedWindow(f, 1, X, Y, shift);  // centre 23:59 at index 3
    for (int32_t i = 0; i < 120; ++i) {
        const double seconds = SecondsOfDay(*t.nodes()[i].time);
        const double abscissa = i < 10 ? seconds : 86400.0 + seconds;
        ExpectInterpolated(t, i, abscissa, X, Y);
        EXPECT_NEAR(t.nodes()[i].x, 1000.0 + 7.0 * (abscissa - 86160.0), 1e-6) << i;
    }
}

TEST(ResampleTracksBits, SharedProductsMatchTheLiteralFormOnVariedTracks) {
    uint64_t state = 99;
    auto scrambled = [&state](int32_t, EphemerisNode& node, EphemerisMatrixNode& matrix) {
        double* v[6] = {&node.x, &node.y, &node.z, &node.vx, &node.vy, &node.vz};
        auto next = [&state]() {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            return (static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5) *
                   static_cast<double>(1ULL << ((state >> 5) % 30));
        };
        for (double* p : v) *p = next();
        for (int k = 0; k < 9; ++k) {
            matrix.firstMatrix[k] = next();
            matrix.secondMatrix[k] = next();
        }
    };
    const int64_t starts[] = {At(10, 20, 30750), At(0, 0, 0), At(23, 59, 59999),
                              At(4, 7, 12345), Millis(2006, 7, 16, 0, 1, 500)};
    for (int64_t start : starts) {
        SCOPED_TRACE(start);
        MetadataFixture f;
        f.SetSweepStart(start);
        f.SetAttitude(300, start - 3000 + 7, 101);
        f.SetEphemeris(40, start - 20 * 60000 - 1234, 60000 + 17, scrambled);
        Tracks shared, literal;
        Resample(f, shared, EvaluateLagrangeWindow);
        Resample(f, literal, EvaluateLagrangeWindowLiterally);
        ASSERT_GT(shared.e.count, 0);
        ASSERT_EQ(shared.e.count, literal.e.count);
        for (int32_t i = 0; i < shared.e.count; ++i) {
            ASSERT_EQ(std::memcmp(&shared.nodes()[i].x, &literal.nodes()[i].x, 6 * sizeof(double)), 0) << i;
            ASSERT_EQ(std::memcmp(shared.matrices()[i].firstMatrix, literal.matrices()[i].firstMatrix,
                                  18 * sizeof(double)), 0) << i;
        }
    }
}

TEST_F(ResampleTracksTest, ExhaustedHeapLeavesEmptyTracksAndNoLeak) {
    HostAllocFailAt(0);
    {
        Tracks t;
        Resample(f, t);
        ASSERT_EQ(t.e.count, 120);
    }
    const int64_t allocations = HostAllocCount();
    for (int64_t k = 1; k <= allocations; ++k) {
        SCOPED_TRACE(k);
        Tracks t;
        HostAllocFailAt(k);
        Resample(f, t);
        HostAllocFailAt(0);
        ExpectEmpty(t);
        EXPECT_EQ(t.e.nodes, nullptr);
        EXPECT_EQ(t.a.nodes, nullptr);
    }
}

TEST(ResampleTracksNull, NullInputsGiveEmptyTracks) {
    Tracks t;
    ResampleTracks(nullptr, nullptr, nullptr, &t.e, &t.a);
    ExpectEmpty(t);
    ResampleTracks(nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace
