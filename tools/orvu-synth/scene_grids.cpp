// The sampled platform: ephemeris points on whole minutes, attitude nodes
// on whole tenths of a second (or longer steps for a long sweep), both from
// the physical orbit.
#include <algorithm>
#include <cmath>

#include "scene_parts.h"
#include "synth_sun.h"

namespace synth {
namespace {

constexpr int kEphemerisPoints = 28;
constexpr int kPointsBeforeStartMinute = 13;
constexpr int64_t kMinute = 60 * kMicrosPerSecond;
constexpr int64_t kAttitudeMargin = 16 * kMicrosPerSecond;
// The model's orbit track: 120 nodes from the first of the sweep start's
// whole second, kept up to two steps past the sweep's end.
constexpr int64_t kTrackNodes = 120;

Instant FloorTo(Instant t, int64_t step) {
    const int64_t q = t / step;
    return (t % step != 0 && t < 0 ? q - 1 : q) * step;
}

// A tenth where the track then spans the sweep and its margins (every
// PRISM scene), else the first longer step that does: 1/8 s for a full
// AVNIR-2 scene of 8000 lines.
int64_t AttitudeStep(Instant sweepStart, Instant sweepEnd) {
    const Instant second = FloorTo(sweepStart, kMicrosPerSecond);
    for (int64_t perSecond : {10, 8, 5, 4, 2}) {
        const int64_t step = kMicrosPerSecond / perSecond;
        if (second + (kTrackNodes - 3) * step >= sweepEnd) return step;
    }
    return kMicrosPerSecond / 2;
}

}  // namespace

void FillGrids(Scene& s) {
    const Instant firstPoint = FloorTo(s.sweepStart, kMinute) - kPointsBeforeStartMinute * kMinute;
    s.ephemeris.clear();
    for (int k = 0; k < kEphemerisPoints; ++k) {
        const Instant t = firstPoint + k * kMinute;
        s.ephemeris.push_back({t, EarthFixedState(InertialStateAt(s, t), s.precessionNutation, t)});
    }
    s.ephemerisInterval = 60.0;

    const Instant sweepEnd = LineTime(s, s.numRows);
    const int64_t step = AttitudeStep(s.sweepStart, sweepEnd);
    const Instant first = FloorTo(s.sweepStart - kAttitudeMargin, step);
    s.attitude.clear();
    Quaternion previous{0, 0, 0, 1};
    for (Instant t = first; t <= sweepEnd + kAttitudeMargin; t += step) {
        const State inertial = InertialStateAt(s, t);
        previous = QuaternionOf(LocalVerticalAttitude(inertial), previous);
        s.attitude.push_back({t, previous, LocalVerticalRate(inertial)});
    }
    s.attitudeInterval = static_cast<double>(step) / 1e6;
}

void FillTruth(Scene& s) {
    const double lastColumn = s.numColumns - 1;
    const int64_t lastRow = s.numRows - 1;
    const double lastRowD = static_cast<double>(lastRow);
    const Instant lastTime = LineTime(s, lastRowD);
    s.corners[0] = LocatePixel(s, 0.0, s.sweepStart, 0.0);
    s.corners[1] = LocatePixel(s, lastColumn, s.sweepStart, 0.0);
    s.corners[2] = LocatePixel(s, lastColumn, lastTime, lastRowD);
    s.corners[3] = LocatePixel(s, 0.0, lastTime, lastRowD);
    s.centre = LocatePixel(s, lastColumn / 2.0, s.centreTime, lastRowD / 2.0);
}

// The leader holds whole degrees in three digits: a sun below the horizon
// is written as elevation 0.
void FillSun(Scene& s) {
    const Instant t = s.centreTime;
    const Vec3 sun = Apply(EarthRotation(t), Apply(s.precessionNutation, SunDirectionInertial(t)));
    const SunAngles a = SunAnglesAt(s.centre.geodetic.latitude, s.centre.geodetic.longitude, sun);
    s.sunElevation = static_cast<int32_t>(std::clamp(std::lround(a.elevation), 0L, 90L));
    s.sunAzimuth = static_cast<int32_t>(std::lround(a.azimuth) % 360);
}

}  // namespace synth
