#include "ceos/derive_conversion.h"

#include <cmath>

#if ORVU_HAVE_ERFA
#include <erfa.h>
#endif

namespace ceos {

bool DerivedConversionAvailable() { return ORVU_HAVE_ERFA != 0; }

const char* DerivedConversionMethod() {
    return "IAU 2006/2000A precession-nutation (ERFA eraPnm06a) with the equation of the "
           "equinoxes folded in, UTC as UT1 on days of 86400 s, TT from UTC";
}

#if ORVU_HAVE_ERFA

bool DerivedSecondMatrixJd(double ut1a, double ut1b, double tta, double ttb, double n[9]) {
    double npb[3][3];
    eraPnm06a(tta, ttb, npb);
    // Everything of the sidereal rotation that the 1982 mean angle lacks.
    const double rest = eraGst06a(ut1a, ut1b, tta, ttb) - eraGmst82(ut1a, ut1b);
    eraRz(rest, npb);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            if (!std::isfinite(npb[r][c])) return false;
            n[r * 3 + c] = npb[r][c];
        }
    return true;
}

namespace {

// UT1, taken as UTC, counts calendar days of 86400 s, as the model's own
// sidereal angle does. ERFA's "UTC" quasi Julian date stretches a day with a
// leap second to 86401 s, so late on such a day it lags the calendar by up
// to a second, 15" of Earth rotation: only TT comes from it.
bool JulianDates(const UtcDateTime& utc, double* u1, double* u2, double* t1, double* t2) {
    double q1 = 0.0, q2 = 0.0, a1 = 0.0, a2 = 0.0;
    const double seconds = utc.seconds;
    if (!(seconds >= 0.0 && seconds < 61.0)) return false;
    if (eraDtf2d("UTC", utc.year, utc.month, utc.day, utc.hour, utc.minute, seconds, &q1, &q2) < 0 ||
        eraCal2jd(utc.year, utc.month, utc.day, u1, u2) != 0) {
        return false;
    }
    // The split and the sum of ERFA's own date, so that other days keep their bits.
    *u1 += *u2;
    *u2 = (60.0 * static_cast<double>(60 * utc.hour + utc.minute) + seconds) / 86400.0;
    return eraUtctai(q1, q2, &a1, &a2) >= 0 && eraTaitt(a1, a2, t1, t2) == 0;
}

}  // namespace

bool DerivedInertialToEarthFixed(const UtcDateTime& utc, double m[9]) {
    double u1 = 0.0, u2 = 0.0, t1 = 0.0, t2 = 0.0, n[9];
    if (!JulianDates(utc, &u1, &u2, &t1, &t2) || !DerivedSecondMatrixJd(u1, u2, t1, t2, n)) return false;
    double r[3][3] = {{n[0], n[1], n[2]}, {n[3], n[4], n[5]}, {n[6], n[7], n[8]}};
    eraRz(eraGmst82(u1, u2), r);
    for (int k = 0; k < 9; ++k) m[k] = r[k / 3][k % 3];
    return true;
}

bool DerivedSecondMatrix(const UtcDateTime& utc, double n[9]) {
    double u1 = 0.0, u2 = 0.0, t1 = 0.0, t2 = 0.0;
    return JulianDates(utc, &u1, &u2, &t1, &t2) && DerivedSecondMatrixJd(u1, u2, t1, t2, n);
}

#else

bool DerivedSecondMatrixJd(double, double, double, double, double[9]) { return false; }
bool DerivedSecondMatrix(const UtcDateTime&, double[9]) { return false; }
bool DerivedInertialToEarthFixed(const UtcDateTime&, double[9]) { return false; }

#endif

}  // namespace ceos
