// The leader file: descriptor, scene header and three ancillary records.
#include <cstdio>
#include <string>

#include "synth_writers.h"

namespace synth {
namespace {

// Where the scene header keeps the fields a catalogue looks for first.
void Locators(RecordBuffer& r) {
    namespace l = ceos::led;
    struct Locator {
        ceos::Field field;
        char kind;
    };
    const Locator locators[l::kLocatorCount] = {
        {l::kSceneId, 'A'},       {l::kPathFrame, 'A'},  {l::kMissionId, 'A'},
        {l::kSensorId, 'A'},      {l::kCenterTime, 'A'}, {{l::kCenterLat.offset, 32}, 'F'},
        {l::kProductId, 'A'},     {l::kImageFormat, 'A'}, {{l::kEffectiveBandFlags, 64}, 'I'}};
    for (uint32_t k = 0; k < l::kLocatorCount; ++k) {
        const uint32_t at = l::kLocatorStart + k * l::kLocatorBytes;
        r.Integer({at + l::kLocatorRecord.offset, l::kLocatorRecord.width}, l::kSceneHeaderRecord);
        r.Integer({at + l::kLocatorFirstByte.offset, l::kLocatorFirstByte.width}, locators[k].field.offset + 1);
        r.Integer({at + l::kLocatorByteCount.offset, l::kLocatorByteCount.width}, locators[k].field.width);
        r.Ascii({at + l::kLocatorKind.offset, l::kLocatorKind.width}, std::string(1, locators[k].kind));
    }
}

RecordBuffer LeaderDescriptor(const Scene& s) {
    namespace l = ceos::led;
    RecordBuffer r = FileDescriptor(l::kDescriptorCode, l::kRecordLength, 1, FileLabel(s, "LEAD"));
    r.Integer(l::kSceneHeaderCount, 1);
    r.Integer(l::kSceneHeaderLength, l::kRecordLength);
    r.Integer(l::kAncillaryCount, 3);
    r.Integer(l::kAncillaryLength, l::kRecordLength);
    Locators(r);
    return r;
}

// "ddMmmyy", e.g. "07Jun06".
std::string AcquisitionDate(Instant t) {
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const CivilDate d = CivilFromDays(DayOf(t));
    char text[16];
    std::snprintf(text, sizeof text, "%02d%s%02d", d.day, kMonths[d.month - 1], d.year % 100);
    return text;
}

// The fields of a 1B1 scene that say what the product is and how it was
// made; the 1B2 centre repeats the 1B1 one.
void ProductFields(RecordBuffer& r, const Scene& s) {
    namespace l = ceos::led;
    const bool prism = s.options.sensor == Sensor::Prism;
    r.Integer(l::kHeaderRecordNumber, 1);
    r.Integer(l::kRspTimeOffset, 0);
    r.Integer(l::kOrbitsPerCycle, 671);  // ALOS repeats its ground track every 671 orbits
    r.Ascii(l::kL1b2SceneId, s.sceneId);
    r.Fixed(l::kL1b2CenterLat, s.centre.geodetic.latitude);
    r.Fixed(l::kL1b2CenterLon, s.centre.geodetic.longitude);
    r.Fixed(l::kL1b2CenterLine, s.centre.row);
    r.Fixed(l::kL1b2CenterPixel, s.centre.column);
    if (prism) r.Ascii(l::kCompressionMode, "1");
    r.Ascii(l::kAcquisitionDate, AcquisitionDate(s.centreTime));
    r.Ascii(l::kSensorBand, prism ? "PSM  PAN" : "AV2  MULTI");
    r.Ascii(l::kProcessingCode, "SYN-1B1");
    r.Ascii(l::kAgencyProject, "ORVUALOS");
    r.Integer(l::kEffectiveBands, prism ? 1 : 4);
    r.Ascii(l::kResamplingMethod, "NNN");
    r.Ascii(l::kProjectionMethod, "NNNNN");
    r.Ascii(l::kCorrectionLevel, "1B1");
    r.Integer(l::kMapAncillaryCount, 1);
    r.Integer(l::kRadiometricAncillaryCount, 1);
    for (uint32_t k = 0; k < 64; ++k) r.Integer({l::kEffectiveBandFlags + k, 1}, k < (prism ? 1u : 4u) ? 1 : 0);
    r.Ascii(l::kImageFormat, "BSQ");
}

std::string SensorName(const Scene& s) {
    if (s.options.sensor == Sensor::Avnir2) return "AVNIR-2";
    return s.options.view == View::Forward ? "PRISM-F" : s.options.view == View::Backward ? "PRISM-B" : "PRISM-N";
}

}  // namespace

RecordBuffer LeaderSceneHeader(const Scene& s) {
    namespace l = ceos::led;
    RecordBuffer r(l::kSceneHeaderRecord, l::kSceneHeaderCode, l::kRecordLength, ' ');
    ProductFields(r, s);
    r.Ascii(l::kProductId, s.productId);
    r.Ascii(l::kUncorrectedSceneId, s.sceneId);
    r.Fixed(l::kCenterLat, s.centre.geodetic.latitude);
    r.Fixed(l::kCenterLon, s.centre.geodetic.longitude);
    r.Fixed(l::kCenterLine, s.centre.row);
    r.Fixed(l::kCenterPixel, s.centre.column);
    r.Ascii(l::kCenterTime, FormatCompact(s.centreTime));
    char pathFrame[32];
    std::snprintf(pathFrame, sizeof pathFrame, "%05d-%04d", s.orbitNumber, s.frame);
    r.Ascii(l::kPathFrame, pathFrame);
    r.Ascii(l::kMissionId, "ALOS");
    r.Ascii(l::kSensorId, SensorName(s));
    r.Integer(l::kOrbitNumber, s.orbitNumber);
    r.Ascii(l::kOrbitDirection, "DESCENDING");
    char sun[32];
    std::snprintf(sun, sizeof sun, "SUN EL%03d A%03d", s.sunElevation, s.sunAzimuth);
    r.Ascii(l::kSunAngles, sun);
    r.Ascii(l::kSceneId, s.sceneId);
    r.Integer(l::kPixelsPerLine, s.numColumns);
    r.Integer(l::kLineCount, s.numRows);
    r.Integer(l::kRadiometricBits, s.bitsPerPixel);
    for (uint32_t k = 0; k < l::kCornerCount; ++k) {
        const Geodetic& g = s.corners[kLeaderCornerOrder[k]].geodetic;
        const uint32_t at = l::kCornerStart + 2 * k * l::kCornerWidth;
        r.Fixed({at, l::kCornerWidth}, g.latitude);
        r.Fixed({at + l::kCornerWidth, l::kCornerWidth}, g.longitude);
    }
    return r;
}

std::string WriteLeader(const Scene& s) {
    std::vector<uint8_t> bytes;
    Append(bytes, LeaderDescriptor(s));
    Append(bytes, LeaderSceneHeader(s));
    Append(bytes, LeaderMapProjection(s));
    Append(bytes, LeaderRadiometric(s));
    Append(bytes, LeaderPlatformPosition(s));
    std::string path = PathIn(s, s.names.leader);
    WriteWholeFile(path, bytes);
    return path;
}

}  // namespace synth
