#include "orbit/least_squares.h"

#include <new>

#include <Eigen/QR>

namespace orvu_pushbroom {
namespace {

using RowMajor = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// A pivot below this share of the largest carries no information of its
// own: the columns are then dependent to working precision.
constexpr double kRankTolerance = 1.0e-12;
constexpr int kMaxColumns = 64;

}  // namespace

bool SolveLeastSquares(const double* a, int rows, int cols, const double* b, int sets, double* x) {
    if (cols <= 0 || cols > kMaxColumns || rows < cols || sets <= 0) return false;
    // Eigen's work space comes from the heap; a failure there is a fit not
    // made, never an exception through the platform's C interface.
    try {
        const Eigen::Map<const RowMajor> matrix(a, rows, cols);
        const Eigen::Map<const RowMajor> values(b, rows, sets);
        Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(matrix);
        qr.setThreshold(kRankTolerance);
        if (qr.rank() < cols) return false;
        Eigen::Map<RowMajor>(x, cols, sets) = qr.solve(values);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace orvu_pushbroom
