// Written by orvu-synth, read back by CeosReader into the metadata records:
// every value is the one written, bit for bit (ASCII numbers as the value
// of the text printed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>

#include "host/ceos_reader.h"
#include "metadata/metadata_records.h"
#include "record_buffer.h"
#include "synth_dataset.h"
#include "synth_temp_dir.h"

using namespace synth;

namespace {

uint64_t Bits(double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    return u;
}

double F16(double v) { return std::strtod(FixedText(v, 16).c_str(), nullptr); }
double E22(double v) { return std::strtod(ExponentText(v, 22).c_str(), nullptr); }

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::string Narrow(const char16_t* s) {
    std::string out;
    for (; s != nullptr && *s; ++s) out.push_back(static_cast<char>(*s));
    return out;
}

struct Case {
    const char* name;
    Sensor sensor;
    View view;
    int64_t lines;
    const char* start;
    bool wide = false;
};

// By name: GoogleTest would print the bytes, padding included.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RoundTrip : public ::testing::TestWithParam<Case> {};

// The calendar fields of a record equal the writer's, and its seconds are
// the written seconds of day less the whole hours and minutes.
void ExpectTime(const UtcDateTime* t, Instant expected, double writtenSecondsOfDay, const char* what) {
    ASSERT_NE(t, nullptr) << what;
    const CivilTime c = ToCivil(expected);
    EXPECT_EQ(t->year, c.date.year) << what;
    EXPECT_EQ(t->month, c.date.month) << what;
    EXPECT_EQ(t->day, c.date.day) << what;
    EXPECT_EQ(t->hour, c.hour) << what;
    EXPECT_EQ(t->minute, c.minute) << what;
    EXPECT_EQ(Bits(t->seconds), Bits(writtenSecondsOfDay - double(c.hour * 3600 + c.minute * 60))) << what;
}

void ExpectScene(const Scene& s, const SceneRecord* r) {
    EXPECT_EQ(Narrow(r->sceneId), s.sceneId);
    EXPECT_EQ(Narrow(r->observationMode), s.options.sensor == Sensor::Prism ? "OB1" : "OBS");
    EXPECT_EQ(r->numRows, s.numRows);
    EXPECT_EQ(r->numColumns, s.numColumns);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Bits(r->corners[k].lat), Bits(F16(s.corners[k].geodetic.latitude))) << k;
        EXPECT_EQ(Bits(r->corners[k].lon), Bits(F16(s.corners[k].geodetic.longitude))) << k;
    }
    EXPECT_EQ(Bits(r->sceneCenterLat), Bits(F16(s.centre.geodetic.latitude)));
    EXPECT_EQ(Bits(r->sceneCenterLon), Bits(F16(s.centre.geodetic.longitude)));
    EXPECT_EQ(Bits(r->scanLineInterval), Bits(1.0 / F16(s.scanRate)));
    EXPECT_EQ(Bits(r->columnOffset), Bits(s.camera.columnOffset));
    EXPECT_EQ(Bits(r->rowOffset), Bits(s.camera.rowOffset));
    EXPECT_EQ(r->sunElevation, s.sunElevation);
    EXPECT_EQ(r->sunAzimuth, s.sunAzimuth);
    const int64_t startMicros = MicrosOfDay(s.sweepStart);
    ExpectTime(r->sweepStartUtc, s.sweepStart, double(startMicros) / 1e6, "sweep start");
    const int64_t centreMicros = MicrosOfDay(s.centreTime) % (60 * kMicrosPerSecond);
    const CivilTime c = ToCivil(s.centreTime);
    ASSERT_NE(r->sceneCenterUtc, nullptr);
    EXPECT_EQ(r->sceneCenterUtc->day, c.date.day);
    EXPECT_EQ(r->sceneCenterUtc->minute, c.minute);
    EXPECT_NEAR(r->sceneCenterUtc->seconds, double(centreMicros) / 1e6, 1e-9);
}

void ExpectEphemeris(const Scene& s, const EphemerisRecord* e) {
    ASSERT_EQ(e->count, 28);
    EXPECT_EQ(Bits(e->interval), Bits(60.0));
    ExpectTime(e->startUtc, s.ephemeris[0].time, SecondsOfDay(s.ephemeris[0].time), "ephemeris start");
    const EphemerisNode* nodes = static_cast<const EphemerisNode*>(e->nodes->nodes);
    const EphemerisMatrixNode* matrices = static_cast<const EphemerisMatrixNode*>(e->matrixNodes->nodes);
    const Mat3 first = Transpose(s.precessionNutation);
    for (int k = 0; k < e->count; ++k) {
        const State& w = s.ephemeris[k].earthFixed;
        ExpectTime(nodes[k].time, s.ephemeris[k].time, SecondsOfDay(s.ephemeris[k].time), "ephemeris node");
        const double got[6] = {nodes[k].x, nodes[k].y, nodes[k].z, nodes[k].vx, nodes[k].vy, nodes[k].vz};
        const double want[6] = {w.position[0], w.position[1], w.position[2], w.velocity[0], w.velocity[1], w.velocity[2]};
        for (int v = 0; v < 6; ++v) EXPECT_EQ(Bits(got[v]), Bits(E22(want[v]))) << k << " " << v;
        for (int m = 0; m < 9; ++m) {
            EXPECT_EQ(Bits(matrices[k].firstMatrix[m]), Bits(first[m]));
            EXPECT_EQ(Bits(matrices[k].secondMatrix[m]), Bits(s.precessionNutation[m]));
        }
    }
}

void ExpectAttitude(const Scene& s, const AttitudeRecord* a) {
    ASSERT_EQ(a->count, int32_t(s.attitude.size()));
    EXPECT_EQ(a->interval, static_cast<float>(s.attitudeInterval));
    ExpectTime(a->startUtc, s.attitude[0].time, SecondsOfDay(s.attitude[0].time), "attitude start");
    const ::AttitudeNode* nodes = static_cast<const ::AttitudeNode*>(a->nodes->nodes);
    for (int k = 0; k < a->count; ++k) {
        const synth::AttitudeNode& w = s.attitude[k];
        ExpectTime(nodes[k].time, w.time, SecondsOfDay(w.time), "attitude node");
        EXPECT_EQ(Bits(nodes[k].q1), Bits(w.q.q1));
        EXPECT_EQ(Bits(nodes[k].q2), Bits(w.q.q2));
        EXPECT_EQ(Bits(nodes[k].q3), Bits(w.q.q3));
        EXPECT_EQ(Bits(nodes[k].q4), Bits(w.q.q4));
        EXPECT_EQ(Bits(nodes[k].x), Bits(w.rate[0]));
        EXPECT_EQ(Bits(nodes[k].y), Bits(w.rate[1]));
        EXPECT_EQ(Bits(nodes[k].z), Bits(w.rate[2]));
    }
}

void ExpectSensor(const Scene& s, const SensorRecord* r) {
    for (int m = 0; m < 9; ++m) EXPECT_EQ(Bits(r->matrix[m]), Bits(s.camera.alignment[m]));
    EXPECT_EQ(Bits(r->sensorScalar), Bits(s.camera.focalLength));
    EXPECT_EQ(Bits(r->pixelSize), Bits(s.camera.pixelPitch));
}

TEST_P(RoundTrip, ReaderReturnsTheValuesWritten) {
    const Case& c = GetParam();
    TempDir dir(c.name);
    Options o;
    o.sensor = c.sensor;
    o.view = c.view;
    o.lines = c.lines;
    o.wide = c.wide;
    o.outDir = dir.path();
    o.start = *ParseInstant(c.start);
    o.seed = 3;
    const Scene s = BuildScene(o);
    const std::string volume = WriteDataset(s).front();

    CeosReader* reader = CeosReader::Create(Wide(volume).c_str());
    ASSERT_NE(reader, nullptr);
    reader->Open(u"rb");
    reader->Read();
    EXPECT_EQ(reader->Problem(), nullptr) << Narrow(reader->Problem());
    EXPECT_EQ(reader->ImageFileCount(), s.imageFiles);
    EXPECT_EQ(reader->MinCcdNumber(), s.firstCcd);
    SensorMetaData* m = CreateSensorMetaData();
    reader->GetSceneData(m->scene);
    reader->GetEphemerisData(m->ephemeris);
    reader->GetAttitudeData(m->attitude);
    reader->GetSensorData(m->sensor);
    reader->Close();
    CeosReader::Delete(reader);

    ExpectScene(s, m->scene);
    ExpectEphemeris(s, m->ephemeris);
    ExpectAttitude(s, m->attitude);
    ExpectSensor(s, m->sensor);
    ReleaseSensorMetaData(m);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, RoundTrip,
    ::testing::Values(Case{"prism_nadir", Sensor::Prism, View::Nadir, 1600, "2006-07-15T01:23:45.500"},
                      Case{"prism_forward", Sensor::Prism, View::Forward, 400, "2008-02-29T12:00:00.001"},
                      Case{"prism_midnight", Sensor::Prism, View::Backward, 16000, "2006-12-31T23:59:57.250"},
                      Case{"avnir2", Sensor::Avnir2, View::Nadir, 0, "2007-03-01T10:20:30.750"},
                      Case{"prism_wide", Sensor::Prism, View::Nadir, 800, "2007-03-01T10:20:30.750", true}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
