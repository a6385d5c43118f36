/*
 * Puts curves through time-tagged nodes of six components in two ways, so that one can be checked
 * against the other. NearestNodes picks indices, and LagrangeAt evaluates the exact polynomial
 * through them. FitAllNodes solves one least-squares system over the whole list, and ChebyshevAt
 * sums the resulting series. The coefficients hold only for the low and high stored beside them,
 * since both steps scale time by those bounds.
 */
#include "report/orbit_fit.h"

#include <algorithm>
#include <cmath>

#include <Eigen/QR>

namespace {

// T0..Tdegree at x in [-1, 1].
std::vector<double> Chebyshev(double x, int degree) {
    std::vector<double> t(static_cast<size_t>(degree) + 1, 1.0);
    if (degree >= 1) t[1] = x;
    for (int k = 2; k <= degree; ++k) t[k] = 2 * x * t[k - 1] - t[k - 2];
    return t;
}

double Normalised(const ChebyshevFit& fit, double t) {
    // Maps low to -1 and high to 1: with low 10 and high 30, t = 25 gives (50 - 40) / 20 = 0.5.
    return (2 * t - fit.low - fit.high) / (fit.high - fit.low);
}

}  // namespace

std::vector<size_t> NearestNodes(const std::vector<FitNode>& nodes, double t, size_t count) {
    std::vector<size_t> order(nodes.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Stable, so of two nodes equally far from t the one earlier in the list wins a place.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return std::fabs(nodes[a].t - t) < std::fabs(nodes[b].t - t);
    });
    order.resize(std::min(count, order.size()));
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return nodes[a].t < nodes[b].t; });
    return order;
}

double LagrangeAt(const std::vector<FitNode>& nodes, const std::vector<size_t>& chosen, int k,
                  double t) {
    double sum = 0;
    for (size_t i : chosen) {
        double weight = 1;
        for (size_t j : chosen) {
            // The weight is 1 at node i's own time and 0 at the other chosen times, which makes
            // the curve meet its nodes.
            if (j != i) weight *= (t - nodes[j].t) / (nodes[i].t - nodes[j].t);
        }
        sum += weight * nodes[i].value[k];
    }
    return sum;
}

ChebyshevFit FitAllNodes(const std::vector<FitNode>& nodes, int maxDegree) {
    ChebyshevFit fit;
    const size_t n = nodes.size();
    if (n < 8 || maxDegree < 1) return fit;
    fit.low = nodes.front().t;
    fit.high = nodes.front().t;
    for (const auto& node : nodes) {
        fit.low = std::min(fit.low, node.t);
        fit.high = std::max(fit.high, node.t);
    }
    if (!(fit.high > fit.low)) return fit;
    // Leaves at least two more equations than coefficients: 8 nodes give degree 5, so 6
    // coefficients.
    const int degree = std::min(maxDegree, static_cast<int>(n) - 3);
    const Eigen::Index rows = static_cast<Eigen::Index>(n), m = degree + 1;
    Eigen::MatrixXd design(rows, m), values(rows, 6);
    for (Eigen::Index i = 0; i < rows; ++i) {
        const FitNode& node = nodes[static_cast<size_t>(i)];
        const auto row = Chebyshev(Normalised(fit, node.t), degree);
        for (Eigen::Index j = 0; j < m; ++j) design(i, j) = row[static_cast<size_t>(j)];
        for (int k = 0; k < 6; ++k) values(i, k) = node.value[k];
    }
    const Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(design);
    if (qr.rank() < m) return fit;  // singular
    const Eigen::MatrixXd solution = qr.solve(values);
    for (int k = 0; k < 6; ++k)
        fit.coefficients[k].assign(solution.col(k).data(), solution.col(k).data() + m);
    fit.degree = degree;
    return fit;
}

double ChebyshevAt(const ChebyshevFit& fit, int k, double t) {
    if (fit.degree < 0) return NAN;
    const auto basis = Chebyshev(Normalised(fit, t), fit.degree);
    double sum = 0;
    for (int j = 0; j <= fit.degree; ++j) sum += fit.coefficients[k][static_cast<size_t>(j)] * basis[static_cast<size_t>(j)];
    return sum;
}
