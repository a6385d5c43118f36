// Regularised linear least squares for the RPC fit: min |A x - b|^2 +
// (lambda s_max)^2 |D x|^2, D scaling each column of A to unit length, by
// the singular value decomposition of the scaled A (Eigen's JacobiSVD).
#ifndef ORVU_HOST_RPC_SOLVE_H
#define ORVU_HOST_RPC_SOLVE_H

#include <vector>

struct RidgeSystem {
    int rows = 0, columns = 0;
    std::vector<double> a;   // column by column: a[j * rows + i]
    std::vector<double> b;   // rows values
};

struct RidgeAnswer {
    std::vector<double> x;
    double condition = 0.0;  // s_max / s_min of the scaled A (infinite when singular)
};

// False when the system is empty, not finite, or has a zero column.
bool SolveRidge(const RidgeSystem& system, double lambda, RidgeAnswer* answer);

#endif
