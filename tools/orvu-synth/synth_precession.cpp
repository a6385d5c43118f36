#include "synth_precession.h"

#if ORVU_HAVE_ERFA
#include <erfa.h>
#endif

#include <stdexcept>

namespace synth {

#if ORVU_HAVE_ERFA

Mat3 PrecessionNutationAt(Instant t) {
    const CivilTime c = ToCivil(t);
    double u1 = 0, u2 = 0, a1 = 0, a2 = 0, t1 = 0, t2 = 0;
    if (eraDtf2d("UTC", c.date.year, c.date.month, c.date.day, c.hour, c.minute, c.Seconds(), &u1, &u2) < 0 ||
        eraUtctai(u1, u2, &a1, &a2) < 0 || eraTaitt(a1, a2, &t1, &t2) != 0) {
        throw std::invalid_argument("no precession-nutation for " + FormatIso(t));
    }
    double npb[3][3];
    eraPnm06a(t1, t2, npb);
    eraRz(eraGst06a(u1, u2, t1, t2) - GreenwichMeanSiderealAngle(t), npb);
    return {npb[0][0], npb[0][1], npb[0][2], npb[1][0], npb[1][1], npb[1][2], npb[2][0], npb[2][1], npb[2][2]};
}

#else

// A build without ERFA (a cross build) cannot derive matrices either; its
// writer keeps a small fixed rotation, so that a mix-up of N and its
// transpose still shows in the geometry.
Mat3 PrecessionNutationAt(Instant) {
    return Multiply(Multiply(RotZ(-0.00112), RotY(0.00097)), RotZ(-0.00112));
}

#endif

}  // namespace synth
