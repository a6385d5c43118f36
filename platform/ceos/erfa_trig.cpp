// The sines, cosines and arctangents ERFA calls in the platform. Its
// static library is linked with the C library's names renamed to these
// (cmake/ErfaPortableTrig.cmake): glibc and the Windows runtime round some
// sines differently in the last bit, and inside the precession-nutation
// matrix such a bit reaches the attitude fitted to a leader, by hundreds of
// units in the last place of omega, phi and kappa. These are the sine,
// cosine and arctangent of basic operations that the rest of the
// derivation uses, so every build derives the same records.
#include "orbit/portable_trig.h"

extern "C" {

double orvu_erfa_sin(double x);
double orvu_erfa_cos(double x);
void orvu_erfa_sincos(double x, double* sine, double* cosine);
double orvu_erfa_atan2(double y, double x);

double orvu_erfa_sin(double x) { return PortableSin(x); }

double orvu_erfa_cos(double x) { return PortableCos(x); }

// The compiler joins a sine and a cosine of one angle into sincos; both
// halves are the ones sin and cos give, so the join changes no bit.
void orvu_erfa_sincos(double x, double* sine, double* cosine) { PortableSinCos(x, sine, cosine); }

double orvu_erfa_atan2(double y, double x) { return PortableAtan2(y, x); }

}  // extern "C"
