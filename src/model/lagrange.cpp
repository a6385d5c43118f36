// Lagrange interpolation, literal and with shared products.
#include "model/lagrange.h"

#include <cstddef>
#include <cstring>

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

namespace {

// Two columns at a time: each lane does exactly the scalar steps, a
// product, a quotient and a sum, each rounded on its own (no fused
// multiply-add), so the bits are those of the column-by-column form.
typedef double Pair __attribute__((vector_size(16)));
static_assert(kWindowOrdinates % 2 == 0, "columns go in pairs");

Pair LoadPair(const double* p) {
    Pair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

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
    constexpr int kPairs = kWindowOrdinates / 2;
    Pair sums[kPairs];
    for (int k = 0; k < kPairs; ++k) sums[k] = Pair{0.0, 0.0};
    // Node by node, so the inner loop runs across columns; each column still
    // accumulates its five terms in ascending node order.
    for (int i = 0; i < kWindowNodes; ++i) {
        const Pair num = {numerators[i], numerators[i]};
        const Pair den = {window.denominators[i], window.denominators[i]};
        const double* row = window.rows[i];
        for (std::ptrdiff_t k = 0; k < kPairs; ++k) sums[k] = sums[k] + (num * LoadPair(row + 2 * k)) / den;
    }
    std::memcpy(out, sums, sizeof sums);
}
