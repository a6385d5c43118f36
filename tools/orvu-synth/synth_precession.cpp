#include "synth_precession.h"

#if ORVU_HAVE_ERFA
#include <erfa.h>
#endif

#include <stdexcept>

namespace synth {

#if ORVU_HAVE_ERFA

Mat3 PrecessionNutationAt(Instant t) {
    const CivilTime c = ToCivil(t);
    double q1 = 0, q2 = 0, u1 = 0, u2 = 0, a1 = 0, a2 = 0, t1 = 0, t2 = 0;
    // UT1 on calendar days of 86400 s, as the writer's sidereal angle counts
    // them; ERFA's UTC date, which stretches a leap second's day, gives TT only.
    if (eraDtf2d("UTC", c.date.year, c.date.month, c.date.day, c.hour, c.minute, c.Seconds(), &q1, &q2) < 0 ||
        eraCal2jd(c.date.year, c.date.month, c.date.day, &u1, &u2) != 0 ||
        eraUtctai(q1, q2, &a1, &a2) < 0 || eraTaitt(a1, a2, &t1, &t2) != 0) {
        throw std::invalid_argument("no precession-nutation for " + FormatIso(t));
    }
    // The split and the sum of ERFA's own date, so that other days keep their bits.
    u1 += u2;
    u2 = (60.0 * static_cast<double>(60 * c.hour + c.minute) + c.Seconds()) / 86400.0;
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
