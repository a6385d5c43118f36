// Sine and cosine from IEEE basic operations only, for the reason
// PortableAsin is: the C libraries' sin and cos are not correctly rounded
// alike, and glibc's and the Windows runtime's differ in the last bit for
// about one argument in a thousand. Records derived from a leader (ground
// points, sidereal rotations) feed a least-squares fit that turns such a
// bit into many, so the derivation uses these and both systems derive the
// same records. Within two units in the last place of the correctly rounded
// result for |x| below 1e6 radians; larger arguments, which no angle of a
// scene is, go to the C library.
#ifndef ORVU_PLATFORM_ORBIT_PORTABLE_TRIG_H
#define ORVU_PLATFORM_ORBIT_PORTABLE_TRIG_H

// Both at once: one argument reduction. NaN and infinities give NaN.
void PortableSinCos(double x, double* sine, double* cosine);
double PortableSin(double x);
double PortableCos(double x);

// atan2 from basic operations, for omega and kappa: within two units in
// the last place of the C library's; the quadrant and signed zeros as
// atan2 gives them. Infinite arguments, which no rotation matrix holds, go
// to the C library.
double PortableAtan2(double y, double x);

#endif
