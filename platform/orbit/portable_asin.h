// Arcsine from IEEE basic operations only (+, -, *, / and sqrt, each
// correctly rounded everywhere), so that it has the same bits on every
// system. The C libraries' asin and atan2 are not correctly rounded alike:
// glibc's and the Windows runtime's differ in the last bit for some of the
// attitudes a scene holds, and the model's angles must not depend on the
// system that computed them. Within two units in the last place of the
// correctly rounded arcsine (the series is near-exact below 1/2; above, the
// rounding of sqrt((1 - x) / 2) costs up to one more).
#ifndef ORVU_PLATFORM_ORBIT_PORTABLE_ASIN_H
#define ORVU_PLATFORM_ORBIT_PORTABLE_ASIN_H

// x is clamped to [-1, 1]; NaN gives NaN.
double PortableAsin(double x);

#endif
