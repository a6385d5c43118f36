// Attitude as an engineer reads it: the body's roll, pitch and yaw against
// the local orbital frame of each orbit sample, and the look angles of a
// pixel in that frame. The orbital frame is the one of the Earth-fixed
// position and velocity the samples carry: z toward the Earth's centre,
// y against the orbit normal (r × v), x = y × z, close to the flight
// direction over the ground. Angles in radians.
#ifndef ORVU_HOST_REPORT_ATTITUDE_H
#define ORVU_HOST_REPORT_ATTITUDE_H

#include <cmath>

#include "orvu/generic_params.h"

// Body to orbital frame M = Rz(yaw) · Ry(pitch) · Rx(roll).
struct OrbitalAngles {
    double roll = NAN, pitch = NAN, yaw = NAN;
};

// The look direction of a pixel in the orbital frame: its angle from the
// nadir, and its tilts toward the flight direction (positive forward) and
// toward +y (positive to the right of the flight direction).
struct LookAngles {
    double offNadir = NAN, alongTrack = NAN, acrossTrack = NAN;
};

// Rows are the orbital frame's axes in Earth-fixed coordinates; false when
// the position or velocity is not finite or they are parallel.
bool OrbitalFrame(const OrbitSample& sample, double axes[9]);

// P = Rx(omega) · Ry(phi) · Rz(kappa), body to Earth-fixed, row by row.
void SampleRotation(const OrbitSample& sample, double p[9]);

bool SampleOrbitalAngles(const OrbitSample& sample, OrbitalAngles* out);

// The look of the focal-plane point of `column` on the detector line of an
// orbit sample, with `alignment` S (camera to body), the interior
// orientation of the parameter record and the focal length in metres.
bool PixelLookAngles(const OrbitSample& sample, const double alignment[9],
                     const double interiorOrientation[6], double focalLength, double column,
                     LookAngles* out);

// "forward", "nadir" or "backward" for an along-track tilt; PRISM's
// oblique views look about 24 degrees fore and aft.
const char* ViewOfTilt(double alongTrack);

#endif
