// Precession-nutation matrices derived from the time alone, for datasets
// whose supplementary file does not carry them in our layout.
//
// The model is IAU 2006 precession with IAU 2000A nutation, equinox based
// (ERFA's eraPnm06a, frame bias included), evaluated at TT. The parameter
// assembly turns true-of-date into Earth-fixed coordinates by the IAU 1982
// mean sidereal angle of UTC alone, so the derived matrix also carries the
// rest of the Earth's rotation: the equation of the equinoxes and the small
// difference between the 1982 mean angle and the IAU 2006 one,
//   N = Rz(GST06A(UT1, TT) − GMST82(UT1)) · NPB06A(TT),
// so that Rz(GMST82) · N is the full rotation from the inertial frame to the
// Earth-fixed one, less polar motion. UT1 is taken as UTC, as everywhere in
// this system, on calendar days of 86400 s (a leap second's day too); TT = UTC + (TAI − UTC) + 32.184 s, with ERFA's leap seconds.
#ifndef ORVU_PLATFORM_CEOS_DERIVE_CONVERSION_H
#define ORVU_PLATFORM_CEOS_DERIVE_CONVERSION_H

#include "orvu/records.h"

namespace ceos {

// False when this build has no ERFA (a cross build without it).
bool DerivedConversionAvailable();

// The name of the method, for the record's provenance.
const char* DerivedConversionMethod();

// N at a UTC instant, row by row; false when the date is outside what ERFA
// converts (before 1960 or not a calendar date) or ERFA is absent.
bool DerivedSecondMatrix(const UtcDateTime& utc, double n[9]);

// M = Rz(GMST82) · N, inertial to Earth-fixed less polar motion, at a UTC
// instant; false as above.
bool DerivedInertialToEarthFixed(const UtcDateTime& utc, double m[9]);

// N from two-part Julian dates of UT1 and TT, for checks against values
// published for given dates.
bool DerivedSecondMatrixJd(double ut1a, double ut1b, double tta, double ttb, double n[9]);

}  // namespace ceos

#endif
