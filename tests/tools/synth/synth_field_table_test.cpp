// Every field the reader reads, at the offset and in the format that
// docs/file-formats.md gives: orvu-synth writes it, the bytes at that
// offset decode (here, independently of the shared layout) to the value the
// reader returns. Offsets are the documented ones, written out literally.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "host/ceos_reader.h"
#include "metadata/metadata_records.h"
#include "synth_dataset.h"
#include "synth_temp_dir.h"
#include "written_bytes.h"

using namespace synth;

namespace {

// The first byte of record n (1-based), found by walking the lengths at 8.
size_t RecordStart(const Bytes& b, uint32_t n) {
    size_t at = 0;
    for (uint32_t k = 1; k < n; ++k) at += U32(b, at + 8);
    return at;
}

std::string Text(const Bytes& b, size_t at, size_t width) {
    std::string t(b.begin() + long(at), b.begin() + long(at + width));
    const size_t first = t.find_first_not_of(' '), last = t.find_last_not_of(' ');
    return first == std::string::npos ? "" : t.substr(first, last - first + 1);
}

// Decodes a field by its documented kind to a double (text kinds: the
// number the text spells; B kinds: big-endian binary).
double Decode(const Bytes& b, size_t at, const std::string& kind) {
    const size_t width = std::strtoul(kind.c_str() + 1, nullptr, 10);
    if (kind[0] == 'I' || kind[0] == 'F' || kind[0] == 'E') return std::strtod(Text(b, at, width).c_str(), nullptr);
    if (kind == "B2") return double(uint32_t(b.at(at)) << 8 | b.at(at + 1));
    if (kind == "B4") return double(int32_t(U32(b, at)));
    uint64_t u = uint64_t(U32(b, at)) << 32 | U32(b, at + 4);
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}

struct Read {
    SensorMetaData* m = nullptr;
    int32_t imageFileCount = 0;
};

struct Row {
    const char* member;
    const char* file;   // "VOL", "LED", "IMG", "SUP"
    uint32_t record;    // 1-based
    uint32_t offset;    // as documented
    const char* kind;   // as documented
    std::function<double(const Read&)> got;
    std::function<double(double)> fromField = [](double v) { return v; };
};

double Day(const UtcDateTime* t) { return t->year * 10000.0 + t->month * 100.0 + t->day; }
double Seconds(const UtcDateTime* t) { return t->hour * 3600.0 + t->minute * 60.0 + t->seconds; }
const EphemerisNode& Point(const Read& r, int k) { return static_cast<const EphemerisNode*>(r.m->ephemeris->nodes->nodes)[k]; }

std::vector<Row> Rows() {
    return {
        {"sceneCenterLat", "LED", 2, 52, "F16", [](const Read& r) { return r.m->scene->sceneCenterLat; }},
        {"sceneCenterLon", "LED", 2, 68, "F16", [](const Read& r) { return r.m->scene->sceneCenterLon; }},
        {"sunElevation", "LED", 2, 458, "I3", [](const Read& r) { return double(r.m->scene->sunElevation); }},
        {"sunAzimuth", "LED", 2, 463, "I3", [](const Read& r) { return double(r.m->scene->sunAzimuth); }},
        {"numColumns", "LED", 2, 1428, "I16", [](const Read& r) { return double(r.m->scene->numColumns); }},
        {"numRows", "LED", 2, 1444, "I16", [](const Read& r) { return double(r.m->scene->numRows); }},
        {"corners[UL].lat", "LED", 2, 1732, "F16", [](const Read& r) { return r.m->scene->corners[0].lat; }},
        {"corners[UL].lon", "LED", 2, 1748, "F16", [](const Read& r) { return r.m->scene->corners[0].lon; }},
        {"corners[UR].lat", "LED", 2, 1764, "F16", [](const Read& r) { return r.m->scene->corners[1].lat; }},
        {"corners[LL].lon", "LED", 2, 1812, "F16", [](const Read& r) { return r.m->scene->corners[3].lon; }},
        {"corners[LR].lat", "LED", 2, 1828, "F16", [](const Read& r) { return r.m->scene->corners[2].lat; }},
        {"corners[LR].lon", "LED", 2, 1844, "F16", [](const Read& r) { return r.m->scene->corners[2].lon; }},
        {"scanLineInterval", "LED", 3, 748, "F16", [](const Read& r) { return r.m->scene->scanLineInterval; },
         [](double rate) { return 1.0 / rate; }},
        {"spareArrays[0][0]", "LED", 3, 1964, "B8", [](const Read& r) { return r.m->scene->spareArrays[0][0]; }},
        {"spareArrays[1][1]", "LED", 3, 1964 + 320 + 8, "B8",
         [](const Read& r) { return r.m->scene->spareArrays[1][1]; }},
        {"spareArrays[3][39]", "LED", 3, 1964 + 3 * 320 + 39 * 8, "B8",
         [](const Read& r) { return r.m->scene->spareArrays[3][39]; }},
        {"ephemeris count", "LED", 5, 140, "I4", [](const Read& r) { return double(r.m->ephemeris->count); }},
        {"ephemeris start year", "LED", 5, 144, "I4", [](const Read& r) { return double(r.m->ephemeris->startUtc->year); }},
        {"ephemeris start month", "LED", 5, 148, "I4", [](const Read& r) { return double(r.m->ephemeris->startUtc->month); }},
        {"ephemeris start day", "LED", 5, 152, "I4", [](const Read& r) { return double(r.m->ephemeris->startUtc->day); }},
        {"ephemeris start seconds", "LED", 5, 160, "E22", [](const Read& r) { return Seconds(r.m->ephemeris->startUtc); }},
        {"ephemeris interval", "LED", 5, 182, "E22", [](const Read& r) { return r.m->ephemeris->interval; }},
        {"point 0 x", "LED", 5, 386, "E22", [](const Read& r) { return Point(r, 0).x; }},
        {"point 0 vz", "LED", 5, 386 + 110, "E22", [](const Read& r) { return Point(r, 0).vz; }},
        {"point 27 y", "LED", 5, 386 + 27 * 132 + 22, "E22", [](const Read& r) { return Point(r, 27).y; }},
        {"sweep start ms", "IMG", 2, 20, "B4", [](const Read& r) { return double(int64_t(Seconds(r.m->scene->sweepStartUtc) * 1000.0 + 1e-6)); }},
        {"focal length", "SUP", 0, 84, "B8", [](const Read& r) { return r.m->sensor->sensorScalar; }},
        {"detector pitch", "SUP", 0, 92, "B8", [](const Read& r) { return r.m->sensor->pixelSize; }},
        {"principal point column", "SUP", 0, 100, "B8", [](const Read& r) { return r.m->scene->columnOffset; }},
        {"alignment[1]", "SUP", 0, 12 + 8, "B8", [](const Read& r) { return r.m->sensor->matrix[1]; }},
        {"image file pointers", "VOL", 1, 160, "I4", [](const Read& r) { return double(r.imageFileCount + 3); }},
    };
}

// The SUP rows address the sensor record, wherever it lies (type 212).
size_t SensorRecordStart(const Bytes& b) {
    for (size_t at = 0; at + 12 <= b.size(); at += U32(b, at + 8))
        if (b[at + 5] == 212) return at;
    return b.size();
}

class FieldTable : public ::testing::TestWithParam<Sensor> {};

TEST_P(FieldTable, EveryFieldReadIsAtItsDocumentedOffset) {
    TempDir dir(GetParam() == Sensor::Prism ? "table_prism" : "table_avnir");
    Options o;
    o.sensor = GetParam();
    o.lines = 300;
    o.outDir = dir.path();
    o.start = *ParseInstant("2006-07-15T01:23:45.500");
    const Scene s = BuildScene(o);
    const std::string volume = WriteDataset(s).front();
    CeosReader* reader = CeosReader::Create(std::u16string(volume.begin(), volume.end()).c_str());
    ASSERT_NE(reader, nullptr);
    reader->Open(u"rb");
    reader->Read();
    ASSERT_EQ(reader->Problem(), nullptr);
    Read read{CreateSensorMetaData(), reader->ImageFileCount()};
    reader->GetSceneData(read.m->scene);
    reader->GetEphemerisData(read.m->ephemeris);
    reader->GetAttitudeData(read.m->attitude);
    reader->GetSensorData(read.m->sensor);
    reader->Close();
    CeosReader::Delete(reader);

    const std::string base = dir.path() + "/";
    const Bytes vol = ReadAll(base + s.names.volume), led = ReadAll(base + s.names.leader);
    const Bytes img = ReadAll(base + s.names.images.front()), sup = ReadAll(base + s.names.supplement);
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.member);
        const std::string file = row.file;
        const Bytes& b = file == "VOL" ? vol : file == "LED" ? led : file == "IMG" ? img : sup;
        const size_t start = file == "SUP" ? SensorRecordStart(b) : RecordStart(b, row.record);
        ASSERT_LT(start + row.offset, b.size());
        const double field = row.fromField(Decode(b, start + row.offset, row.kind));
        EXPECT_EQ(row.got(read), field) << "offset " << row.offset << " " << row.kind;
    }
    // Text fields: the scene ID at 490 A16, the operation mode at 12 A4, the
    // centre time at 116 A32 (its date), the CCD digit at 35 of each pointer.
    EXPECT_EQ(Text(led, RecordStart(led, 2) + 490, 16), s.sceneId);
    std::string mode;
    for (const char16_t* c = read.m->scene->observationMode; c != nullptr && *c; ++c) mode.push_back(char(*c));
    EXPECT_EQ(Text(led, RecordStart(led, 4) + 12, 4), mode);
    EXPECT_EQ(std::strtod(Text(led, RecordStart(led, 2) + 116, 8).c_str(), nullptr), Day(read.m->scene->sceneCenterUtc));
    EXPECT_EQ(U32(img, RecordStart(img, 2) + 16), uint32_t(s.firstCcd));
    ReleaseSensorMetaData(read.m);
}

// Fields that strict readers of real products parse: each is filled and
// well formed for its kind (I: digits, F: a whole real, A: not blank), and
// where the value is fixed it is the one expected.
struct Filled {
    const char* what;
    const char* file;   // "LED", "IMG", "TRL"
    uint32_t record;    // 1-based
    uint32_t offset;
    char kind;          // 'I', 'F', 'A'
    uint32_t width;
    const char* value;  // trimmed text expected, or "" for any
};

bool WellFormed(const std::string& t, char kind) {
    if (t.empty()) return false;
    if (kind == 'A') return true;
    char* end = nullptr;
    if (kind == 'I') {
        (void)std::strtoll(t.c_str(), &end, 10);
        return *end == '\0' && t.find('.') == std::string::npos;
    }
    (void)std::strtod(t.c_str(), &end);
    return *end == '\0';
}

TEST_P(FieldTable, FieldsRealReadersParseAreFilled) {
    const bool prism = GetParam() == Sensor::Prism;
    std::vector<Filled> rows = {
        {"leader file descriptor ID", "LED", 1, 48, 'A', 16, prism ? "AL PSMB1LEADBSQ" : "AL AV2B1LEADBSQ"},
        {"format document", "LED", 1, 16, 'A', 12, "CCB-CCT-0002"},
        {"scene ID locator record", "LED", 1, 216, 'I', 6, "2"},
        {"scene ID locator first byte", "LED", 1, 222, 'I', 6, "491"},
        {"effective bands locator kind", "LED", 1, 359, 'A', 1, "I"},
        {"header record number", "LED", 2, 12, 'I', 4, "1"},
        {"RSP time offset", "LED", 2, 148, 'I', 16, "0"},
        {"orbits per cycle", "LED", 2, 180, 'I', 16, "671"},
        {"1B2 centre latitude", "LED", 2, 212, 'F', 16, ""},
        {"1B2 centre pixel", "LED", 2, 260, 'F', 16, ""},
        {"acquisition date", "LED", 2, 400, 'A', 8, "15Jul06"},
        {"effective bands", "LED", 2, 1412, 'I', 16, prism ? "1" : "4"},
        {"map projection method", "LED", 2, 1556, 'A', 16, "NNNNN"},
        // The map projection fields a strict reader stops at when blank.
        {"nominal pixels per line", "LED", 3, 12, 'I', 16, prism ? "19584" : "7100"},
        {"nominal lines per scene", "LED", 3, 28, 'I', 16, "10"},
        {"image skew", "LED", 3, 76, 'F', 16, "0.000000"},
        {"nominal ground speed", "LED", 3, 684, 'F', 16, ""},
        {"satellite heading", "LED", 3, 700, 'F', 16, ""},
        {"map projection records", "LED", 2, 1588, 'I', 16, "1"},
        {"radiometric records", "LED", 2, 1604, 'I', 16, "1"},
        {"lower limit", "LED", 4, 16, 'I', 4, "0"},
        {"upper limit", "LED", 4, 20, 'I', 4, "255"},
        {"first temperature", "LED", 4, 78, 'F', 8, ""},
        {"absolute gain", "LED", 4, 2702, 'F', 8, ""},
        {"position error", "LED", 5, 290, 'F', 16, ""},
        {"velocity error radial", "LED", 5, 370, 'F', 16, ""},
        {"records per line unit", "IMG", 1, 272, 'I', 4, "1"},
        {"records per line", "IMG", 1, 276, 'I', 4, "1"},
        {"pixel bytes a record", "IMG", 1, 284, 'I', 8, prism ? "4928" : "7100"},
        {"line number locator", "IMG", 1, 300, 'A', 8, "13 4PB"},
        {"left unused bits", "IMG", 1, 432, 'I', 4, "0"},
        {"right unused bits", "IMG", 1, 436, 'I', 4, "0"},
        {"maximum pixel value", "IMG", 1, 440, 'I', 4, "255"},
        {"trailer records", "TRL", 2, 12, 'I', 4, "1"},
        {"trailer records per CCD", "TRL", 2, 16, 'I', 4, "1"},
    };
    if (prism) {
        rows.push_back({"CCD temperature", "LED", 4, 86, 'F', 8, ""});
    } else {
        rows.push_back({"band 4 offset", "LED", 4, 2758, 'F', 8, ""});
        rows.push_back({"exposure coefficient 4", "LED", 4, 39, 'I', 5, ""});
    }
    TempDir dir(prism ? "filled_prism" : "filled_avnir");
    Options o;
    o.sensor = GetParam();
    o.lines = 10;
    o.outDir = dir.path();
    o.start = *ParseInstant("2006-07-15T01:23:45.500");
    const Scene s = BuildScene(o);
    WriteDataset(s);
    const std::string base = dir.path() + "/";
    const Bytes led = ReadAll(base + s.names.leader), img = ReadAll(base + s.names.images.front());
    const Bytes trl = ReadAll(base + s.names.trailer);
    for (const Filled& f : rows) {
        SCOPED_TRACE(f.what);
        const std::string file = f.file;
        const Bytes& b = file == "LED" ? led : file == "IMG" ? img : trl;
        const std::string text = Text(b, RecordStart(b, f.record) + f.offset, f.width);
        EXPECT_TRUE(WellFormed(text, f.kind)) << "\"" << text << "\"";
        if (*f.value != '\0') {
            EXPECT_EQ(text, f.value);
        }
    }    // ALOS, some 692 km up on a sun-synchronous orbit, crosses the ground
    // at about 6.8 km/s; the synthetic scenes are daytime passes, descending
    // a little west of south.
    const size_t map = RecordStart(led, 3);
    const double speed = std::strtod(Text(led, map + 684, 16).c_str(), nullptr);
    const double heading = std::strtod(Text(led, map + 700, 16).c_str(), nullptr);
    EXPECT_GT(speed, 6.5);
    EXPECT_LT(speed, 7.0);
    EXPECT_GT(heading, 3.14159265358979 * 0.95);
    EXPECT_LT(heading, 3.14159265358979 * 1.25);
}

// Without --pixels the lines between are a hole, but the last record
// carries its prefix as the first does: a reader of real products takes
// the scene's end time from it.
TEST_P(FieldTable, TheLastImageRecordCarriesItsPrefix) {
    TempDir dir(GetParam() == Sensor::Prism ? "last_prism" : "last_avnir");
    Options o;
    o.sensor = GetParam();
    o.lines = 25;
    o.outDir = dir.path();
    o.start = *ParseInstant("2006-07-15T01:23:45.500");
    const Scene s = BuildScene(o);
    WriteDataset(s);
    const Bytes img = ReadAll(dir.path() + "/" + s.names.images.front());
    const size_t first = 720, length = U32(img, first + 8);
    const size_t last = first + 24 * length;
    ASSERT_EQ(img.size(), last + length);
    EXPECT_EQ(U32(img, last), 26u);                      // record sequence number
    EXPECT_EQ(U32(img, last + 12), 25u);                 // line number
    EXPECT_EQ(U32(img, last + 16), U32(img, first + 16));  // CCD or band
    auto micros = [&](size_t at) {
        return int64_t(U32(img, at + 20)) * 1000 + (int64_t(img.at(at + 24)) << 8 | img.at(at + 25));
    };
    // 24 line intervals after the first line, to the microsecond the
    // prefix holds.
    EXPECT_NEAR(double(micros(last) - micros(first)), 24 * s.lineInterval * 1e6, 1.0);
}

// AVNIR-2's four band blocks are each their own, as in real products, and
// each maps the ground as the first does, far below a pixel (10 m, about
// 1e-4 degree) apart.
TEST(AvnirBands, EachBandHasItsOwnPolynomialBlock) {
    TempDir dir("avnir_bands");
    Options o;
    o.sensor = Sensor::Avnir2;
    o.lines = 200;
    o.outDir = dir.path();
    o.start = *ParseInstant("2006-07-15T01:23:45.500");
    const Scene s = BuildScene(o);
    WriteDataset(s);
    const Bytes led = ReadAll(dir.path() + "/" + s.names.leader);
    const size_t blocks = RecordStart(led, 3) + 1964;
    auto term = [&](int block, int k) { return Decode(led, blocks + size_t(block) * 320 + size_t(k) * 8, "B8"); };
    auto ground = [&](int block, int f, double p, double l) {
        const double x = p + 1, y = l + 1;
        const double t[10] = {1, x, y, x * y, x * x, y * y, x * x * y, x * y * y, x * x * x, y * y * y};
        double v = 0;
        for (int k = 0; k < 10; ++k) v += term(block, f * 10 + k) * t[k];
        return v;
    };
    for (int band = 1; band < 4; ++band) {
        SCOPED_TRACE(band);
        bool same = true;
        for (int k = 0; k < 40; ++k) same = same && term(band, k) == term(0, k);
        EXPECT_FALSE(same);
        for (double p : {0.0, 3550.0, 7099.0}) {
            for (double l : {0.0, 199.0}) {
                EXPECT_NEAR(ground(band, 0, p, l), ground(0, 0, p, l), 1e-5);
                EXPECT_NEAR(ground(band, 1, p, l), ground(0, 1, p, l), 1e-5);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sensors, FieldTable, ::testing::Values(Sensor::Prism, Sensor::Avnir2),
                         [](const auto& p) { return std::string(p.param == Sensor::Prism ? "prism" : "avnir2"); });

}  // namespace
