// The report's own look at the ephemeris around the imaging interval: the
// five nodes nearest to it, the five-point Lagrange curve through them
// (the interpolation the samples come from), and a least-squares
// Chebyshev fit of all nodes, of higher order, to compare it with.
#ifndef ORVU_HOST_REPORT_ORBIT_FIT_H
#define ORVU_HOST_REPORT_ORBIT_FIT_H

#include <cstddef>
#include <vector>

// One ephemeris node: time in seconds from the sweep start, position and
// velocity.
struct FitNode {
    double t;
    double value[6];
};

// Indices of the `count` nodes nearest to `t` (fewer when there are
// fewer), in time order.
std::vector<std::size_t> NearestNodes(const std::vector<FitNode>& nodes, double t, std::size_t count);

// The Lagrange polynomial through the chosen nodes, component k, at t.
double LagrangeAt(const std::vector<FitNode>& nodes, const std::vector<std::size_t>& chosen, int k,
                  double t);

// A least-squares Chebyshev series per component over all nodes.
struct ChebyshevFit {
    double low = 0, high = 0;
    int degree = -1;  // -1: no fit
    std::vector<double> coefficients[6];
};

// Degree min(maxDegree, nodes - 3); no fit with fewer than 8 nodes, equal
// times, or a singular system.
ChebyshevFit FitAllNodes(const std::vector<FitNode>& nodes, int maxDegree);

double ChebyshevAt(const ChebyshevFit& fit, int k, double t);

#endif
