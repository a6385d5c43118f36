// Assembly of the generic pushbroom parameter record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/bits.h"
#include "core/host_alloc_testing.h"
#include "host/orbit_math.h"
#include "literal_reference.h"
#include "model/generic_params_assembly.h"
#include "model/time_scales.h"
#include "orvu/orvu.h"
#include "track_helpers.h"

namespace {

const double kInterval = 0.10000000149011612;

struct ParamsDeleter {
    void operator()(GenericPushbroomParams* p) const { ReleaseGenericParams(p); }
};
using Params = std::unique_ptr<GenericPushbroomParams, ParamsDeleter>;

Params Extract(const MetadataFixture& f, GenericPushbroomParams* params = nullptr) {
    int32_t hostInt = 7;
    int dummy = 0;
    void* hostPointer = &dummy;
    HostError* error = reinterpret_cast<HostError*>(&dummy);
    GenericPushbroomParams* result =
        orvuExtractGenericParams(f.metadata, params, &dummy, &hostInt, &hostPointer, &error);
    EXPECT_EQ(hostInt, 0);
    EXPECT_EQ(hostPointer, nullptr);
    EXPECT_EQ(error, nullptr);
    return Params(result);
}

// A record as a host would hold it after an earlier assembly.
Params HostRecord(double startSecondsOfDay, int32_t numRows, double scanLineInterval) {
    Params p(CreateGenericParams(nullptr));
    p->dateText = WideDup(u"host");
    p->dateTextSize = 5;
    p->startSecondsOfDay = startSecondsOfDay;
    p->numRows = numRows;
    p->scanLineInterval = scanLineInterval;
    for (int k = 0; k < 9; ++k) p->sensorMatrix[k] = 100.0 + k;
    for (int k = 0; k < 8; ++k) p->cornerLonLat[k] = -1.0 - k;
    p->modelIntSettings[0] = 42;
    p->sampleCount = 3;
    p->samples = static_cast<OrbitSample*>(HostAlloc(3, sizeof(OrbitSample)));
    return p;
}

std::u16string Text(const char16_t* text) { return text != nullptr ? std::u16string(text) : u"(null)"; }

class GenericParamsTest : public ::testing::Test {
protected:
    void SetUp() override { SetWorkedScene(f); }
    MetadataFixture f;
};

TEST_F(GenericParamsTest, ANewRecordHasEveryMemberSet) {
    Params p = Extract(f);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Text(p->dateText), u"2006:7:15");
    EXPECT_EQ(p->dateTextSize, 10);
    EXPECT_EQ(Bits(p->startSecondsOfDay), Bits(37230.75));
    EXPECT_EQ(Bits(p->scanLineInterval), Bits(0.00037));
    EXPECT_EQ(p->numColumns, 14496);
    EXPECT_EQ(p->numRows, 16000);
    EXPECT_EQ(Bits(p->sensorScalar), Bits(1.939));
    EXPECT_EQ(Bits(p->pixelSize), Bits(7.0e-6));
    EXPECT_EQ(p->auxCount, 0);
    EXPECT_EQ(p->auxArray, nullptr);
    const double corners[8] = {139.1, 36.2, 139.9, 36.1, 139.8, 35.4, 139.0, 35.5};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(Bits(p->cornerLonLat[k]), Bits(corners[k])) << k;
    const double pixel = 7.0e-6;
    const double io[6] = {pixel, 0.0, -(7248.5 * pixel), 0.0, -pixel, 0.3 * pixel};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(Bits(p->interiorOrientation[k]), Bits(io[k])) << k;
    // S_k = 0.5 + k; element k is minus S of 3, 0, 6, 4, 1, 7, 5, 2, 8.
    const double matrix[9] = {-3.5, -0.5, -6.5, -4.5, -1.5, -7.5, -5.5, -2.5, -8.5};
    for (int k = 0; k < 9; ++k) EXPECT_EQ(Bits(p->sensorMatrix[k]), Bits(matrix[k])) << k;
    const int32_t ints[6] = {2, 2, 1, 1, 1, 1};
    const double reals[6] = {5000.0, 5000.0, 5000.0, 1.0, 1.0, 1.0};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(p->modelIntSettings[k], ints[k]);
        EXPECT_EQ(Bits(p->modelRealSettings[k]), Bits(reals[k]));
    }
    // The track starts 0.75 s early: samples 0..5 lie before lo, and the
    // last one within hi = 16000 * 0.00037 + 0.2 is sample 68.
    ASSERT_EQ(p->sampleCount, 63);
    EXPECT_EQ(Bits(p->samples[0].time), Bits(6.0 * kInterval + -0.75));
    EXPECT_EQ(Bits(p->samples[62].time), Bits(68.0 * kInterval + -0.75));
}

TEST_F(GenericParamsTest, SamplesCarryTheTrackPositionsInOrder) {
    Params p = Extract(f);
    Tracks t;
    Resample(f, t);
    ASSERT_EQ(p->sampleCount, 63);
    for (int32_t k = 0; k < p->sampleCount; ++k) {
        const EphemerisNode& node = t.nodes()[6 + k];
        EXPECT_EQ(std::memcmp(&p->samples[k].x, &node.x, 6 * sizeof(double)), 0) << k;
    }
}

TEST_F(GenericParamsTest, AttitudeIsRotatedBySiderealAngleOfTheNodeTime) {
    // Identity attitude and identity inertial-to-true-of-date matrices: the
    // sample's rotation is the Earth rotation alone, so kappa is -g.
    f.SetEphemeris(11, At(10, 15, 0), 60000, [](int32_t i, EphemerisNode& n, EphemerisMatrixNode& m) {
        SmoothEphemeris(i, n, m);
        for (int k = 0; k < 9; ++k) m.secondMatrix[k] = (k % 4 == 0) ? 1.0 : 0.0;
    });
    for (int32_t i = 0; i < 200; ++i) {
        AttitudeNode& a = f.attitudeNodes()[i];
        a.q1 = a.q2 = a.q3 = 0.0;
        a.q4 = 1.0;
    }
    Params p = Extract(f);
    ASSERT_EQ(p->sampleCount, 63);
    for (int32_t k = 0; k < p->sampleCount; ++k) {
        const double g = GreenwichSiderealAngle(DaysSinceJ2000(*f.attitudeNodes()[7 + k].time));
        EXPECT_NEAR(p->samples[k].omega, 0.0, 1e-12);
        EXPECT_NEAR(p->samples[k].phi, 0.0, 1e-12);
        EXPECT_NEAR(std::remainder(p->samples[k].kappa + g, 2.0 * M_PI), 0.0, 1e-12) << k;
    }
}

TEST_F(GenericParamsTest, ARefreshedRecordChangesOnlyItsSamples) {
    Params p = HostRecord(37230.0, 10, 0.01);
    OrbitSample* old = p->samples;
    unsigned char before[sizeof(GenericPushbroomParams)];
    std::memcpy(before, p.get(), sizeof before);
    Params same = Extract(f, p.get());
    ASSERT_EQ(same.get(), p.get());
    (void)same.release();
    unsigned char after[sizeof(GenericPushbroomParams)];
    std::memcpy(after, p.get(), sizeof after);
    const size_t from = offsetof(GenericPushbroomParams, sampleCount);
    const size_t to = offsetof(GenericPushbroomParams, samples) + sizeof(void*);
    EXPECT_EQ(std::memcmp(before, after, from), 0);
    EXPECT_EQ(std::memcmp(before + to, after + to, sizeof before - to), 0);
    EXPECT_NE(p->samples, nullptr);
    (void)old;  // released by the call; ASan would report a second release
    // The host's own time base: base 0, hi = 10 * 0.01 + 0.2 keeps 0, 1, 2.
    ASSERT_EQ(p->sampleCount, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Bits(p->samples[i].time), Bits(i * kInterval + 0.0));
}

// Adjusts value by ulps until make(value) == target; false when none near.
bool SolveExactly(double& value, const std::function<double(double)>& make, double target) {
    for (int step = 0; step < 64; ++step) {
        const double got = make(value);
        if (got == target) return true;
        value = std::nextafter(value, got < target ? INFINITY : -INFINITY);
    }
    return false;
}

TEST_F(GenericParamsTest, SamplesExactlyOnTheBoundsAreKept) {
    const double lo = kInterval * -2.0;
    const double trackStart = 37230.0;
    double start = trackStart - lo;
    ASSERT_TRUE(SolveExactly(start, [&](double s) { return -(trackStart - s); }, -lo));
    const double base = trackStart - start;
    ASSERT_EQ(Bits(base), Bits(lo));
    const double hi = 5.0 * kInterval + base;
    double line = hi - (kInterval + kInterval);
    ASSERT_TRUE(SolveExactly(line, [&](double l) { return 1.0 * l + (kInterval + kInterval); }, hi));
    Params p = HostRecord(start, 1, line);
    Params same = Extract(f, p.get());
    (void)same.release();
    ASSERT_EQ(p->sampleCount, 6);
    EXPECT_EQ(Bits(p->samples[0].time), Bits(lo));
    EXPECT_EQ(Bits(p->samples[5].time), Bits(hi));
}

TEST_F(GenericParamsTest, NoSampleInsideTheWindow) {
    struct Case { const char* what; double start; int64_t sweep; };
    const int64_t nextDay = Millis(2006, 7, 16, 0, 0, 1000);
    const Case cases[] = {
        {"track far after the sweep start", 0.0, At(10, 20, 30750)},
        {"track far before the sweep start", 86000.0, At(10, 20, 30750)},
        // Only times of day enter: 23:59:58 and a track from 00:00:01 of
        // the next day lie 86397 s apart.
        {"sweep start before midnight", 86398.0, nextDay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.SetSweepStart(c.sweep);
        f.SetAttitude(200, c.sweep - 100, 100);
        f.SetEphemeris(11, c.sweep - 300000, 60000);
        Params p = HostRecord(c.start, 16000, 0.00037);
        Params same = Extract(f, p.get());
        (void)same.release();
        EXPECT_EQ(p->sampleCount, 0);
        EXPECT_NE(p->samples, nullptr);  // the array of n entries stays
    }
}

TEST_F(GenericParamsTest, EmptyTracksGiveNoSamples) {
    f.metadata->attitude->count = 0;
    Params p = Extract(f);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->sampleCount, 0);
    EXPECT_EQ(Text(p->dateText), u"2006:7:15");
}

TEST_F(GenericParamsTest, WithoutASweepStartTheDateIsZero) {
    HostFree(f.metadata->scene->sweepStartUtc);
    f.metadata->scene->sweepStartUtc = nullptr;
    Params p = Extract(f);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Text(p->dateText), u"0:0:0");
    EXPECT_EQ(p->dateTextSize, 6);
    EXPECT_EQ(Bits(p->startSecondsOfDay), Bits(0.0));
    EXPECT_EQ(p->sampleCount, 0);
}

TEST_F(GenericParamsTest, MissingRecordsLeaveTheRecordUntouched) {
    struct Case { const char* what; std::function<void(SensorMetaData&)> drop; };
    const Case cases[] = {
        {"scene", [](SensorMetaData& m) { m.scene = nullptr; }},
        {"ephemeris", [](SensorMetaData& m) { m.ephemeris = nullptr; }},
        {"attitude", [](SensorMetaData& m) { m.attitude = nullptr; }},
        {"sensor", [](SensorMetaData& m) { m.sensor = nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SensorMetaData copy = *f.metadata;
        c.drop(copy);
        int32_t hostInt = 5;
        void* hostPointer = &hostInt;
        EXPECT_EQ(orvuExtractGenericParams(&copy, nullptr, nullptr, &hostInt, &hostPointer, nullptr),
                  nullptr);
        EXPECT_EQ(hostInt, 0);
        EXPECT_EQ(hostPointer, nullptr);
        Params p = HostRecord(37230.0, 10, 0.01);
        unsigned char before[sizeof(GenericPushbroomParams)];
        std::memcpy(before, p.get(), sizeof before);
        EXPECT_EQ(orvuExtractGenericParams(&copy, p.get(), nullptr, &hostInt, &hostPointer, nullptr),
                  p.get());
        EXPECT_EQ(std::memcmp(before, p.get(), sizeof before), 0);
    }
    EXPECT_EQ(orvuExtractGenericParams(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(GenericParamsTest, PositiveAuxCountOfANewRecordIsReleased) {
    GenericPushbroomParams record = {};
    record.auxCount = 2;
    record.auxArray = HostAlloc(2, 16);
    FillNewGenericParams(record, *f.metadata->scene, *f.metadata->sensor);
    EXPECT_EQ(record.auxCount, 0);
    EXPECT_EQ(record.auxArray, nullptr);
    HostFree(record.dateText);
    record.auxCount = -3;
    record.auxArray = HostAlloc(1, 8);
    void* kept = record.auxArray;
    FillNewGenericParams(record, *f.metadata->scene, *f.metadata->sensor);
    EXPECT_EQ(record.auxCount, -3);
    EXPECT_EQ(record.auxArray, kept);
    HostFree(record.auxArray);
    HostFree(record.dateText);
}

// The module's form (window products and per-date work done once, the
// epochs held without blocks of their own) against the literal reference
// (track records, every window and every date step by step); the track at
// 23:59:58 runs across midnight, so its samples fall on two dates.
TEST_F(GenericParamsTest, SharedProductsGiveTheLiteralSamplesBitForBit) {
    const int64_t starts[] = {At(10, 20, 30750), At(3, 4, 5678), At(23, 59, 58000),
                              At(0, 0, 0), At(23, 59, 59900)};
    for (int64_t start : starts) {
        SCOPED_TRACE(start);
        f.SetSweepStart(start);
        f.SetAttitude(200, start - 432, 100);
        f.SetEphemeris(30, start - 12 * 60000 - 4321, 60000);
        Params reference(AssembleGenericParamsLiterally(f.metadata));
        ASSERT_GT(reference->sampleCount, 0);
        Params exported(orvuExtractGenericParams(f.metadata, nullptr, nullptr, nullptr, nullptr, nullptr));
        ASSERT_EQ(exported->sampleCount, reference->sampleCount);
        EXPECT_EQ(std::memcmp(exported->samples, reference->samples,
                              sizeof(OrbitSample) * exported->sampleCount), 0);
    }
}

TEST_F(GenericParamsTest, ExhaustedHeapNeverCrashesOrLeaks) {
    HostAllocFailAt(0);
    Params full = Extract(f);
    const int64_t allocations = HostAllocCount();
    ASSERT_EQ(full->sampleCount, 63);
    for (int64_t k = 1; k <= allocations; ++k) {
        SCOPED_TRACE(k);
        HostAllocFailAt(k);
        GenericPushbroomParams* p =
            orvuExtractGenericParams(f.metadata, nullptr, nullptr, nullptr, nullptr, nullptr);
        HostAllocFailAt(0);
        if (p == nullptr) continue;  // the record itself could not be made
        EXPECT_TRUE(p->sampleCount == 0 || p->sampleCount == 63) << p->sampleCount;
        if (p->samples == nullptr) {
            EXPECT_EQ(p->sampleCount, 0);
        }
        if (p->dateText == nullptr) {
            EXPECT_EQ(p->dateTextSize, 0);
        }
        ReleaseGenericParams(p);
    }
}

}  // namespace
