// Linear least squares for the small fits the pushbroom model makes when it
// is built.
#ifndef ORVU_PLATFORM_LEAST_SQUARES_H
#define ORVU_PLATFORM_LEAST_SQUARES_H

namespace orvu_pushbroom {

// Minimises |A x - b| for each of `sets` right-hand sides. A is rows x cols,
// row by row; b holds the sets side by side (rows x sets); x receives
// cols x sets. False when rows < cols, A is rank-deficient to working
// precision, or the work space cannot be had.
bool SolveLeastSquares(const double* a, int rows, int cols, const double* b, int sets, double* x);

}  // namespace orvu_pushbroom

#endif
