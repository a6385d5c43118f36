// GRS80 geodesy for the pushbroom model: geodetic <-> Earth-fixed and the
// intersection of a ray with the ellipsoid grown by a height.
#ifndef ORVU_PLATFORM_PUSHBROOM_GEODESY_H
#define ORVU_PLATFORM_PUSHBROOM_GEODESY_H

namespace orvu_pushbroom {

constexpr double kSemiMajor = 6378137.0;
constexpr double kFlattening = 1.0 / 298.257222101;
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;
// Heights beyond this are not terrain; they are refused rather than
// intersected with a surface the model was never meant for.
constexpr double kMaxHeight = 100000.0;

// Latitude and longitude in radians, height in metres.
void GeodeticToEarthFixed(double latitude, double longitude, double height, double out[3]);
void EarthFixedToGeodetic(const double point[3], double* latitude, double* longitude,
                          double* height);

// The first point where origin + s * direction (s > 0) meets the surface of
// geodetic height `height`. False when the ray misses it or starts inside.
bool IntersectAtHeight(const double origin[3], const double direction[3], double height,
                       double out[3]);

}  // namespace orvu_pushbroom

#endif
