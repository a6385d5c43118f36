// The one definition of the CEOS file set's byte layout: record type codes,
// record lengths, field offsets and widths of every file the reader reads
// and orvu-synth writes. Offsets are 0-based from the first byte of a record.
// Kinds: A ASCII text, I ASCII integer (right-justified, blank-padded),
// F/E ASCII real, B big-endian binary (B4 int32, B2 uint16, B8 IEEE double).
// docs/file-formats.md describes the same layout in prose.
#ifndef ORVU_PLATFORM_CEOS_LAYOUT_H
#define ORVU_PLATFORM_CEOS_LAYOUT_H

#include <cstdint>

namespace ceos {

// A field of a record: where it starts and how many bytes it takes.
struct Field {
    uint32_t offset;
    uint32_t width;
    constexpr uint32_t End() const { return offset + width; }
};

// The four code bytes at offsets 4..7 of every record. The reader checks
// `type` only; a writer writes all four.
struct RecordCode {
    uint8_t subtype1;
    uint8_t type;
    uint8_t subtype2;
    uint8_t subtype3;
};

// ---------------------------------------------------------------- header
namespace header {
constexpr uint32_t kLength = 12;
constexpr Field kSequence{0, 4};   // B4, 1, 2, ...
constexpr Field kSubtype1{4, 1};
constexpr Field kType{5, 1};
constexpr Field kSubtype2{6, 1};
constexpr Field kSubtype3{7, 1};
constexpr Field kRecordLength{8, 4};  // B4, header included
}  // namespace header

// Common first 180 bytes of every file descriptor (and of the volume
// descriptor's first fields, which differ after offset 16).
namespace descriptor {
constexpr uint32_t kCommonLength = 180;
constexpr Field kAsciiFlag{12, 2};        // "A "
constexpr Field kDocumentNumber{16, 12};
constexpr Field kRevision1{28, 2};
constexpr Field kRevision2{30, 2};
constexpr Field kSoftwareRelease{32, 12};
constexpr Field kFileNumber{44, 4};       // I4
constexpr Field kFileName{48, 16};
constexpr Field kFseq{64, 4};             // "FSEQ"
constexpr Field kFseqStart{68, 8};        // I8
constexpr Field kFseqWidth{76, 4};        // I4
constexpr Field kFtyp{80, 4};             // "FTYP"
constexpr Field kFtypStart{84, 8};
constexpr Field kFtypWidth{92, 4};
constexpr Field kFlgt{96, 4};             // "FLGT"
constexpr Field kFlgtStart{100, 8};
constexpr Field kFlgtWidth{108, 4};
constexpr Field kFlags{112, 4};           // 4 x A1
// 116..179 blank
constexpr uint8_t kDescriptorType = 192;
}  // namespace descriptor

// ------------------------------------------------------------ volume file
namespace vol {
constexpr uint32_t kRecordLength = 360;
constexpr RecordCode kDescriptorCode{192, 192, 18, 18};
constexpr RecordCode kFilePointerCode{219, 192, 18, 18};
constexpr RecordCode kTextCode{18, 63, 18, 18};

// Volume descriptor.
constexpr Field kAsciiFlag{12, 2};
constexpr Field kSpecNumber{16, 12};
constexpr Field kSpecRevision1{28, 2};
constexpr Field kSpecRevision2{30, 2};
constexpr Field kSoftwareVersion{32, 12};
constexpr Field kPhysicalVolumeId{44, 16};
constexpr Field kLogicalVolumeId{60, 16};
constexpr Field kVolumeSetId{76, 16};
constexpr Field kVolumeCount{92, 2};       // I2 total volumes
constexpr Field kVolumeNumber{98, 2};      // I2
constexpr Field kFirstFileNumber{100, 4};  // I4
constexpr Field kLogicalVolumeNumber{104, 4};
constexpr Field kPreparationDate{112, 8};
constexpr Field kPreparationTime{120, 8};
constexpr Field kCountry{128, 12};
constexpr Field kAgency{140, 8};
constexpr Field kFacility{148, 12};
constexpr Field kFilePointerCount{160, 4};  // I4
constexpr Field kRecordCount{164, 4};       // I4

// File pointer record.
constexpr Field kFpAsciiFlag{12, 2};
constexpr Field kFpNumber{16, 4};            // I4
constexpr Field kFpFileId{20, 16};           // last char (35): CCD/band digit
constexpr uint32_t kFpCcdDigit = 35;
constexpr Field kFpClassText{36, 28};
constexpr Field kFpClassCode{64, 4};         // "LEAD", "IMGY", "TRAI", "SPPL"
constexpr Field kFpDataTypeText{68, 28};
constexpr Field kFpDataTypeCode{96, 4};      // "BINO", "MBAA"
constexpr Field kFpRecordCount{100, 8};      // I8
constexpr Field kFpFirstRecordLength{108, 8};
constexpr Field kFpMaxRecordLength{116, 8};
constexpr Field kFpLengthType{124, 12};      // "FIXED LENGTH"
constexpr Field kFpLengthTypeCode{136, 4};   // "FIXD"
constexpr Field kFpFirstVolume{140, 2};
constexpr Field kFpLastVolume{142, 2};
constexpr Field kFpFirstRecordNumber{144, 8};
constexpr Field kFpLastRecordNumber{152, 8};
constexpr const char* kClassLeader = "LEAD";
constexpr const char* kClassImage = "IMGY";
constexpr const char* kClassTrailer = "TRAI";
constexpr const char* kClassSupplement = "SPPL";

// Text record.
constexpr Field kTextAsciiFlag{12, 2};
constexpr Field kTextContinuation{14, 2};
constexpr Field kTextProduct{16, 40};        // "PRODUCT:" + product ID
constexpr Field kTextProcessing{56, 60};
constexpr Field kTextScene{116, 40};         // "ORBIT:" + scene ID
constexpr Field kTextFormat{156, 4};         // "BSQ "
}  // namespace vol

// ------------------------------------------------------------ leader file
namespace led {
constexpr uint32_t kRecordLength = 4680;
constexpr RecordCode kDescriptorCode{11, 192, 18, 18};
constexpr RecordCode kSceneHeaderCode{18, 18, 18, 20};
constexpr RecordCode kMapProjectionCode{18, 36, 18, 20};
constexpr RecordCode kRadiometricCode{18, 50, 18, 20};
constexpr RecordCode kPlatformPositionCode{18, 30, 18, 20};
// Record numbers (1-based sequence) of the fixed record order.
constexpr uint32_t kSceneHeaderRecord = 2;
constexpr uint32_t kMapProjectionRecord = 3;
constexpr uint32_t kRadiometricRecord = 4;
constexpr uint32_t kPlatformPositionRecord = 5;

// Leader file descriptor, after the common 180 bytes.
constexpr Field kSceneHeaderCount{180, 6};   // I6
constexpr Field kSceneHeaderLength{186, 6};
constexpr Field kAncillaryCount{192, 6};
constexpr Field kAncillaryLength{198, 6};
// Nine locator groups of 16 bytes from 216 (scene ID, RSP ID, mission ID,
// sensor ID, scene centre time, scene centre lat/lon, processing level,
// image format, effective bands): I6 record number, I6 first byte
// (1-based), I3 byte count, A1 data kind.
constexpr uint32_t kLocatorStart = 216;
constexpr uint32_t kLocatorBytes = 16;
constexpr uint32_t kLocatorCount = 9;
constexpr Field kLocatorRecord{0, 6};        // within a group
constexpr Field kLocatorFirstByte{6, 6};
constexpr Field kLocatorByteCount{12, 3};
constexpr Field kLocatorKind{15, 1};

// Scene header.
constexpr Field kHeaderRecordNumber{12, 4};  // I4
constexpr Field kProductId{20, 16};
constexpr Field kUncorrectedSceneId{36, 16};
constexpr Field kCenterLat{52, 16};          // F16
constexpr Field kCenterLon{68, 16};
constexpr Field kCenterLine{84, 16};
constexpr Field kCenterPixel{100, 16};
constexpr Field kCenterTime{116, 32};        // "YYYYMMDD hh:mm:ss.ffffff" or
                                             // "YYYYMMDDhhmmssfff..."
constexpr Field kRspTimeOffset{148, 16};     // I16
constexpr Field kPathFrame{164, 16};
constexpr Field kOrbitsPerCycle{180, 16};    // I16
constexpr Field kL1b2SceneId{196, 16};
constexpr Field kL1b2CenterLat{212, 16};     // F16, four of them to 275
constexpr Field kL1b2CenterLon{228, 16};
constexpr Field kL1b2CenterLine{244, 16};
constexpr Field kL1b2CenterPixel{260, 16};
constexpr Field kMissionId{308, 16};         // "ALOS"
constexpr Field kSensorId{324, 16};
constexpr Field kOrbitNumber{340, 16};       // I16
constexpr Field kOrbitDirection{356, 16};
constexpr Field kCompressionMode{388, 1};    // PRISM
constexpr Field kAcquisitionDate{400, 8};    // "ddMmmyy "
constexpr Field kSensorBand{442, 10};
constexpr Field kSunAngles{452, 14};         // "SUN ELggg Ahhh"
constexpr Field kSunElevationDigits{458, 3}; // "ggg": characters 7..9 (1-based)
constexpr Field kSunAzimuthDigits{463, 3};   // "hhh": characters 12..14
constexpr Field kProcessingCode{466, 12};
constexpr Field kAgencyProject{478, 12};
constexpr Field kSceneId{490, 16};
constexpr Field kEffectiveBands{1412, 16};   // I16
constexpr Field kPixelsPerLine{1428, 16};    // I16
constexpr Field kLineCount{1444, 16};        // I16
constexpr Field kRadiometricBits{1492, 16};  // I16
constexpr Field kResamplingMethod{1540, 16};
constexpr Field kProjectionMethod{1556, 16};  // "NNNNN": not projected
constexpr Field kCorrectionLevel{1572, 16};
constexpr Field kMapAncillaryCount{1588, 16};  // I16
constexpr Field kRadiometricAncillaryCount{1604, 16};  // I16
constexpr uint32_t kEffectiveBandFlags = 1652;  // 64 x I1
constexpr Field kImageFormat{1716, 16};
constexpr uint32_t kCornerStart = 1732;      // 8 x F16: UL lat, lon; UR; LL; LR
constexpr uint32_t kCornerWidth = 16;
constexpr uint32_t kCornerCount = 4;

// Ancillary 1, map projection.
constexpr Field kNominalPixels{12, 16};      // I16 pixels per line (1A, 1B1)
constexpr Field kNominalLines{28, 16};       // I16 lines per scene (1A, 1B1)
constexpr Field kImageSkew{76, 16};          // F16 milliradian, at the scene centre
constexpr Field kPixelSpacing{44, 16};
constexpr Field kLineSpacing{60, 16};
constexpr Field kInclination{636, 16};
constexpr Field kAltitude{668, 16};
constexpr Field kGroundSpeed{684, 16};       // F16 nominal ground speed, km/s
constexpr Field kHeading{700, 16};           // F16 satellite heading, radian
constexpr Field kScanRate{748, 16};          // lines per second
constexpr Field kEllipsoidName{764, 16};
constexpr Field kSemiMajorAxis{780, 16};
constexpr Field kSemiMinorAxis{796, 16};
constexpr Field kDatum{812, 16};
constexpr uint32_t kPolynomialStart = 1964;  // blocks of 40 x B8
constexpr uint32_t kPolynomialDoubles = 40;  // 4 polynomials x 10 terms
constexpr uint32_t kPolynomialBlockBytes = kPolynomialDoubles * 8;
constexpr uint32_t kPolynomialBlocksPrism = 8;
constexpr uint32_t kPolynomialBlocksAvnir = 4;
constexpr uint32_t kPolynomialBlocksMax = 8;

// Ancillary 2, radiometric.
constexpr Field kOperationMode{12, 4};
constexpr Field kLowerLimit{16, 4};          // I4
constexpr Field kUpperLimit{20, 4};          // I4
constexpr Field kSensorGains{56, 6};
constexpr Field kPrismCompression{62, 1};
constexpr Field kCcdTemperature{78, 8};      // F8 (PRISM)
constexpr Field kProcessingTemperature{86, 8};
constexpr uint32_t kExposureStart = 24;      // AVNIR-2: 4 x I5
constexpr uint32_t kExposureWidth = 5;
constexpr uint32_t kTemperatureStart = 78;   // AVNIR-2: 4 detector, 4 assembly, 1 unit, F8
constexpr uint32_t kTemperatureCount = 9;
constexpr Field kAbsoluteGain{2702, 8};      // F8 (PRISM); AVNIR-2: gain, offset per band
constexpr Field kAbsoluteOffset{2710, 8};
constexpr uint32_t kGainOffsetBytes = 16;

// Ancillary 3, platform position.
constexpr Field kPointCount{140, 4};         // I4
constexpr Field kFirstYear{144, 4};
constexpr Field kFirstMonth{148, 4};
constexpr Field kFirstDay{152, 4};
constexpr Field kFirstDayOfYear{156, 4};
constexpr Field kFirstSeconds{160, 22};      // E22 seconds of day
constexpr Field kInterval{182, 22};          // E22 seconds
constexpr Field kReferenceSystem{204, 64};
constexpr Field kHourAngle{268, 22};         // F22, blank
constexpr uint32_t kErrorStart = 290;        // 6 x F16 position and velocity errors
constexpr uint32_t kErrorCount = 6;
constexpr uint32_t kPointStart = 386;        // per point 6 x E22
constexpr uint32_t kPointValueWidth = 22;
constexpr uint32_t kPointValues = 6;         // X, Y, Z, VX, VY, VZ
constexpr uint32_t kPointBytes = kPointValues * kPointValueWidth;  // 132
constexpr Field kLeapSecondFlag{4100, 1};    // I1
// Points must end before the leap-second flag: 28 in a 4680-byte record.
constexpr uint32_t kPointAreaEnd = 4100;
constexpr uint32_t kMaxPoints = (kPointAreaEnd - kPointStart) / kPointBytes;
static_assert(kMaxPoints == 28, "28 points fit the platform position record");
}  // namespace led

// ------------------------------------------------------------- image files
namespace img {
constexpr uint32_t kDescriptorLength = 720;
constexpr uint32_t kPrefixLength = 412;      // what the writer uses
constexpr uint32_t kSuffixLength = 0;
constexpr RecordCode kDescriptorCode{50, 192, 18, 18};
constexpr RecordCode kImageRecordCode{237, 237, 18, 18};

// Image file descriptor, after the common 180 bytes.
constexpr Field kImageRecordCount{180, 6};   // I6
constexpr Field kImageRecordLength{186, 6};  // I6
constexpr Field kBitsPerPixel{216, 4};       // I4
constexpr Field kPixelsPerGroup{220, 4};
constexpr Field kBytesPerGroup{224, 4};
constexpr Field kBandsPerFile{232, 4};
constexpr Field kLines{236, 8};              // I8
constexpr Field kLeftBorder{244, 4};
constexpr Field kPixelsPerLine{248, 8};      // I8
constexpr Field kRightBorder{256, 4};
constexpr Field kTopBorder{260, 4};
constexpr Field kBottomBorder{264, 4};
constexpr Field kInterleave{268, 4};         // "BSQ "
constexpr Field kRecordsPerLineUnit{272, 4}; // I4
constexpr Field kRecordsPerLine{276, 4};     // I4
constexpr Field kPrefixBytes{280, 4};        // I4
constexpr Field kDataBytes{284, 8};          // I8 pixel bytes a record
constexpr Field kSuffixBytes{292, 4};        // I4
constexpr Field kPrefixRepeat{296, 4};
constexpr uint32_t kPrefixLocatorStart = 300;  // 5 x A8 "ffff wPB": line, CCD, time, left, right
constexpr uint32_t kPrefixLocatorBytes = 8;
constexpr Field kLeftUnusedBits{432, 4};     // I4
constexpr Field kRightUnusedBits{436, 4};    // I4
constexpr Field kMaxPixelValue{440, 4};      // I4

// Image record prefix.
constexpr Field kLineNumber{12, 4};          // B4
constexpr Field kCcdNumber{16, 4};           // B4 CCD or band number
constexpr Field kScanStartMs{20, 4};         // B4 milliseconds of day
constexpr Field kScanStartUs{24, 2};         // B2 microseconds in that ms
constexpr Field kLeftDummy{26, 4};
constexpr Field kRightDummy{30, 4};
constexpr uint32_t kPrefixReadBytes = 34;    // what the reader fetches
}  // namespace img

// ------------------------------------------------------------ trailer file
namespace trl {
constexpr uint32_t kDescriptorLength = 720;
constexpr RecordCode kDescriptorCode{63, 192, 18, 18};
constexpr RecordCode kHistogramCode{18, 100, 18, 20};
constexpr Field kTrailerRecordCount{180, 6};  // I6
constexpr Field kTrailerRecordLength{186, 6};
// The one trailer record, right after the descriptor: the histograms of
// every CCD slot (PRISM 8) or band (AVNIR-2 4), slot n - 1 for CCD n.
constexpr Field kRecordCount{12, 4};          // I4 trailer records
constexpr Field kRecordsPerCcd{16, 4};        // I4
constexpr uint32_t kHistogramStart = 20;      // per slot 256 x B4 counts
constexpr uint32_t kHistogramBins = 256;
constexpr uint32_t kHistogramBytes = kHistogramBins * 4;
constexpr uint32_t kHistogramSlotsPrism = 8;
constexpr uint32_t kHistogramSlotsAvnir = 4;
constexpr uint32_t kTrailerSpare = 248;       // blank after the histograms
constexpr uint32_t TrailerLength(uint32_t slots) { return kHistogramStart + slots * kHistogramBytes + kTrailerSpare; }
static_assert(TrailerLength(kHistogramSlotsPrism) == 8460, "the PRISM trailer record");
}  // namespace trl

// ------------------------------------------------------ supplementary file
// Our own layout: a file descriptor whose class is "SPPL", then one
// attitude, one coordinate conversion and one sensor record, in any order.
// Binary fields are big-endian.
namespace sup {
constexpr uint32_t kDescriptorLength = 360;
constexpr RecordCode kDescriptorCode{11, 192, 18, 18};
constexpr Field kClass{180, 4};               // A4 "SPPL"
constexpr Field kRecordCount{184, 6};         // I6 records after the descriptor
constexpr const char* kClassCode = "SPPL";
constexpr uint32_t kMaxRecords = 16;

constexpr RecordCode kAttitudeCode{18, 210, 18, 18};
constexpr RecordCode kConversionCode{18, 211, 18, 18};
constexpr RecordCode kSensorCode{18, 212, 18, 18};

// Attitude record: the first time, the interval, the count, the nodes.
constexpr Field kAttYear{12, 4};              // B4
constexpr Field kAttMonth{16, 4};             // B4
constexpr Field kAttDay{20, 4};               // B4
constexpr Field kAttReserved{24, 4};          // B4 zero
constexpr Field kAttSeconds{28, 8};           // B8 seconds of day
constexpr Field kAttInterval{36, 8};          // B8 seconds
constexpr Field kAttCount{44, 4};             // B4
constexpr uint32_t kAttNodeStart = 48;
// Node, offsets within the node: its own calendar date, so that a scene
// crossing midnight needs no day arithmetic by the reader.
constexpr Field kNodeYear{0, 4};              // B4
constexpr Field kNodeMonth{4, 4};
constexpr Field kNodeDay{8, 4};
constexpr Field kNodeReserved{12, 4};         // B4 zero
constexpr Field kNodeSeconds{16, 8};          // B8 seconds of day
constexpr Field kNodeQ1{24, 8};               // B8, inertial to body
constexpr Field kNodeQ2{32, 8};
constexpr Field kNodeQ3{40, 8};
constexpr Field kNodeQ4{48, 8};               // scalar part
constexpr Field kNodeX{56, 8};
constexpr Field kNodeY{64, 8};
constexpr Field kNodeZ{72, 8};
constexpr uint32_t kAttNodeBytes = 80;

// Coordinate conversion record: per ephemeris point a matrix pair.
constexpr Field kConvCount{12, 4};            // B4
constexpr Field kConvReserved{16, 4};         // B4 zero
constexpr uint32_t kConvEntryStart = 20;
constexpr Field kEntryPointIndex{0, 4};       // B4, 0-based ephemeris point
constexpr Field kEntryReserved{4, 4};         // B4 zero
constexpr uint32_t kEntryFirstMatrix = 8;     // 9 x B8, inertial from TOD
constexpr uint32_t kEntrySecondMatrix = 80;   // 9 x B8, TOD from inertial
constexpr uint32_t kConvEntryBytes = 152;

// Sensor record.
constexpr uint32_t kSensorMatrix = 12;        // 9 x B8, camera to body
constexpr Field kFocalLength{84, 8};          // B8 metres -> sensorScalar
constexpr Field kDetectorPitch{92, 8};        // B8 metres -> pixelSize
constexpr Field kColumnOffset{100, 8};        // B8 -> columnOffset
constexpr Field kRowOffset{108, 8};           // B8 -> rowOffset
constexpr uint32_t kSensorLength = 116;
}  // namespace sup

}  // namespace ceos

#endif
