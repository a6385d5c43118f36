// Lagrange interpolation, literal and with shared products.
#include "model/lagrange.h"

double LagrangeInterpolate(double x, const double* abscissae, const double* ordinates,
                           uint32_t n) {
    double sum = 0.0;
    if (n == 0) return 0.0;
    for (uint32_t i = 0; i < n; ++i) {
        double num = 1.0;
        double den = 1.0;
        for (uint32_t j = 0; j < n; ++j) {
            if (j == i) continue;
            num = num * (x - abscissae[j]);
            den = den * (abscissae[i] - abscissae[j]);
        }
        sum = sum + (num * ordinates[i]) / den;
    }
    return sum;
}

void LagrangeWindowPrepare(LagrangeWindow& window) {
    const double* abscissae = window.columns[0];
    for (int i = 0; i < kWindowNodes; ++i) {
        double den = 1.0;
        for (int j = 0; j < kWindowNodes; ++j) {
            if (j == i) continue;
            den = den * (abscissae[i] - abscissae[j]);
        }
        window.denominators[i] = den;
        for (int k = 0; k < kWindowOrdinates; ++k) window.rows[i][k] = window.columns[k + 1][i];
    }
}

void EvaluateLagrangeWindow(const LagrangeWindow& window, double x,
                            double out[kWindowOrdinates]) {
    const double* abscissae = window.columns[0];
    double numerators[kWindowNodes];
    for (int i = 0; i < kWindowNodes; ++i) {
        double num = 1.0;
        for (int j = 0; j < kWindowNodes; ++j) {
            if (j == i) continue;
            num = num * (x - abscissae[j]);
        }
        numerators[i] = num;
    }
    double sums[kWindowOrdinates];
    for (int k = 0; k < kWindowOrdinates; ++k) sums[k] = 0.0;
    // Node by node, so the inner loop runs across columns; each column still
    // accumulates its five terms in ascending node order.
    for (int i = 0; i < kWindowNodes; ++i) {
        const double num = numerators[i];
        const double den = window.denominators[i];
        const double* row = window.rows[i];
        for (int k = 0; k < kWindowOrdinates; ++k) sums[k] = sums[k] + (num * row[k]) / den;
    }
    for (int k = 0; k < kWindowOrdinates; ++k) out[k] = sums[k];
}
