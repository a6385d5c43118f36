// The leader file: descriptor, scene header and three ancillary records.
#include <cstdio>

#include "synth_writers.h"

namespace synth {
namespace {

RecordBuffer LeaderDescriptor(const Scene& s) {
    namespace l = ceos::led;
    RecordBuffer r = FileDescriptor(l::kDescriptorCode, l::kRecordLength, 1, "LEADER " + s.sceneId.substr(0, 8));
    r.Integer(l::kSceneHeaderCount, 1);
    r.Integer(l::kSceneHeaderLength, l::kRecordLength);
    r.Integer(l::kAncillaryCount, 3);
    r.Integer(l::kAncillaryLength, l::kRecordLength);
    return r;
}

std::string SensorName(const Scene& s) {
    if (s.options.sensor == Sensor::Avnir2) return "AVNIR-2";
    return s.options.view == View::Forward ? "PRISM-F" : s.options.view == View::Backward ? "PRISM-B" : "PRISM-N";
}

}  // namespace

RecordBuffer LeaderSceneHeader(const Scene& s) {
    namespace l = ceos::led;
    RecordBuffer r(l::kSceneHeaderRecord, l::kSceneHeaderCode, l::kRecordLength, ' ');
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
    const std::string path = PathIn(s, s.names.leader);
    WriteWholeFile(path, bytes);
    return path;
}

}  // namespace synth
