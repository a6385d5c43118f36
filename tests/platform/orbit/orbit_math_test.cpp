// OrbitMath: the parameter record, quaternion matrices, products and
// omega/phi/kappa on the conventions of docs/geometry.md.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/host_alloc_testing.h"
#include "host/orbit_math.h"

namespace {

using Matrix = std::array<double, 9>;

Matrix Rx(double a) { return {1, 0, 0, 0, std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a)}; }
Matrix Ry(double a) { return {std::cos(a), 0, std::sin(a), 0, 1, 0, -std::sin(a), 0, std::cos(a)}; }
Matrix Rz(double a) { return {std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a), 0, 0, 0, 1}; }

Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix out{};
    MultiplyMatrices(a.data(), b.data(), out.data());
    return out;
}

Matrix FromQuaternion(double q1, double q2, double q3, double q4) {
    Matrix out{};
    QuaternionToMatrix(q1, q2, q3, q4, out.data(), nullptr);
    return out;
}

void ExpectNear(const Matrix& got, const Matrix& expected, double tolerance = 1e-15) {
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(got[k], expected[k], tolerance) << k;
}

TEST(CreateGenericParams, ZeroedRecordOfTheFullSize) {
    HostError* error = nullptr;
    GenericPushbroomParams* p = CreateGenericParams(&error);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(error, nullptr);
    const auto* bytes = reinterpret_cast<const unsigned char*>(p);
    for (size_t b = 0; b < sizeof(GenericPushbroomParams); ++b) ASSERT_EQ(bytes[b], 0) << b;
    ReleaseGenericParams(p);
}

TEST(CreateGenericParams, ExhaustedHeapGivesNullAndAReport) {
    HostError* error = nullptr;
    HostAllocFailAt(1);
    GenericPushbroomParams* p = CreateGenericParams(&error);
    HostAllocFailAt(0);
    EXPECT_EQ(p, nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->severity, 2);
    ErrorDispose(&error);
}

TEST(ReleaseGenericParams, FreesEveryBlockAndIgnoresNull) {
    GenericPushbroomParams* p = CreateGenericParams(nullptr);
    p->dateText = WideDup(u"2006:7:15");
    p->samples = static_cast<OrbitSample*>(HostAlloc(4, sizeof(OrbitSample)));
    p->auxArray = HostAlloc(3, 8);
    ReleaseGenericParams(p);  // leak checkers see any block left behind
    ReleaseGenericParams(nullptr);
}

TEST(QuaternionToMatrix, KnownRotations) {
    const double h = std::sqrt(0.5);
    struct Case { const char* what; double q[4]; Matrix expected; };
    const Case cases[] = {
        {"identity", {0, 0, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        // Body axes turned 90 degrees about z: body x lies along inertial y.
        {"90 about z", {0, 0, h, h}, {0, -1, 0, 1, 0, 0, 0, 0, 1}},
        {"90 about x", {h, 0, 0, h}, {1, 0, 0, 0, 0, -1, 0, 1, 0}},
        {"90 about y", {0, h, 0, h}, {0, 0, 1, 0, 1, 0, -1, 0, 0}},
        {"180 about z", {0, 0, 1, 0}, {-1, 0, 0, 0, -1, 0, 0, 0, 1}},
        {"zero quaternion", {0, 0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"unnormalised", {0, 0, 3, 3}, {0, -1, 0, 1, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNear(FromQuaternion(c.q[0], c.q[1], c.q[2], c.q[3]), c.expected);
    }
}

TEST(QuaternionToMatrix, MatchesTheActiveRotationAboutTheAxis) {
    const double angle = 0.7;
    ExpectNear(FromQuaternion(0, 0, std::sin(angle / 2), std::cos(angle / 2)), Rz(angle));
    ExpectNear(FromQuaternion(std::sin(angle / 2), 0, 0, std::cos(angle / 2)), Rx(angle));
}

TEST(QuaternionToMatrix, OrthonormalWithDeterminantOne) {
    uint64_t state = 7;
    for (int trial = 0; trial < 100; ++trial) {
        double q[4];
        for (double& v : q) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            v = static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5;
        }
        const Matrix m = FromQuaternion(q[0], q[1], q[2], q[3]);
        const Matrix t = {m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]};
        ExpectNear(Multiply(m, t), {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1e-14);
        const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                           m[2] * (m[3] * m[7] - m[4] * m[6]);
        EXPECT_NEAR(det, 1.0, 1e-14);
    }
}

TEST(QuaternionToMatrix, NonFiniteQuaternionGivesIdentityAndAReport) {
    Matrix m{};
    HostError* error = nullptr;
    QuaternionToMatrix(NAN, 0, 0, 1, m.data(), &error);
    ExpectNear(m, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0.0);
    ASSERT_NE(error, nullptr);
    ErrorDispose(&error);
}

TEST(MultiplyMatrices, RowByRowProductAndAliasing) {
    const Matrix a = {1, 2, 3, 4, 5, 6, 7, 8, 10};
    const Matrix b = {-1, 0, 2, 3, 1, 0, 0.5, -2, 1};
    const Matrix expected = {6.5, -4, 5, 14, -7, 14, 22, -12, 24};
    EXPECT_EQ(Multiply(a, b), expected);
    Matrix inPlace = a;
    MultiplyMatrices(inPlace.data(), b.data(), inPlace.data());
    EXPECT_EQ(inPlace, expected);
}

TEST(MatrixToOmegaPhiKappa, RoundTripsAngles) {
    const double angles[][3] = {{0.1, 0.2, 0.3},    {-1.2, 0.4, 2.9},  {3.0, -1.5, -3.0},
                                {0.0, 0.0, 0.0},    {-0.01, 1.2, 1.0}, {2.0, -0.3, -0.5}};
    for (const auto& a : angles) {
        const Matrix p = Multiply(Multiply(Rx(a[0]), Ry(a[1])), Rz(a[2]));
        double omega = 9, phi = 9, kappa = 9;
        MatrixToOmegaPhiKappa(p.data(), &omega, &phi, &kappa, 1);
        EXPECT_NEAR(omega, a[0], 1e-12);
        EXPECT_NEAR(phi, a[1], 1e-12);
        EXPECT_NEAR(kappa, a[2], 1e-12);
    }
}

TEST(MatrixToOmegaPhiKappa, RoundTripsMatrices) {
    const Matrix p = FromQuaternion(0.3, -0.2, 0.5, 0.8);
    double omega = 0, phi = 0, kappa = 0;
    MatrixToOmegaPhiKappa(p.data(), &omega, &phi, &kappa, 1);
    ExpectNear(Multiply(Multiply(Rx(omega), Ry(phi)), Rz(kappa)), p, 1e-14);
}

TEST(MatrixToOmegaPhiKappa, GimbalLockStillReproducesTheMatrix) {
    for (double sign : {1.0, -1.0}) {
        const double w = 0.4;
        // Rx(w) * Ry(sign * pi / 2), written with exact zeros.
        const Matrix p = {0, 0, sign, sign * std::sin(w), std::cos(w), 0,
                          -sign * std::cos(w), std::sin(w), 0};
        double omega = 9, phi = 9, kappa = 9;
        MatrixToOmegaPhiKappa(p.data(), &omega, &phi, &kappa, 1);
        EXPECT_EQ(kappa, 0.0);
        ExpectNear(Multiply(Multiply(Rx(omega), Ry(phi)), Rz(kappa)), p, 1e-15);
    }
}

TEST(MatrixToOmegaPhiKappa, ClampsTheSineAndIgnoresOtherModes) {
    const Matrix tilted = {0, 0, 1.0000000000000002, 0, 1, 0, -1, 0, 0};
    double omega = 9, phi = 9, kappa = 9;
    MatrixToOmegaPhiKappa(tilted.data(), &omega, &phi, &kappa, 1);
    EXPECT_EQ(phi, std::asin(1.0));
    MatrixToOmegaPhiKappa(tilted.data(), &omega, &phi, &kappa, 2);
    EXPECT_EQ(phi, std::asin(1.0));  // unchanged
    omega = phi = kappa = 9;
    MatrixToOmegaPhiKappa(tilted.data(), &omega, &phi, &kappa, 0);
    EXPECT_EQ(omega, 9);
    EXPECT_EQ(phi, 9);
    EXPECT_EQ(kappa, 9);
}

}  // namespace
