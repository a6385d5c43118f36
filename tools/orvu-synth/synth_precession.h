// The writer's precession-nutation N (inertial to true of date), from the
// same model the reader derives its matrices with: IAU 2006/2000A (ERFA),
// with the part of the Earth's rotation that the IAU 1982 mean sidereal
// angle leaves out folded in, so that EarthRotation(t) · N is the full
// inertial to Earth-fixed rotation less polar motion. UTC is taken as UT1,
// on calendar days of 86400 s.
#ifndef ORVU_SYNTH_PRECESSION_H
#define ORVU_SYNTH_PRECESSION_H

#include "synth_math.h"
#include "synth_time.h"

namespace synth {

// Throws std::invalid_argument for an instant ERFA cannot convert.
Mat3 PrecessionNutationAt(Instant t);

}  // namespace synth

#endif
