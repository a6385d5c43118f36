// What a product of these instruments can hold, for the values the model
// uses. docs/file-formats.md gives each bound and where it comes from; a
// value outside is damage, never a measurement.
#ifndef ORVU_PLATFORM_CEOS_BOUNDS_H
#define ORVU_PLATFORM_CEOS_BOUNDS_H

#include <string>

namespace ceos {
namespace bounds {

// Lines per second: PRISM scans about 2701 lines a second, AVNIR-2 about
// 676; a factor of four either way is still a pushbroom camera of a
// low-orbit satellite, beyond it the sweep is no scene.
constexpr double kMinScanRate = 100.0, kMaxScanRate = 10000.0;
// Seconds between platform position points (the operator gives 60).
constexpr double kMinEphemerisInterval = 1.0, kMaxEphemerisInterval = 3600.0;
// Earth-fixed orbit of ALOS (some 692 km high): radius and speed.
constexpr double kMinOrbitRadius = 6.5e6, kMaxOrbitRadius = 8.0e6;   // m
constexpr double kMinOrbitSpeed = 6.0e3, kMaxOrbitSpeed = 8.5e3;     // m/s
// Seconds between attitude nodes (0.1 in our layout and the derived one).
constexpr double kMinAttitudeInterval = 1.0e-3, kMaxAttitudeInterval = 10.0;
// The model normalises each quaternion; one whose norm is far from 1 is
// not a measured attitude.
constexpr double kMaxQuaternionNormError = 0.1;
// |M·Mᵀ − I| and |det M − 1|, element-wise: the matrices are rotations.
constexpr double kRotationTolerance = 1.0e-6;
// Focal length (m) and detector pitch (m) of PRISM and AVNIR-2 (1.939 m,
// 7 µm; 0.8 m, 11.5 µm), with room for another calibration.
constexpr double kMinFocalLength = 0.4, kMaxFocalLength = 4.0;
constexpr double kMinPitch = 2.0e-6, kMaxPitch = 3.0e-5;
// The principal point: its column within the scene line widened by a line
// on either side, its row offset within 1000 pixels of the detector line
// (0.2 degree off the boresight for PRISM).
constexpr double kMaxRowOffset = 1000.0;
// The fewest attitude nodes that make a track over a sweep, and how far
// before or after the sweep a node or the ephemeris may start or end.
constexpr int kMinAttitudeNodes = 5;
constexpr int kMinEphemerisPoints = 5;
constexpr double kMaxAttitudeReach = 600.0;  // s
// Ephemeris points within this many intervals of the sweep may enter the
// model's interpolation (five points around each sample, the window moved
// inward near an end of the list, so up to four intervals away); a bad
// point beyond them is listed and kept.
constexpr double kUsedPointReach = 5.0;

// A value as a reason shows it: %.6g.
std::string Figure(double value);

// Why the 3 × 3 matrix (row by row) is no rotation, or empty.
std::string RotationDefect(const double m[9]);

}  // namespace bounds
}  // namespace ceos

#endif
