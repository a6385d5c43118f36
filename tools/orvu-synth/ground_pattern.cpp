#include "ground_pattern.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace synth {
namespace {

constexpr double kMetresPerDegree = 111320.0;
constexpr int32_t kExactEvery = 32;  // columns between exact ground points

double GroundPixelSize(const Scene& s) { return s.camera.pixelPitch * 691650.0 / s.camera.focalLength; }

bool InsideTarget(const GroundTarget& t, double lat, double lon) {
    const double dy = (lat - t.latitude) * kMetresPerDegree;
    const double dx = (lon - t.longitude) * kMetresPerDegree * std::cos(t.latitude * kDeg);
    return dx * dx + dy * dy <= t.radius * t.radius;
}

// What the camera sees along one line: the platform and its rotation at
// the line's time, shared by every column.
struct LineFrame {
    Vec3 position;
    Mat3 cameraToEarth;
};

LineFrame FrameAt(const Scene& s, Instant t) {
    const State inertial = InertialStateAt(s, t);
    const Vec3 position = Apply(EarthRotation(t), Apply(s.precessionNutation, inertial.position));
    return {position, Multiply(BodyToEarthFixed(s, t), s.camera.alignment)};
}

Geodetic GroundOf(const Scene& s, const LineFrame& f, double sceneColumn) {
    const auto hit = IntersectEllipsoid(f.position, Apply(f.cameraToEarth, LookInCamera(s.camera, sceneColumn)));
    if (!hit) throw std::runtime_error("a scene pixel looks past the Earth");
    return ToGeodetic(*hit);
}

}  // namespace

std::vector<GroundTarget> PlaceTargets(const Scene& s) {
    const double lastColumn = s.numColumns - 1, lastRow = s.numRows - 1;
    const double at[5][2] = {{0.5, 0.5}, {0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}};
    std::vector<GroundTarget> targets;
    for (const auto& a : at) {
        const double column = a[0] * lastColumn, row = a[1] * lastRow;
        const GroundPoint g = LocatePixel(s, column, LineTime(s, row), row);
        targets.push_back({g.geodetic.latitude, g.geodetic.longitude, 3.0 * GroundPixelSize(s), column, row});
    }
    return targets;
}

uint8_t GroundValue(const Scene& s, double lat, double lon, int32_t band) {
    for (const GroundTarget& t : s.targets) {
        if (InsideTarget(t, lat, lon)) return kTargetValue;
    }
    const int64_t cell = static_cast<int64_t>(std::floor(lat / kCheckerDegrees)) +
                         static_cast<int64_t>(std::floor(lon / kCheckerDegrees));
    const int32_t level = (cell & 1) == 0 ? 90 : 150;
    return static_cast<uint8_t>(level + 20 * band);
}

void RenderLine(const Scene& s, int32_t file, int32_t row, uint8_t* pixels) {
    const LineFrame frame = FrameAt(s, LineTime(s, row));
    const int32_t band = s.filesSideBySide ? 0 : file;
    const int32_t last = s.filePixels - 1;
    Geodetic a = GroundOf(s, frame, SceneColumnOf(s, file, 0.0));
    for (int32_t start = 0; start < last; start += kExactEvery) {
        const int32_t end = std::min(start + kExactEvery, last);
        const Geodetic b = GroundOf(s, frame, SceneColumnOf(s, file, end));
        for (int32_t c = start; c < end; ++c) {
            const double w = static_cast<double>(c - start) / (end - start);
            pixels[c] = GroundValue(s, a.latitude + w * (b.latitude - a.latitude),
                                    a.longitude + w * (b.longitude - a.longitude), band);
        }
        a = b;
    }
    pixels[last] = GroundValue(s, a.latitude, a.longitude, band);
}

}  // namespace synth
