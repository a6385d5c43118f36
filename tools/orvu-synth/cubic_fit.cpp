#include "cubic_fit.h"

#include <cmath>
#include <stdexcept>

namespace synth {
namespace {

constexpr int kTerms = 10;
constexpr int kXDegree[kTerms] = {0, 1, 0, 1, 2, 0, 2, 1, 3, 0};
constexpr int kYDegree[kTerms] = {0, 0, 1, 1, 0, 2, 1, 2, 0, 3};

int TermOf(int xDegree, int yDegree) {
    for (int k = 0; k < kTerms; ++k) {
        if (kXDegree[k] == xDegree && kYDegree[k] == yDegree) return k;
    }
    return -1;
}

long double Binomial(int n, int k) {
    static const int kTable[4][4] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 1, 0}, {1, 3, 3, 1}};
    return kTable[n][k];
}

// The centre and half range of a coordinate, so that the fit runs on
// values in [-1, 1] (raw latitudes and longitudes vary too little around
// their size for a direct fit).
struct Axis {
    double centre, scale;
};

Axis AxisOf(const std::vector<double>& values) {
    double lo = values.front(), hi = values.front();
    for (double v : values) {
        lo = std::fmin(lo, v);
        hi = std::fmax(hi, v);
    }
    const double half = 0.5 * (hi - lo);
    return {0.5 * (lo + hi), half > 0.0 ? half : 1.0};
}

// Coefficients in u = (x - x0) / sx, v = (y - y0) / sy expanded to the
// raw x, y, in long double so that the expansion adds no rounding of note.
std::array<double, 10> ToRaw(const std::array<double, 10>& centred, Axis ax, Axis ay) {
    long double raw[kTerms] = {};
    for (int k = 0; k < kTerms; ++k) {
        const int i = kXDegree[k], j = kYDegree[k];
        const long double base = centred[size_t(k)] / (std::pow((long double)ax.scale, i) * std::pow((long double)ay.scale, j));
        for (int a = 0; a <= i; ++a) {
            for (int b = 0; b <= j; ++b) {
                const long double f = Binomial(i, a) * std::pow(-(long double)ax.centre, i - a) * Binomial(j, b) *
                                      std::pow(-(long double)ay.centre, j - b);
                raw[TermOf(a, b)] += base * f;
            }
        }
    }
    std::array<double, 10> out{};
    for (int k = 0; k < kTerms; ++k) out[size_t(k)] = static_cast<double>(raw[k]);
    return out;
}

double Term(int k, double x, double y) {
    switch (k) {
        case 0: return 1.0;
        case 1: return x;
        case 2: return y;
        case 3: return x * y;
        case 4: return x * x;
        case 5: return y * y;
        case 6: return x * x * y;
        case 7: return x * y * y;
        case 8: return x * x * x;
        default: return y * y * y;
    }
}

using Column = std::vector<double>;

double Dot(const Column& a, const Column& b) {
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i) sum += a[i] * b[i];
    return sum;
}

}  // namespace

namespace {

std::array<double, 10> FitUnit(const std::vector<FitPoint>& points, int maxYDegree);

}  // namespace

std::array<double, 10> FitCubic(const std::vector<FitPoint>& points, int maxYDegree) {
    if (points.empty()) throw std::invalid_argument("too few points for the fit");
    std::vector<double> xs, ys;
    xs.reserve(points.size());
    ys.reserve(points.size());
    for (const FitPoint& p : points) {
        xs.push_back(p.x);
        ys.push_back(p.y);
    }
    const Axis ax = AxisOf(xs), ay = AxisOf(ys);
    std::vector<FitPoint> unit;
    unit.reserve(points.size());
    for (const FitPoint& p : points) unit.push_back({(p.x - ax.centre) / ax.scale, (p.y - ay.centre) / ay.scale, p.value});
    return ToRaw(FitUnit(unit, maxYDegree), ax, ay);
}

namespace {

// The columns of the design matrix, one a used term over the points, each
// divided by its length (kept in scale) so that no term outweighs another.
std::vector<Column> ScaledColumns(const std::vector<FitPoint>& points, const std::vector<int>& used,
                                  std::vector<double>* scale) {
    const size_t n = points.size(), m = used.size();
    std::vector<Column> q(m, Column(n));
    scale->assign(m, 0.0);
    for (size_t j = 0; j < m; ++j) {
        for (size_t i = 0; i < n; ++i) q[j][i] = Term(used[j], points[i].x, points[i].y);
        (*scale)[j] = std::sqrt(Dot(q[j], q[j]));
        if (!((*scale)[j] > 0.0)) throw std::invalid_argument("a term vanishes at every point");
        for (double& e : q[j]) e /= (*scale)[j];
    }
    return q;
}

std::array<double, 10> FitUnit(const std::vector<FitPoint>& points, int maxYDegree) {
    std::vector<int> used;
    for (int k = 0; k < kTerms; ++k) {
        if (kYDegree[k] <= maxYDegree) used.push_back(k);
    }
    const size_t n = points.size(), m = used.size();
    if (n < m) throw std::invalid_argument("too few points for the fit");
    std::vector<double> scale;
    std::vector<Column> q = ScaledColumns(points, used, &scale);
    // Q R = A with R upper triangular; then R c = Qᵀ v.
    std::vector<std::vector<double>> r(m, std::vector<double>(m, 0.0));
    for (size_t j = 0; j < m; ++j) {
        for (size_t k = 0; k < j; ++k) {
            r[k][j] = Dot(q[k], q[j]);
            for (size_t i = 0; i < n; ++i) q[j][i] -= r[k][j] * q[k][i];
        }
        r[j][j] = std::sqrt(Dot(q[j], q[j]));
        if (!(r[j][j] > 1e-13)) throw std::invalid_argument("the points do not determine the fit");
        for (double& e : q[j]) e /= r[j][j];
    }
    Column v(n);
    for (size_t i = 0; i < n; ++i) v[i] = points[i].value;
    std::vector<double> c(m);
    for (size_t j = m; j-- > 0;) {
        double sum = Dot(q[j], v);
        for (size_t k = j + 1; k < m; ++k) sum -= r[j][k] * c[k];
        c[j] = sum / r[j][j];
    }
    std::array<double, 10> out{};
    for (size_t j = 0; j < m; ++j) out[size_t(used[j])] = c[j] / scale[j];
    return out;
}

}  // namespace

}  // namespace synth
