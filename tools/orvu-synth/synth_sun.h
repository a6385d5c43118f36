// The Sun's direction, to the accuracy of the leader's whole degrees: the
// low-precision solar coordinates (mean longitude, mean anomaly, obliquity).
#ifndef ORVU_SYNTH_SUN_H
#define ORVU_SYNTH_SUN_H

#include "synth_math.h"
#include "synth_time.h"

namespace synth {

// Unit vector to the Sun in the inertial (equator and equinox) frame.
Vec3 SunDirectionInertial(Instant t);
// Right ascension of the Sun, radians.
double SunRightAscension(Instant t);

struct SunAngles {
    double elevation;  // degrees above the horizon
    double azimuth;    // degrees from north through east, [0, 360)
};
// As seen from a point on the ground, Earth-fixed direction given.
SunAngles SunAnglesAt(double latitudeDeg, double longitudeDeg, const Vec3& sunEarthFixed);

}  // namespace synth

#endif
