// The writer's own camera: a detector line behind a lens, mounted in the
// body by the alignment S, looking at the GRS80 ellipsoid.
#ifndef ORVU_SYNTH_CAMERA_H
#define ORVU_SYNTH_CAMERA_H

#include <optional>

#include "synth_math.h"

namespace synth {

constexpr double kGrs80A = 6378137.0;
constexpr double kGrs80F = 1.0 / 298.257222101;
constexpr double kGrs80B = kGrs80A * (1.0 - kGrs80F);

struct Camera {
    Mat3 alignment;       // S, camera to body
    double focalLength;   // m
    double pixelPitch;    // m
    double columnOffset;  // pixels, principal point column
    double rowOffset;     // pixels, along-track offset of the line
};

// d_C = (p*u - c*p, r*p, f) for column u.
Vec3 LookInCamera(const Camera& camera, double column);

// The nearest intersection of origin + s*direction (s > 0) with the
// ellipsoid at height 0; none when the ray misses.
std::optional<Vec3> IntersectEllipsoid(const Vec3& origin, const Vec3& direction);

struct Geodetic {
    double latitude;   // degrees, geodetic
    double longitude;  // degrees east, (-180, 180]
    double height;     // m
};
Geodetic ToGeodetic(const Vec3& earthFixed);
Vec3 FromGeodetic(const Geodetic& g);

}  // namespace synth

#endif
