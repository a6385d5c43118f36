#include "synth_sun.h"

#include <cmath>

namespace synth {

Vec3 SunDirectionInertial(Instant t) {
    const double n = static_cast<double>(t - FromCivil({2000, 1, 1}, kMicrosPerSecond * 12 * 3600)) / 86400e6;
    const double meanLongitude = (280.460 + 0.9856474 * n) * kDeg;
    const double meanAnomaly = (357.528 + 0.9856003 * n) * kDeg;
    const double longitude =
        meanLongitude + (1.915 * std::sin(meanAnomaly) + 0.020 * std::sin(2.0 * meanAnomaly)) * kDeg;
    const double obliquity = (23.439 - 0.0000004 * n) * kDeg;
    return {std::cos(longitude), std::cos(obliquity) * std::sin(longitude),
            std::sin(obliquity) * std::sin(longitude)};
}

double SunRightAscension(Instant t) {
    const Vec3 s = SunDirectionInertial(t);
    return std::atan2(s[1], s[0]);
}

SunAngles SunAnglesAt(double latitudeDeg, double longitudeDeg, const Vec3& sun) {
    const double lat = latitudeDeg * kDeg, lon = longitudeDeg * kDeg;
    const Vec3 up{std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
    const Vec3 east{-std::sin(lon), std::cos(lon), 0.0};
    const Vec3 north = Cross(up, east);
    const Vec3 s = Unit(sun);
    double azimuth = std::atan2(Dot(s, east), Dot(s, north)) / kDeg;
    if (azimuth < 0.0) azimuth += 360.0;
    return {std::asin(Dot(s, up)) / kDeg, azimuth};
}

}  // namespace synth
