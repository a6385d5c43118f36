// Five-point Lagrange interpolation over the resampling window.
//
// The window holds 25 columns of five doubles (column 0 the abscissae,
// columns 1..24 the ordinates). Evaluating it literally repeats work: each
// denominator is the same for every x of one window, and each numerator is
// the same for all 24 columns of one x. LagrangeWindowPrepare computes the
// denominators once and EvaluateLagrangeWindow forms each x's numerators
// once; every value still comes from exactly the operations of
// LagrangeInterpolate in exactly its order, so the bits are identical.
#ifndef ORVU_MODEL_LAGRANGE_H
#define ORVU_MODEL_LAGRANGE_H

#include <cstdint>

enum { kWindowNodes = 5, kWindowColumns = 25, kWindowOrdinates = 24 };

// The value at x of the polynomial through the n points (X[i], Y[i]);
// 0.0 when n is 0. Equal abscissae give a non-finite value.
double LagrangeInterpolate(double x, const double* abscissae, const double* ordinates,
                           uint32_t n);

struct LagrangeWindow {
    double columns[kWindowColumns][kWindowNodes];  // column-major, as filled
    // Derived by LagrangeWindowPrepare:
    double denominators[kWindowNodes];
    double rows[kWindowNodes][kWindowOrdinates];   // ordinates, node by node
};

void LagrangeWindowPrepare(LagrangeWindow& window);

// out[k] = LagrangeInterpolate(x, columns[0], columns[k + 1], 5), k = 0..23.
void EvaluateLagrangeWindow(const LagrangeWindow& window, double x,
                            double out[kWindowOrdinates]);

typedef void (*WindowEvaluator)(const LagrangeWindow& window, double x,
                                double out[kWindowOrdinates]);

#endif
