// The last word on a rounding the double-double arcsine cannot settle:
// which side of the midpoint between two doubles asin(a) lies, decided by
// comparing a with the sine of that midpoint, computed in 256-bit fixed
// point from integer operations. asin is increasing, so asin(a) > m exactly
// when a > sin(m). Rarely needed (a few arguments in a million), and slow.
#ifndef ORVU_PLATFORM_ORBIT_ASIN_MIDPOINT_H
#define ORVU_PLATFORM_ORBIT_ASIN_MIDPOINT_H

// The correctly rounded asin(a) for 2^-27 <= a < 1, given a candidate
// within one unit in the last place of it (in [0.5, pi/2] or below).
double AsinRoundedNear(double a, double candidate);

#endif
