#include "synth_orbit.h"

#include <cmath>

namespace synth {
namespace {

double EccentricAnomaly(double meanAnomaly, double e) {
    double ea = meanAnomaly;
    for (int i = 0; i < 30; ++i) {
        const double step = (ea - e * std::sin(ea) - meanAnomaly) / (1.0 - e * std::cos(ea));
        ea -= step;
        if (std::fabs(step) < 1e-15) break;
    }
    return ea;
}

}  // namespace

State InertialState(const Orbit& orbit, Instant t) {
    const double a = orbit.semiMajorAxis;
    const double e = orbit.eccentricity;
    const double meanMotion = std::sqrt(kEarthMu / (a * a * a));
    const double dt = static_cast<double>(t - orbit.epoch) / 1e6;
    const double ea = EccentricAnomaly(orbit.meanAnomalyAtEpoch + meanMotion * dt, e);
    const double b = a * std::sqrt(1.0 - e * e);
    const double eaRate = meanMotion / (1.0 - e * std::cos(ea));
    const Vec3 pos{a * (std::cos(ea) - e), b * std::sin(ea), 0.0};
    const Vec3 vel{-a * std::sin(ea) * eaRate, b * std::cos(ea) * eaRate, 0.0};
    const Mat3 toInertial = Multiply(Multiply(RotZ(orbit.ascendingNode), RotX(orbit.inclination)),
                                     RotZ(orbit.argumentOfPerigee));
    return {Apply(toInertial, pos), Apply(toInertial, vel)};
}

Mat3 EarthRotation(Instant t) {
    const double g = GreenwichMeanSiderealAngle(t);
    const double c = std::cos(g), s = std::sin(g);
    return {c, s, 0, -s, c, 0, 0, 0, 1};
}

Mat3 EarthRotationRate(Instant t) {
    const double g = GreenwichMeanSiderealAngle(t);
    const double w = SiderealRate();
    const double c = std::cos(g), s = std::sin(g);
    return {-s * w, c * w, 0, -c * w, -s * w, 0, 0, 0, 0};
}

State EarthFixedState(const State& inertial, const Mat3& n, Instant t) {
    const Mat3 r = EarthRotation(t);
    const Vec3 rT = Apply(n, inertial.position);
    const Vec3 vT = Apply(n, inertial.velocity);
    return {Apply(r, rT), Add(Apply(r, vT), Apply(EarthRotationRate(t), rT))};
}

Mat3 LocalVerticalAttitude(const State& inertial) {
    const Vec3 z = Scale(Unit(inertial.position), -1.0);
    const Vec3 y = Scale(Unit(Cross(inertial.position, inertial.velocity)), -1.0);
    const Vec3 x = Cross(y, z);
    return FromRows(x, y, z);
}

Vec3 LocalVerticalRate(const State& inertial) {
    const double r = Norm(inertial.position);
    const double h = Norm(Cross(inertial.position, inertial.velocity));
    return {0.0, -h / (r * r), 0.0};
}

Quaternion QuaternionOf(const Mat3& a, const Quaternion& near) {
    // Shepperd: take the largest of the four squared components first.
    const double tr = a[0] + a[4] + a[8];
    const double c4 = 1.0 + tr, c1 = 1.0 + a[0] - a[4] - a[8];
    const double c2 = 1.0 - a[0] + a[4] - a[8], c3 = 1.0 - a[0] - a[4] + a[8];
    Quaternion q{};
    if (c4 >= c1 && c4 >= c2 && c4 >= c3) {
        q.q4 = 0.5 * std::sqrt(c4);
        const double k = 0.25 / q.q4;
        q = {(a[5] - a[7]) * k, (a[6] - a[2]) * k, (a[1] - a[3]) * k, q.q4};
    } else if (c1 >= c2 && c1 >= c3) {
        q.q1 = 0.5 * std::sqrt(c1);
        const double k = 0.25 / q.q1;
        q = {q.q1, (a[1] + a[3]) * k, (a[2] + a[6]) * k, (a[5] - a[7]) * k};
    } else if (c2 >= c3) {
        q.q2 = 0.5 * std::sqrt(c2);
        const double k = 0.25 / q.q2;
        q = {(a[1] + a[3]) * k, q.q2, (a[5] + a[7]) * k, (a[6] - a[2]) * k};
    } else {
        q.q3 = 0.5 * std::sqrt(c3);
        const double k = 0.25 / q.q3;
        q = {(a[2] + a[6]) * k, (a[5] + a[7]) * k, q.q3, (a[1] - a[3]) * k};
    }
    if (q.q1 * near.q1 + q.q2 * near.q2 + q.q3 * near.q3 + q.q4 * near.q4 < 0.0)
        q = {-q.q1, -q.q2, -q.q3, -q.q4};
    return q;
}

Mat3 AttitudeMatrixOf(const Quaternion& q) {
    const double a = q.q1, b = q.q2, c = q.q3, d = q.q4;
    return {a * a - b * b - c * c + d * d, 2 * (a * b + c * d), 2 * (a * c - b * d),
            2 * (a * b - c * d), -a * a + b * b - c * c + d * d, 2 * (b * c + a * d),
            2 * (a * c + b * d), 2 * (b * c - a * d), -a * a - b * b + c * c + d * d};
}

}  // namespace synth
