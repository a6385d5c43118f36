// A small writer of CEOS byte records for the reader's tests: a minimal
// valid dataset built from ceos_layout.h, kept in memory so that a test can
// damage any byte before the files are written.
#ifndef ORVU_TESTS_CEOS_TEST_WRITER_H
#define ORVU_TESTS_CEOS_TEST_WRITER_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ceos/ceos_layout.h"

namespace ceostest {

using Bytes = std::vector<uint8_t>;

// Field writers on a record buffer.
void PutAscii(Bytes* b, uint32_t offset, uint32_t width, const std::string& text);
void PutInt(Bytes* b, ceos::Field f, int64_t value);            // right-justified
void PutReal(Bytes* b, ceos::Field f, double value, const char* format);
void PutB2(Bytes* b, uint32_t offset, uint16_t value);
void PutB4(Bytes* b, uint32_t offset, int32_t value);
void PutB8(Bytes* b, uint32_t offset, double value);
Bytes NewRecord(uint32_t length, ceos::RecordCode code, uint32_t sequence);

struct AttitudeNodeSpec {
    int32_t year, month, day;
    double seconds;
    double q[4];
    double xyz[3];
};

// What the minimal dataset holds; tests change members before Build.
struct DatasetSpec {
    std::string scene = "ALPSMN012345670-O1B1___N";
    std::string sceneId = "ALPSMN012345670";
    std::string centerTime = "20080301 00:00:05.250000";
    double centerLat = 35.5, centerLon = 139.25;
    int32_t columns = 4992, rows = 16000;
    std::string sunAngles = "SUN EL045 A123";
    double cornerLatLon[8] = {36.0, 139.0, 36.1, 139.5, 35.0, 139.1, 35.1, 139.6};  // UL UR LL LR
    double scanRate = 2700.0;
    std::string mode = "OBS";
    int32_t ephYear = 2008, ephMonth = 2, ephDay = 29;
    double ephSeconds = 86280.0, ephInterval = 60.0;
    int32_t ephCount = 5;
    std::vector<int32_t> ccds = {3, 4};
    int32_t scanStartMs = 86395000;
    uint16_t scanStartUs = 250;
    int32_t bitsPerPixel = 8;
    std::vector<AttitudeNodeSpec> attitude;  // filled by DefaultAttitude
    int32_t attYear = 2008, attMonth = 2, attDay = 29;
    double attSeconds = 86390.0, attInterval = 0.1;
    double sensorMatrix[9] = {1, 0, 0, 0, 0.9998476951563913, -0.01745240643728351, 0,
                              0.01745240643728351, 0.9998476951563913};
    double focalLength = 1.939, pitch = 7.0e-6, columnOffset = 2496.5, rowOffset = -0.25;
};

DatasetSpec DefaultSpec();
// The orbit and attitude moved so that they surround a sweep starting at
// secondsOfDay on the given date (ephemeris from 2 minutes before, 150
// attitude nodes from 5 s before, dated node by node across midnight),
// the scene centre on the sweep's date: a DatasetSpec whose scan start a test
// moves stays one dataset.
void TracksAround(DatasetSpec* spec, int32_t year, int32_t month, int32_t day, double secondsOfDay);
// Ephemeris values and matrices the writer puts at point k, value i.
double PointValue(int32_t k, int32_t i);
double MatrixValue(int32_t k, int32_t which, int32_t i);
double PolynomialValue(int32_t block, int32_t term);

// Files by kind: "VOL", "LED", "TRL", "SUP", "IMG3", "IMG4", ...
using Dataset = std::map<std::string, Bytes>;
Dataset Build(const DatasetSpec& spec);

// Where the SUP records start in a built dataset.
constexpr uint32_t kSupAttitudeOffset = ceos::sup::kDescriptorLength;
uint32_t SupConversionOffset(const DatasetSpec& spec);
uint32_t SupSensorOffset(const DatasetSpec& spec);
constexpr uint32_t LedRecordOffset(uint32_t number) { return (number - 1) * ceos::led::kRecordLength; }

// File name of a kind for the described dataset's scene; lower-case when asked.
std::string FileName(const DatasetSpec& spec, const std::string& kind, bool lower);
// Writes the files into directory; returns the volume path.
std::string WriteDataset(const std::string& directory, const DatasetSpec& spec,
                         const Dataset& files, bool lower = false);
// A fresh empty directory under the test temp directory.
std::string FreshDirectory(const std::string& name);

}  // namespace ceostest

#endif
