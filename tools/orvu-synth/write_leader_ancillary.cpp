// The leader's ancillary records: map projection, radiometric data and
// platform position.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "leader_polynomials.h"
#include "synth_writers.h"

namespace synth {
namespace {

// Block n holds CCD or band n + 1, in that image file's own columns; the
// blocks of CCDs without a file stay zero.
void WritePolynomialBlocks(RecordBuffer& r, const Scene& s) {
    namespace l = ceos::led;
    const uint32_t blocks = s.options.sensor == Sensor::Prism ? l::kPolynomialBlocksPrism : l::kPolynomialBlocksAvnir;
    for (uint32_t b = 0; b < blocks; ++b) {
        const int32_t file = static_cast<int32_t>(b) + 1 - s.firstCcd;
        const bool present = file >= 0 && file < s.imageFiles;
        std::array<double, 40> poly{};
        if (present) poly = FilePolynomials(s, file);
        const uint32_t at = l::kPolynomialStart + b * l::kPolynomialBlockBytes;
        for (uint32_t k = 0; k < l::kPolynomialDoubles; ++k) r.B8(at + 8 * k, poly[k]);
    }
}

// The ephemeris point nearest the scene centre: where the nominal ground
// speed and heading are taken.
const EphemerisPoint& NearestCentre(const Scene& s) {
    const EphemerisPoint* best = &s.ephemeris.front();
    for (const EphemerisPoint& p : s.ephemeris) {
        if (std::llabs(p.time - s.centreTime) < std::llabs(best->time - s.centreTime)) best = &p;
    }
    return *best;
}

// km/s along the ground: the Earth-fixed speed scaled from the orbit's
// radius down to the ellipsoid's.
double GroundSpeed(const State& at) { return Norm(at.velocity) * kGrs80A / Norm(at.position) / 1000.0; }

// Radian clockwise from north, 0 to 2 pi: the direction of the Earth-fixed
// velocity in the local horizon below the satellite.
double Heading(const State& at) {
    const Vec3 up = Unit(at.position);
    const Vec3 east = Unit(Cross({0.0, 0.0, 1.0}, up));
    const Vec3 north = Cross(up, east);
    const double heading = std::atan2(Dot(at.velocity, east), Dot(at.velocity, north));
    return heading < 0.0 ? heading + 2.0 * kPi : heading;
}

// The fields a strict reader of real products parses on its main path.
void WriteNominalGeometry(RecordBuffer& r, const Scene& s) {
    namespace l = ceos::led;
    r.Integer(l::kNominalPixels, s.numColumns);
    r.Integer(l::kNominalLines, s.numRows);
    r.Fixed(l::kImageSkew, 0.0, 6);  // 1B1 lines are not deskewed: none stated
    const State& centre = NearestCentre(s).earthFixed;
    r.Fixed(l::kGroundSpeed, GroundSpeed(centre), 6);
    r.Fixed(l::kHeading, Heading(centre), 9);
}

}  // namespace

RecordBuffer LeaderMapProjection(const Scene& s) {
    namespace l = ceos::led;
    RecordBuffer r(l::kMapProjectionRecord, l::kMapProjectionCode, l::kRecordLength, ' ');
    const double gsd = s.camera.pixelPitch * 691650.0 / s.camera.focalLength;
    r.Fixed(l::kPixelSpacing, gsd, 6);
    r.Fixed(l::kLineSpacing, gsd, 6);
    r.Fixed(l::kInclination, s.orbit.inclination / kDeg);
    r.Fixed(l::kAltitude, (s.orbit.semiMajorAxis - kGrs80A) / 1000.0);
    r.Fixed(l::kScanRate, s.scanRate);
    WriteNominalGeometry(r, s);
    r.Ascii(l::kEllipsoidName, "GRS80");
    r.Fixed(l::kSemiMajorAxis, kGrs80A, 4);
    r.Fixed(l::kSemiMinorAxis, kGrs80B, 4);
    r.Ascii(l::kDatum, "ITRF97");
    WritePolynomialBlocks(r, s);
    return r;
}

RecordBuffer LeaderRadiometric(const Scene& s) {
    namespace l = ceos::led;
    RecordBuffer r(l::kRadiometricRecord, l::kRadiometricCode, l::kRecordLength, ' ');
    r.Ascii(l::kOperationMode, s.options.sensor == Sensor::Prism ? "OB1" : "OBS");
    r.Integer(l::kLowerLimit, 0);
    r.Integer(l::kUpperLimit, 255);
    r.Ascii(l::kSensorGains, "222222");
    if (s.options.sensor == Sensor::Prism) {
        r.Ascii(l::kPrismCompression, "1");
        r.Fixed(l::kCcdTemperature, 20.0, 3);
        r.Fixed(l::kProcessingTemperature, 25.0, 3);
        r.Fixed(l::kAbsoluteGain, 1.0, 4);
        r.Fixed(l::kAbsoluteOffset, 0.0, 4);
        return r;
    }
    for (uint32_t b = 0; b < 4; ++b)
        r.Integer({l::kExposureStart + b * l::kExposureWidth, l::kExposureWidth}, 100);
    for (uint32_t k = 0; k < l::kTemperatureCount; ++k) r.Fixed({l::kTemperatureStart + 8 * k, 8}, 20.0, 3);
    for (uint32_t b = 0; b < 4; ++b) {
        const uint32_t at = l::kAbsoluteGain.offset + b * l::kGainOffsetBytes;
        r.Fixed({at, 8}, 1.0, 4);
        r.Fixed({at + 8, 8}, 0.0, 4);
    }
    return r;
}

RecordBuffer LeaderPlatformPosition(const Scene& s) {
    namespace l = ceos::led;
    RecordBuffer r(l::kPlatformPositionRecord, l::kPlatformPositionCode, l::kRecordLength, ' ');
    const Instant first = s.ephemeris.front().time;
    const CivilDate date = CivilFromDays(DayOf(first));
    r.Integer(l::kPointCount, static_cast<int64_t>(s.ephemeris.size()));
    r.Integer(l::kFirstYear, date.year);
    r.Integer(l::kFirstMonth, date.month);
    r.Integer(l::kFirstDay, date.day);
    r.Integer(l::kFirstDayOfYear, DayOfYear(date));
    r.Exponent(l::kFirstSeconds, SecondsOfDay(first));
    r.Exponent(l::kInterval, s.ephemerisInterval);
    r.Ascii(l::kReferenceSystem, "EARTH FIXED GRS80");
    // Position errors (m) along track, across track, radial; then velocity errors (m/s).
    const double errors[l::kErrorCount] = {1.0, 1.0, 1.0, 0.001, 0.001, 0.001};
    for (uint32_t k = 0; k < l::kErrorCount; ++k) r.Fixed({l::kErrorStart + 16 * k, 16}, errors[k], 7);
    for (size_t k = 0; k < s.ephemeris.size(); ++k) {
        const State& e = s.ephemeris[k].earthFixed;
        const double values[l::kPointValues] = {e.position[0], e.position[1], e.position[2],
                                                e.velocity[0], e.velocity[1], e.velocity[2]};
        for (uint32_t v = 0; v < l::kPointValues; ++v) {
            const uint32_t at = l::kPointStart + static_cast<uint32_t>(k) * l::kPointBytes + v * l::kPointValueWidth;
            r.Exponent({at, l::kPointValueWidth}, values[v]);
        }
    }
    r.Integer(l::kLeapSecondFlag, 0);
    return r;
}

}  // namespace synth
