#include "orbit/pushbroom_geodesy.h"

#include <cmath>

namespace orvu_pushbroom {
namespace {

constexpr double kEccentricity2 = kFlattening * (2.0 - kFlattening);
constexpr double kSemiMinor = kSemiMajor * (1.0 - kFlattening);
// A height surface is not exactly an ellipsoid; these bound the walk that
// moves the first intersection onto it.
constexpr int kHeightSteps = 6;
constexpr double kHeightTolerance = 1.0e-6;

double Dot(const double a[3], const double b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Ray against the ellipsoid with semi-axes (a + h, a + h, b + h), in
// coordinates scaled to the unit sphere. The smaller root comes from the
// stable form C / q, since the origin lies outside.
bool IntersectGrownEllipsoid(const double origin[3], const double direction[3], double height,
                             double* distance) {
    const double ax = kSemiMajor + height;
    const double az = kSemiMinor + height;
    if (!(ax > 0.0) || !(az > 0.0)) return false;
    const double o[3] = {origin[0] / ax, origin[1] / ax, origin[2] / az};
    const double d[3] = {direction[0] / ax, direction[1] / ax, direction[2] / az};
    const double a = Dot(d, d);
    const double halfB = Dot(o, d);
    const double c = Dot(o, o) - 1.0;
    if (!(a > 0.0) || !(c > 0.0) || !(halfB < 0.0)) return false;
    const double disc = halfB * halfB - a * c;
    if (!(disc >= 0.0)) return false;
    const double q = -halfB + std::sqrt(disc);
    *distance = c / q;
    return std::isfinite(*distance) && *distance > 0.0;
}

}  // namespace

void GeodeticToEarthFixed(double latitude, double longitude, double height, double out[3]) {
    const double sinLat = std::sin(latitude);
    const double cosLat = std::cos(latitude);
    const double n = kSemiMajor / std::sqrt(1.0 - kEccentricity2 * sinLat * sinLat);
    out[0] = (n + height) * cosLat * std::cos(longitude);
    out[1] = (n + height) * cosLat * std::sin(longitude);
    out[2] = (n * (1.0 - kEccentricity2) + height) * sinLat;
}

// Fixed-point iteration on latitude; it contracts by about e^2 per step and
// stays defined at the poles (p = 0).
void EarthFixedToGeodetic(const double point[3], double* latitude, double* longitude,
                          double* height) {
    const double p = std::hypot(point[0], point[1]);
    double lat = std::atan2(point[2], p * (1.0 - kEccentricity2));
    for (int i = 0; i < 10; ++i) {
        const double s = std::sin(lat);
        const double n = kSemiMajor / std::sqrt(1.0 - kEccentricity2 * s * s);
        const double next = std::atan2(point[2] + kEccentricity2 * n * s, p);
        const bool settled = std::fabs(next - lat) < 1.0e-15;
        lat = next;
        if (settled) break;
    }
    const double s = std::sin(lat);
    *latitude = lat;
    *longitude = std::atan2(point[1], point[0]);
    *height = p * std::cos(lat) + point[2] * s -
              kSemiMajor * std::sqrt(1.0 - kEccentricity2 * s * s);
}

bool IntersectAtHeight(const double origin[3], const double direction[3], double height,
                       double out[3]) {
    const double length = std::sqrt(Dot(direction, direction));
    if (!(length > 0.0) || !std::isfinite(length)) return false;
    const double unit[3] = {direction[0] / length, direction[1] / length, direction[2] / length};
    double s = 0.0;
    if (!IntersectGrownEllipsoid(origin, unit, height, &s)) return false;
    for (int step = 0; step <= kHeightSteps; ++step) {
        for (int k = 0; k < 3; ++k) out[k] = origin[k] + s * unit[k];
        double lat = 0.0, lon = 0.0, h = 0.0;
        EarthFixedToGeodetic(out, &lat, &lon, &h);
        if (std::fabs(h - height) < kHeightTolerance) return true;
        const double up[3] = {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon),
                              std::sin(lat)};
        const double descent = Dot(unit, up);
        if (!(descent < 0.0)) return false;  // grazing or upward: no unique point
        s += (height - h) / descent;
        if (!(s > 0.0)) return false;
    }
    return false;
}

}  // namespace orvu_pushbroom
