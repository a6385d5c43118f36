#include "geometry/scene_fixture.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMu = 3.986004418e14;
constexpr double kEarthRate = 7.2921151467e-5;
constexpr double kA = 6378137.0;
constexpr double kF = 1.0 / 298.257222101;
constexpr double kOrbitRadius = kA + 691650.0;
constexpr double kInclination = 98.16 * kPi / 180.0;
constexpr double kNode = 0.3;
constexpr double kSiderealAtStart = 1.1;

using Mat = std::array<double, 9>;

Mat Mul(const Mat& a, const Mat& b) {
    Mat out{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) out[3 * i + j] += a[3 * i + k] * b[3 * k + j];
    return out;
}

Mat RotX(double a) { return {1, 0, 0, 0, std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a)}; }
Mat RotY(double a) { return {std::cos(a), 0, std::sin(a), 0, 1, 0, -std::sin(a), 0, std::cos(a)}; }

void Apply(const double m[9], const double v[3], double out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = m[3 * i] * v[0] + m[3 * i + 1] * v[1] + m[3 * i + 2] * v[2];
}

void Cross(const double a[3], const double b[3], double out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// omega, phi, kappa of P = Rx(omega) Ry(phi) Rz(kappa), written here from
// the convention rather than taken from the library under test.
void Angles(const double p[9], double* omega, double* phi, double* kappa) {
    const double s = p[2] > 1.0 ? 1.0 : (p[2] < -1.0 ? -1.0 : p[2]);
    *phi = std::asin(s);
    *omega = std::atan2(-p[5], p[8]);
    *kappa = std::atan2(-p[1], p[0]);
}

}  // namespace

SceneFixture::SceneFixture(const SceneSpec& spec) : spec_(spec) {
    // Camera x across track (body y), boresight along body z, then the
    // view tilts about the body's pitch and roll axes.
    const Mat base = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    const Mat s = Mul(RotX(spec.viewRoll), Mul(RotY(spec.viewPitch), base));
    std::memcpy(alignment_, s.data(), sizeof(alignment_));
    double last = spec.lastSampleTime;
    if (last == 0.0) last = spec.numRows * spec.scanLineInterval + 2.0 * spec.sampleInterval;
    for (int i = 0;; ++i) {
        const double t = spec.firstSampleTime + i * spec.sampleInterval;
        if (t > last + 1e-9) break;
        OrbitSample sample{};
        double pos[3], vel[3], rot[9];
        State(t, pos, vel, rot);
        sample.time = t;
        sample.x = pos[0]; sample.y = pos[1]; sample.z = pos[2];
        sample.vx = vel[0]; sample.vy = vel[1]; sample.vz = vel[2];
        Angles(rot, &sample.omega, &sample.phi, &sample.kappa);
        samples_.push_back(sample);
    }
    std::memset(&params_, 0, sizeof(params_));
    params_.startSecondsOfDay = 3600.0;
    params_.scanLineInterval = spec.scanLineInterval;
    params_.numColumns = spec.numColumns;
    params_.numRows = spec.numRows;
    params_.sensorScalar = spec.focalLength;
    params_.pixelSize = spec.pixelSize;
    const double p = spec.pixelSize;
    const double io[6] = {p, 0.0, -(spec.columnOffset * p), 0.0, -p, spec.rowOffset * p};
    std::memcpy(params_.interiorOrientation, io, sizeof(io));
    // The record's reordering: element k is minus source element kSource[k].
    static const int kSource[9] = {3, 0, 6, 4, 1, 7, 5, 2, 8};
    for (int k = 0; k < 9; ++k) params_.sensorMatrix[k] = -alignment_[kSource[k]];
    params_.sampleCount = static_cast<int32_t>(samples_.size());
    params_.samples = samples_.data();
}

void SceneFixture::State(double t, double position[3], double velocity[3],
                         double rotation[9]) const {
    const double n = std::sqrt(kMu / (kOrbitRadius * kOrbitRadius * kOrbitRadius));
    const double u = spec_.argumentOfLatitude + n * t;
    const double node[3] = {std::cos(kNode), std::sin(kNode), 0.0};
    const double across[3] = {-std::sin(kNode) * std::cos(kInclination),
                              std::cos(kNode) * std::cos(kInclination), std::sin(kInclination)};
    double r[3], v[3];
    for (int k = 0; k < 3; ++k) {
        r[k] = kOrbitRadius * (std::cos(u) * node[k] + std::sin(u) * across[k]);
        v[k] = kOrbitRadius * n * (-std::sin(u) * node[k] + std::cos(u) * across[k]);
    }
    double z[3], x[3], y[3];
    const double vn = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int k = 0; k < 3; ++k) {
        z[k] = -r[k] / kOrbitRadius;
        x[k] = v[k] / vn;
    }
    Cross(z, x, y);
    const Mat body = {x[0], y[0], z[0], x[1], y[1], z[1], x[2], y[2], z[2]};
    const double g = kSiderealAtStart + kEarthRate * t;
    const Mat earth = {std::cos(g), std::sin(g), 0, -std::sin(g), std::cos(g), 0, 0, 0, 1};
    const Mat earthRate = {-std::sin(g), std::cos(g), 0, -std::cos(g), -std::sin(g), 0, 0, 0, 0};
    const Mat p = Mul(earth, body);
    std::memcpy(rotation, p.data(), sizeof(double) * 9);
    Apply(earth.data(), r, position);
    double rv[3], wr[3];
    Apply(earth.data(), v, rv);
    Apply(earthRate.data(), r, wr);
    for (int k = 0; k < 3; ++k) velocity[k] = rv[k] + kEarthRate * wr[k];
}

void SceneFixture::TruthRay(double column, double row, std::array<double, 3>* origin,
                            std::array<double, 3>* direction) const {
    double vel[3], rot[9];
    State(row * spec_.scanLineInterval, origin->data(), vel, rot);
    const double p = spec_.pixelSize;
    const double camera[3] = {p * column - spec_.columnOffset * p, spec_.rowOffset * p,
                              spec_.focalLength};
    double body[3];
    Apply(alignment_, camera, body);
    Apply(rot, body, direction->data());
}

std::array<double, 3> SceneFixture::TruthGroundPoint(double column, double row) const {
    std::array<double, 3> pos{}, d{};
    TruthRay(column, row, &pos, &d);
    const double b = kA * (1.0 - kF);
    const double o[3] = {pos[0] / kA, pos[1] / kA, pos[2] / b};
    const double e[3] = {d[0] / kA, d[1] / kA, d[2] / b};
    const double qa = e[0] * e[0] + e[1] * e[1] + e[2] * e[2];
    const double qb = 2.0 * (o[0] * e[0] + o[1] * e[1] + o[2] * e[2]);
    const double qc = o[0] * o[0] + o[1] * o[1] + o[2] * o[2] - 1.0;
    const double s = (-qb - std::sqrt(qb * qb - 4.0 * qa * qc)) / (2.0 * qa);
    return {pos[0] + s * d[0], pos[1] + s * d[1], pos[2] + s * d[2]};
}

std::array<double, 3> EarthFixedOf(double latitudeDeg, double longitudeDeg, double height) {
    const double lat = latitudeDeg * kPi / 180.0, lon = longitudeDeg * kPi / 180.0;
    const double e2 = kF * (2.0 - kF);
    const double n = kA / std::sqrt(1.0 - e2 * std::sin(lat) * std::sin(lat));
    return {(n + height) * std::cos(lat) * std::cos(lon), (n + height) * std::cos(lat) * std::sin(lon),
            (n * (1.0 - e2) + height) * std::sin(lat)};
}

double Distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

double DistanceFromLine(const std::array<double, 3>& point, const std::array<double, 3>& origin,
                        const std::array<double, 3>& direction) {
    double w[3], c[3];
    for (int k = 0; k < 3; ++k) w[k] = point[k] - origin[k];
    Cross(w, direction.data(), c);
    const double n = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                               direction[2] * direction[2]);
    return std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]) / n;
}
