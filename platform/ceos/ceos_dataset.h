// What the reader has taken from a dataset, in its own plain form, before
// it is copied into the host-heap records. A part whose `ok` is false was
// missing or malformed and is not copied.
#ifndef ORVU_PLATFORM_CEOS_DATASET_H
#define ORVU_PLATFORM_CEOS_DATASET_H

#include <cstdint>
#include <string>
#include <vector>

#include "ceos/ceos_layout.h"
#include "orvu/records.h"

namespace ceos {

struct VolumeData {
    bool ok = false;
    int32_t imageFileCount = 0;
    int32_t minCcd = -1;            // from the IMGY pointers' file IDs
    // The CCD or band digit of each IMGY pointer, in pointer order; -1 where
    // the file ID ends in something else. Names the image files without a
    // directory scan.
    std::vector<int32_t> imageDigits;
};

// A record read at all is `ok`; each member then has its own flag, so a
// malformed field leaves only its own member unset.
struct SceneHeaderData {
    bool ok = false;
    std::string sceneId;
    bool centerTimeSet = false;
    bool centerTimeBlank = true;    // false when text was there, parsed or not
    UtcDateTime centerUtc{};
    double centerSecondsOfDay = 0.0;
    bool centerLatSet = false, centerLonSet = false;
    double centerLat = 0.0, centerLon = 0.0;
    bool columnsSet = false, rowsSet = false;
    int32_t numColumns = 0, numRows = 0;
    bool sunElevationSet = false, sunAzimuthSet = false;
    int32_t sunElevation = 0, sunAzimuth = 0;
    bool cornersSet = false;        // all four or none
    CornerPoint corners[4]{};       // UL, UR, LR, LL
};

struct MapProjectionData {
    bool ok = false;
    bool scanRateSet = false;
    double scanLineInterval = 0.0;
    bool blockSet[led::kPolynomialBlocksMax]{};
    double polynomials[led::kPolynomialBlocksMax][led::kPolynomialDoubles]{};
};

struct RadiometricData {
    bool ok = false;
    std::string operationMode;
};

struct EphemerisPoint {
    UtcDateTime time{};
    double x, y, z, vx, vy, vz;
};

struct EphemerisData {
    bool ok = false;
    UtcDateTime startUtc{};
    double interval = 0.0;
    std::vector<EphemerisPoint> points;
};

struct ImageData {
    bool ok = false;
    int32_t ccd = 0;
    int32_t bitsPerPixel = 0;
    int64_t lines = 0, pixels = 0;
    int32_t prefixBytes = 0, suffixBytes = 0;
    double scanStartSecondsOfDay = 0.0;  // ms of day + µs
    // Where the pixels lie: the descriptor's length and the first image
    // record's, as their headers give them.
    uint32_t descriptorLength = 0, recordLength = 0;
};

struct AttitudeNodeData {
    UtcDateTime time{};
    double q1, q2, q3, q4, x, y, z;
};

struct AttitudeData {
    bool ok = false;
    uint32_t recordNumber = 0;      // where it came from, for provenance
    UtcDateTime startUtc{};
    double interval = 0.0;
    std::vector<AttitudeNodeData> nodes;
};

struct MatrixPair {
    int32_t pointIndex = 0;
    double first[9];
    double second[9];
};

struct ConversionData {
    bool ok = false;
    uint32_t recordNumber = 0;      // where it came from, for reasons
    std::vector<MatrixPair> pairs;
};

struct SensorData {
    bool ok = false;
    uint32_t recordNumber = 0;      // where it came from, for provenance
    double matrix[9]{};
    double focalLength = 0.0, pixelSize = 0.0;
    double columnOffset = 0.0, rowOffset = 0.0;
};

// Where each supplementary part came from: the file's record, or derived.
enum class SupLayout { Ours, Missing, Foreign };

struct PartSource {
    bool derived = false;
    std::u16string text;            // "<file> record <n>" or "derived: <method>"
};

struct SupProvenance {
    SupLayout layout = SupLayout::Ours;
    PartSource conversion, attitude, sensor;
    double fitResidualPixels = 0.0; // worst residual of the derived attitude
};

struct LeaderData {
    SceneHeaderData scene;
    MapProjectionData map;
    RadiometricData radiometric;
    EphemerisData ephemeris;
};

struct SupData {
    AttitudeData attitude;
    ConversionData conversion;
    SensorData sensor;
};

}  // namespace ceos

#endif
