// Arcsine from IEEE basic operations only (+, -, *, / and sqrt, each
// correctly rounded everywhere) and integer arithmetic, so that it has the
// same bits on every system, and correctly rounded (to nearest): the C
// libraries' asin are not, and not alike, and the model's angles must not
// depend on the system that computed them.
//
// A double-double evaluation of the Maclaurin series (directly up to 1/2,
// above it through asin(a) = pi/2 - 2 asin(sqrt((1 - a) / 2))) gives the
// value to 2^-64 at worst, and where that leaves the rounding open, to
// 2^-77; where that cannot tell the rounding, the side of
// the midpoint is decided by the sine of the midpoint in fixed point
// (asin_midpoint.h).
#ifndef ORVU_PLATFORM_ORBIT_PORTABLE_ASIN_H
#define ORVU_PLATFORM_ORBIT_PORTABLE_ASIN_H

// x is clamped to [-1, 1]; NaN gives NaN.
double PortableAsin(double x);

#endif
