#include "report/attitude.h"

namespace {

void Cross(const double a[3], const double b[3], double out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

bool Normalise(double v[3]) {
    const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(n > 0) || !std::isfinite(n)) return false;
    for (int i = 0; i < 3; ++i) v[i] /= n;
    return true;
}

void Multiply(const double a[9], const double b[9], double out[9]) {
    for (size_t r = 0; r < 3; ++r) {
        for (size_t c = 0; c < 3; ++c) {
            out[3 * r + c] = a[3 * r] * b[c] + a[3 * r + 1] * b[3 + c] + a[3 * r + 2] * b[6 + c];
        }
    }
}

void Apply(const double m[9], const double v[3], double out[3]) {
    for (size_t i = 0; i < 3; ++i) out[i] = m[3 * i] * v[0] + m[3 * i + 1] * v[1] + m[3 * i + 2] * v[2];
}

}  // namespace

bool OrbitalFrame(const OrbitSample& s, double axes[9]) {
    const double r[3] = {s.x, s.y, s.z}, v[3] = {s.vx, s.vy, s.vz};
    double z[3] = {-r[0], -r[1], -r[2]}, y[3], x[3];
    Cross(v, r, y);  // -(r x v)
    if (!Normalise(z) || !Normalise(y)) return false;
    Cross(y, z, x);
    for (int i = 0; i < 3; ++i) {
        axes[i] = x[i];
        axes[3 + i] = y[i];
        axes[6 + i] = z[i];
    }
    return true;
}

void SampleRotation(const OrbitSample& s, double p[9]) {
    const double cw = std::cos(s.omega), sw = std::sin(s.omega);
    const double cf = std::cos(s.phi), sf = std::sin(s.phi);
    const double ck = std::cos(s.kappa), sk = std::sin(s.kappa);
    const double rx[9] = {1, 0, 0, 0, cw, -sw, 0, sw, cw};
    const double ry[9] = {cf, 0, sf, 0, 1, 0, -sf, 0, cf};
    const double rz[9] = {ck, -sk, 0, sk, ck, 0, 0, 0, 1};
    double xy[9];
    Multiply(rx, ry, xy);
    Multiply(xy, rz, p);
}

bool SampleOrbitalAngles(const OrbitSample& s, OrbitalAngles* out) {
    double axes[9], p[9], m[9];
    if (!OrbitalFrame(s, axes)) return false;
    SampleRotation(s, p);
    Multiply(axes, p, m);
    const double sinPitch = -m[6];
    if (!std::isfinite(sinPitch)) return false;
    out->pitch = std::asin(sinPitch < -1 ? -1 : sinPitch > 1 ? 1 : sinPitch);
    out->roll = std::atan2(m[7], m[8]);
    out->yaw = std::atan2(m[3], m[0]);
    return true;
}

bool PixelLookAngles(const OrbitSample& s, const double alignment[9],
                     const double io[6], double focalLength, double column, LookAngles* out) {
    double axes[9], p[9];
    if (!OrbitalFrame(s, axes)) return false;
    SampleRotation(s, p);
    const double camera[3] = {io[0] * column + io[2], io[3] * column + io[5], focalLength};
    double body[3], earth[3], look[3];
    Apply(alignment, camera, body);
    Apply(p, body, earth);
    Apply(axes, earth, look);
    if (!Normalise(look) || !(look[2] > 0)) return false;
    out->offNadir = std::acos(look[2] > 1 ? 1 : look[2]);
    out->alongTrack = std::atan2(look[0], look[2]);
    out->acrossTrack = std::atan2(look[1], look[2]);
    return true;
}

const char* ViewOfTilt(double alongTrack) {
    constexpr double kOblique = 10.0 * 3.14159265358979323846 / 180.0;
    if (!std::isfinite(alongTrack)) return "unknown";
    if (alongTrack > kOblique) return "forward";
    if (alongTrack < -kOblique) return "backward";
    return "nadir";
}
