#include "ceos/ceos_test_writer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace ceostest {

using namespace ceos;

void PutAscii(Bytes* b, uint32_t offset, uint32_t width, const std::string& text) {
    for (uint32_t i = 0; i < width; ++i) (*b)[offset + i] = i < text.size() ? uint8_t(text[i]) : ' ';
}

void PutInt(Bytes* b, Field f, int64_t value) {
    std::string s = std::to_string(value);
    if (s.size() < f.width) s.insert(0, f.width - s.size(), ' ');
    PutAscii(b, f.offset, f.width, s);
}

void PutReal(Bytes* b, Field f, double value, const char* format) {
    char text[64];
    std::snprintf(text, sizeof text, format, int(f.width), value);
    PutAscii(b, f.offset, f.width, text);
}

void PutB2(Bytes* b, uint32_t offset, uint16_t value) {
    (*b)[offset] = uint8_t(value >> 8);
    (*b)[offset + 1] = uint8_t(value);
}

void PutB4(Bytes* b, uint32_t offset, int32_t value) {
    uint32_t u;
    std::memcpy(&u, &value, 4);
    for (int i = 0; i < 4; ++i) (*b)[offset + i] = uint8_t(u >> (24 - 8 * i));
}

void PutB8(Bytes* b, uint32_t offset, double value) {
    uint64_t u;
    std::memcpy(&u, &value, 8);
    for (int i = 0; i < 8; ++i) (*b)[offset + i] = uint8_t(u >> (56 - 8 * i));
}

Bytes NewRecord(uint32_t length, RecordCode code, uint32_t sequence) {
    Bytes b(length, ' ');
    PutB4(&b, header::kSequence.offset, int32_t(sequence));
    b[header::kSubtype1.offset] = code.subtype1;
    b[header::kType.offset] = code.type;
    b[header::kSubtype2.offset] = code.subtype2;
    b[header::kSubtype3.offset] = code.subtype3;
    PutB4(&b, header::kRecordLength.offset, int32_t(length));
    return b;
}

// An Earth-fixed circular orbit of 7071 km radius at 7.5 km/s, in whole
// metres (and metres a second) plus 1/8, so that every value is exact in
// the 16 digits of an E22 field; point k and value i distinct.
double PointValue(int32_t k, int32_t i) {
    const double angle = 0.0636 * k;
    const double radius = 7071000.0, speed = 7500.0;
    const double along[6] = {radius * std::cos(angle), radius * std::sin(angle), 1000.0 * k,
                             -speed * std::sin(angle), speed * std::cos(angle), 1.0 * k};
    return std::round(along[i]) + i + 0.125;
}

// A rotation about z by a few milliradians per point, and its inverse.
double MatrixValue(int32_t k, int32_t which, int32_t i) {
    const double angle = 0.001 + 0.004 * k;
    const double c = std::cos(angle), s = which ? -std::sin(angle) : std::sin(angle);
    const double m[9] = {c, -s, 0.0, s, c, 0.0, 0.0, 0.0, 1.0};
    return m[i];
}
double PolynomialValue(int32_t block, int32_t term) { return block * 100.0 + term + 0.5; }

namespace {

void Append(Bytes* file, const Bytes& record) { file->insert(file->end(), record.begin(), record.end()); }

Bytes Volume(const DatasetSpec& s) {
    Bytes file;
    Bytes d = NewRecord(vol::kRecordLength, vol::kDescriptorCode, 1);
    const int32_t pointers = int32_t(s.ccds.size()) + 3;
    PutInt(&d, vol::kFilePointerCount, pointers);
    Append(&file, d);
    std::vector<std::pair<std::string, int32_t>> classes = {{vol::kClassLeader, 0}};
    for (int32_t ccd : s.ccds) classes.push_back({vol::kClassImage, ccd});
    classes.push_back({vol::kClassTrailer, 0});
    classes.push_back({vol::kClassSupplement, 0});
    uint32_t seq = 2;
    for (const auto& c : classes) {
        Bytes p = NewRecord(vol::kRecordLength, vol::kFilePointerCode, seq);
        PutInt(&p, vol::kFpNumber, seq - 1);
        PutAscii(&p, vol::kFpFileId.offset, vol::kFpFileId.width,
                 "FILE-ID-000000" + std::string(c.second ? "0" : "-") + std::to_string(c.second));
        PutAscii(&p, vol::kFpClassCode.offset, 4, c.first);
        Append(&file, p);
        ++seq;
    }
    Append(&file, NewRecord(vol::kRecordLength, vol::kTextCode, seq));
    return file;
}

Bytes SceneHeader(const DatasetSpec& s) {
    Bytes r = NewRecord(led::kRecordLength, led::kSceneHeaderCode, 2);
    PutReal(&r, led::kCenterLat, s.centerLat, "%*.7f");
    PutReal(&r, led::kCenterLon, s.centerLon, "%*.7f");
    PutAscii(&r, led::kCenterTime.offset, led::kCenterTime.width, s.centerTime);
    PutAscii(&r, led::kSunAngles.offset, led::kSunAngles.width, s.sunAngles);
    PutAscii(&r, led::kSceneId.offset, led::kSceneId.width, s.sceneId);
    PutInt(&r, led::kPixelsPerLine, s.columns);
    PutInt(&r, led::kLineCount, s.rows);
    for (uint32_t i = 0; i < 8; ++i) {
        PutReal(&r, {led::kCornerStart + i * led::kCornerWidth, led::kCornerWidth}, s.cornerLatLon[i], "%*.7f");
    }
    return r;
}

Bytes MapProjection(const DatasetSpec& s) {
    Bytes r = NewRecord(led::kRecordLength, led::kMapProjectionCode, 3);
    PutReal(&r, led::kScanRate, s.scanRate, "%*.6f");
    for (int32_t b = 0; b < 8; ++b) {
        for (int32_t t = 0; t < 40; ++t) {
            PutB8(&r, led::kPolynomialStart + uint32_t(b) * led::kPolynomialBlockBytes + uint32_t(t) * 8,
                  PolynomialValue(b, t));
        }
    }
    return r;
}

Bytes PlatformPosition(const DatasetSpec& s) {
    Bytes r = NewRecord(led::kRecordLength, led::kPlatformPositionCode, 5);
    PutInt(&r, led::kPointCount, s.ephCount);
    PutInt(&r, led::kFirstYear, s.ephYear);
    PutInt(&r, led::kFirstMonth, s.ephMonth);
    PutInt(&r, led::kFirstDay, s.ephDay);
    PutInt(&r, led::kFirstDayOfYear, 60);
    PutReal(&r, led::kFirstSeconds, s.ephSeconds, "%*.15E");
    PutReal(&r, led::kInterval, s.ephInterval, "%*.15E");
    const int32_t n = s.ephCount > 0 && s.ephCount <= 28 ? s.ephCount : 0;
    for (int32_t k = 0; k < n; ++k) {
        for (int32_t i = 0; i < 6; ++i) {
            const uint32_t at = led::kPointStart + uint32_t(k) * led::kPointBytes + uint32_t(i) * led::kPointValueWidth;
            PutReal(&r, {at, led::kPointValueWidth}, PointValue(k, i), "%*.15E");
        }
    }
    return r;
}

Bytes Leader(const DatasetSpec& s) {
    Bytes file;
    Bytes d = NewRecord(led::kRecordLength, led::kDescriptorCode, 1);
    PutInt(&d, led::kSceneHeaderCount, 1);
    PutInt(&d, led::kSceneHeaderLength, led::kRecordLength);
    PutInt(&d, led::kAncillaryCount, 3);
    PutInt(&d, led::kAncillaryLength, led::kRecordLength);
    Append(&file, d);
    Append(&file, SceneHeader(s));
    Append(&file, MapProjection(s));
    Bytes radiometric = NewRecord(led::kRecordLength, led::kRadiometricCode, 4);
    PutAscii(&radiometric, led::kOperationMode.offset, led::kOperationMode.width, s.mode);
    Append(&file, radiometric);
    Append(&file, PlatformPosition(s));
    return file;
}

Bytes Image(const DatasetSpec& s, int32_t ccd) {
    const uint32_t pixels = 8;
    const uint32_t length = img::kPrefixLength + pixels;
    Bytes file = NewRecord(img::kDescriptorLength, img::kDescriptorCode, 1);
    PutInt(&file, img::kImageRecordCount, 1);
    PutInt(&file, img::kImageRecordLength, length);
    PutInt(&file, img::kBitsPerPixel, s.bitsPerPixel);
    PutInt(&file, img::kLines, 1);
    PutInt(&file, img::kPixelsPerLine, pixels);
    PutInt(&file, img::kPrefixBytes, img::kPrefixLength);
    PutInt(&file, img::kSuffixBytes, 0);
    Bytes line = NewRecord(length, img::kImageRecordCode, 2);
    PutB4(&line, img::kLineNumber.offset, 1);
    PutB4(&line, img::kCcdNumber.offset, ccd);
    PutB4(&line, img::kScanStartMs.offset, s.scanStartMs);
    PutB2(&line, img::kScanStartUs.offset, s.scanStartUs);
    Append(&file, line);
    return file;
}

Bytes Attitude(const DatasetSpec& s) {
    const uint32_t n = uint32_t(s.attitude.size());
    Bytes r = NewRecord(sup::kAttNodeStart + n * sup::kAttNodeBytes, sup::kAttitudeCode, 2);
    PutB4(&r, sup::kAttYear.offset, s.attYear);
    PutB4(&r, sup::kAttMonth.offset, s.attMonth);
    PutB4(&r, sup::kAttDay.offset, s.attDay);
    PutB4(&r, sup::kAttReserved.offset, 0);
    PutB8(&r, sup::kAttSeconds.offset, s.attSeconds);
    PutB8(&r, sup::kAttInterval.offset, s.attInterval);
    PutB4(&r, sup::kAttCount.offset, int32_t(n));
    for (uint32_t k = 0; k < n; ++k) {
        const AttitudeNodeSpec& a = s.attitude[k];
        const uint32_t at = sup::kAttNodeStart + k * sup::kAttNodeBytes;
        PutB4(&r, at + sup::kNodeYear.offset, a.year);
        PutB4(&r, at + sup::kNodeMonth.offset, a.month);
        PutB4(&r, at + sup::kNodeDay.offset, a.day);
        PutB4(&r, at + sup::kNodeReserved.offset, 0);
        PutB8(&r, at + sup::kNodeSeconds.offset, a.seconds);
        for (uint32_t i = 0; i < 4; ++i) PutB8(&r, at + sup::kNodeQ1.offset + 8 * i, a.q[i]);
        for (uint32_t i = 0; i < 3; ++i) PutB8(&r, at + sup::kNodeX.offset + 8 * i, a.xyz[i]);
    }
    return r;
}

Bytes Conversion(const DatasetSpec& s) {
    const uint32_t n = uint32_t(s.ephCount > 0 && s.ephCount <= 28 ? s.ephCount : 0);
    Bytes r = NewRecord(sup::kConvEntryStart + n * sup::kConvEntryBytes, sup::kConversionCode, 3);
    PutB4(&r, sup::kConvCount.offset, int32_t(n));
    PutB4(&r, sup::kConvReserved.offset, 0);
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t at = sup::kConvEntryStart + k * sup::kConvEntryBytes;
        PutB4(&r, at + sup::kEntryPointIndex.offset, int32_t(k));
        PutB4(&r, at + sup::kEntryReserved.offset, 0);
        for (uint32_t i = 0; i < 9; ++i) {
            PutB8(&r, at + sup::kEntryFirstMatrix + 8 * i, MatrixValue(int32_t(k), 0, int32_t(i)));
            PutB8(&r, at + sup::kEntrySecondMatrix + 8 * i, MatrixValue(int32_t(k), 1, int32_t(i)));
        }
    }
    return r;
}

Bytes Sensor(const DatasetSpec& s) {
    Bytes r = NewRecord(sup::kSensorLength, sup::kSensorCode, 4);
    for (uint32_t i = 0; i < 9; ++i) PutB8(&r, sup::kSensorMatrix + 8 * i, s.sensorMatrix[i]);
    PutB8(&r, sup::kFocalLength.offset, s.focalLength);
    PutB8(&r, sup::kDetectorPitch.offset, s.pitch);
    PutB8(&r, sup::kColumnOffset.offset, s.columnOffset);
    PutB8(&r, sup::kRowOffset.offset, s.rowOffset);
    return r;
}

Bytes Supplement(const DatasetSpec& s) {
    Bytes file = NewRecord(sup::kDescriptorLength, sup::kDescriptorCode, 1);
    PutAscii(&file, sup::kClass.offset, 4, sup::kClassCode);
    PutInt(&file, sup::kRecordCount, 3);
    Append(&file, Attitude(s));
    Append(&file, Conversion(s));
    Append(&file, Sensor(s));
    return file;
}

}  // namespace

DatasetSpec DefaultSpec() {
    DatasetSpec s;
    // 150 nodes every 0.1 s from 23:59:50 on 29 February 2008: they cross
    // midnight into 1 March.
    for (int32_t k = 0; k < 150; ++k) {
        AttitudeNodeSpec a{2008, 2, 29, s.attSeconds + 0.1 * k, {}, {}};
        if (a.seconds >= 86400.0) a = {2008, 3, 1, a.seconds - 86400.0, {}, {}};
        a.q[0] = 0.001 * k + 0.1, a.q[1] = -0.2 + 1e-7 * k, a.q[2] = 0.3, a.q[3] = 0.9 - 1e-9 * k;
        a.xyz[0] = k * 0.5, a.xyz[1] = -k * 0.25, a.xyz[2] = 1.0 / (k + 3);
        s.attitude.push_back(a);
    }
    return s;
}

namespace {

// A calendar date moved by whole days (the tests stay within a month or
// two of 2008).
void MoveDate(int32_t* y, int32_t* mo, int32_t* d, int32_t days) {
    static const int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    auto length = [](int32_t year, int32_t month) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return month == 2 && leap ? 29 : kDays[month - 1];
    };
    for (; days > 0; --days) {
        if (++*d > length(*y, *mo)) *d = 1, *mo = *mo % 12 + 1, *y += *mo == 1;
    }
    for (; days < 0; ++days) {
        if (--*d < 1) *mo = *mo == 1 ? 12 : *mo - 1, *y -= *mo == 12, *d = length(*y, *mo);
    }
}

}  // namespace

void TracksAround(DatasetSpec* s, int32_t year, int32_t month, int32_t day, double secondsOfDay) {
    auto dated = [&](double seconds, int32_t* y, int32_t* mo, int32_t* d) {
        *y = year, *mo = month, *d = day;
        const int32_t days = int32_t(std::floor(seconds / 86400.0));
        MoveDate(y, mo, d, days);
        return seconds - 86400.0 * days;
    };
    s->ephSeconds = dated(secondsOfDay - 120.0, &s->ephYear, &s->ephMonth, &s->ephDay);
    s->attSeconds = dated(secondsOfDay - 5.0, &s->attYear, &s->attMonth, &s->attDay);
    for (size_t k = 0; k < s->attitude.size(); ++k) {
        AttitudeNodeSpec& a = s->attitude[k];
        a.seconds = dated(secondsOfDay - 5.0 + 0.1 * double(k), &a.year, &a.month, &a.day);
    }
    char centre[32];
    std::snprintf(centre, sizeof centre, "%04d%02d%02d %s", year, month, day,
                  secondsOfDay < 43200.0 ? "06:00:00.000000" : "18:00:00.000000");
    s->centerTime = centre;
}

uint32_t SupConversionOffset(const DatasetSpec& s) {
    return kSupAttitudeOffset + sup::kAttNodeStart + uint32_t(s.attitude.size()) * sup::kAttNodeBytes;
}

uint32_t SupSensorOffset(const DatasetSpec& s) {
    const uint32_t n = uint32_t(s.ephCount > 0 && s.ephCount <= 28 ? s.ephCount : 0);
    return SupConversionOffset(s) + sup::kConvEntryStart + n * sup::kConvEntryBytes;
}

Dataset Build(const DatasetSpec& s) {
    Dataset d;
    d["VOL"] = Volume(s);
    d["LED"] = Leader(s);
    d["TRL"] = NewRecord(trl::kDescriptorLength, trl::kDescriptorCode, 1);
    d["SUP"] = Supplement(s);
    for (int32_t ccd : s.ccds) d["IMG" + std::to_string(ccd)] = Image(s, ccd);
    return d;
}

std::string FileName(const DatasetSpec& spec, const std::string& kind, bool lower) {
    std::string name = kind.size() > 3 ? "IMG-0" + kind.substr(3) + "-" + spec.scene : kind + "-" + spec.scene;
    if (lower) {
        for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

std::string WriteDataset(const std::string& directory, const DatasetSpec& spec, const Dataset& files,
                         bool lower) {
    for (const auto& f : files) {
        std::ofstream out(directory + "/" + FileName(spec, f.first, lower), std::ios::binary);
        out.write(reinterpret_cast<const char*>(f.second.data()), std::streamsize(f.second.size()));
    }
    return directory + "/" + FileName(spec, "VOL", lower);
}

namespace {

// Removes the directories this process made, once all tests have run.
class TempCleanup : public ::testing::Environment {
public:
    void TearDown() override {
        std::error_code ignored;
        for (const std::string& dir : made) std::filesystem::remove_all(dir, ignored);
    }
    std::vector<std::string> made;
};

TempCleanup* Cleanup() {
    static TempCleanup* cleanup = static_cast<TempCleanup*>(
        ::testing::AddGlobalTestEnvironment(new TempCleanup()));  // gtest owns it
    return cleanup;
}

}  // namespace

std::string FreshDirectory(const std::string& name) {
    // The process id keeps parallel runs of the suite (two build trees) apart.
    const std::string dir = ::testing::TempDir() + "orvu_ceos_" + std::to_string(getpid()) + "_" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Cleanup()->made.push_back(dir);
    return dir;
}

}  // namespace ceostest
