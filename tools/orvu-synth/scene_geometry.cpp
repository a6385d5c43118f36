// The platform and camera of a scene, and the pixel-to-ground truth.
#include <cmath>
#include <stdexcept>

#include "synth_scene.h"

namespace synth {

State InertialStateAt(const Scene& scene, Instant t) { return InertialState(scene.orbit, t); }

Mat3 BodyToEarthFixed(const Scene& scene, Instant t) {
    const Mat3 a = LocalVerticalAttitude(InertialStateAt(scene, t));
    return Multiply(EarthRotation(t), Multiply(scene.precessionNutation, Transpose(a)));
}

GroundPoint LocatePixel(const Scene& scene, double column, Instant lineTime, double row) {
    const State inertial = InertialStateAt(scene, lineTime);
    const Vec3 position = Apply(EarthRotation(lineTime), Apply(scene.precessionNutation, inertial.position));
    const Vec3 look = Apply(BodyToEarthFixed(scene, lineTime),
                            Apply(scene.camera.alignment, LookInCamera(scene.camera, column)));
    const auto hit = IntersectEllipsoid(position, look);
    if (!hit) throw std::runtime_error("a scene pixel looks past the Earth");
    return {column, row, lineTime, ToGeodetic(*hit)};
}

Instant LineTime(const Scene& scene, double row) {
    return scene.sweepStart + std::llround(row * scene.lineInterval * static_cast<double>(kMicrosPerSecond));
}

double SceneColumnOf(const Scene& scene, int32_t file, double fileColumn) {
    if (!scene.filesSideBySide) return fileColumn;
    const int32_t step = scene.filePixels - 2 * scene.fileBorder;
    return static_cast<double>(file) * step + fileColumn - scene.fileBorder;
}

GroundPoint FileGroundPoint(const Scene& scene, int32_t file, double fileColumn, double row) {
    const bool moved = scene.options.offsetBand == scene.firstCcd + file;
    const double along = moved ? scene.options.bandAlong : 0.0;
    const double across = moved ? scene.options.bandAcross : 0.0;
    const double column = SceneColumnOf(scene, file, fileColumn) + across;
    return LocatePixel(scene, column, LineTime(scene, row + along), row + along);
}

}  // namespace synth
