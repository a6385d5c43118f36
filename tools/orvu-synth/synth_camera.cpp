#include "synth_camera.h"

#include <cmath>

namespace synth {

Vec3 LookInCamera(const Camera& camera, double column) {
    const double p = camera.pixelPitch;
    return {p * column - camera.columnOffset * p, camera.rowOffset * p, camera.focalLength};
}

std::optional<Vec3> IntersectEllipsoid(const Vec3& origin, const Vec3& direction) {
    // Scale z so that the ellipsoid becomes the sphere of radius a.
    const double k = kGrs80A / kGrs80B;
    const Vec3 o{origin[0], origin[1], origin[2] * k};
    const Vec3 d{direction[0], direction[1], direction[2] * k};
    const double a = Dot(d, d);
    const double b = 2.0 * Dot(o, d);
    const double c = Dot(o, o) - kGrs80A * kGrs80A;
    const double disc = b * b - 4.0 * a * c;
    if (a == 0.0 || disc < 0.0) return std::nullopt;
    // The root of smaller magnitude, formed without cancellation.
    const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
    const double s1 = q / a, s2 = c / q;
    const double s = (s1 > 0.0 && s2 > 0.0) ? std::fmin(s1, s2) : std::fmax(s1, s2);
    if (!(s > 0.0)) return std::nullopt;
    return Add(origin, Scale(direction, s));
}

Geodetic ToGeodetic(const Vec3& e) {
    const double e2 = kGrs80F * (2.0 - kGrs80F);
    const double p = std::hypot(e[0], e[1]);
    double lat = std::atan2(e[2], p * (1.0 - e2));
    double height = 0.0;
    for (int i = 0; i < 10; ++i) {
        const double s = std::sin(lat);
        const double n = kGrs80A / std::sqrt(1.0 - e2 * s * s);
        height = p / std::cos(lat) - n;
        lat = std::atan2(e[2], p * (1.0 - e2 * n / (n + height)));
    }
    return {lat / kDeg, std::atan2(e[1], e[0]) / kDeg, height};
}

Vec3 FromGeodetic(const Geodetic& g) {
    const double e2 = kGrs80F * (2.0 - kGrs80F);
    const double lat = g.latitude * kDeg, lon = g.longitude * kDeg;
    const double n = kGrs80A / std::sqrt(1.0 - e2 * std::sin(lat) * std::sin(lat));
    return {(n + g.height) * std::cos(lat) * std::cos(lon), (n + g.height) * std::cos(lat) * std::sin(lon),
            (n * (1.0 - e2) + g.height) * std::sin(lat)};
}

}  // namespace synth
