// The writer's own geometry: orbit, Earth rotation, attitude, camera.
#include <gtest/gtest.h>

#include <cmath>

#include "synth_scene.h"
#include "synth_sun.h"
#include "cubic_fit.h"
#include "leader_polynomials.h"

#include <array>

using namespace synth;

namespace {

Options PrismOptions(View view = View::Nadir) {
    Options o;
    o.sensor = Sensor::Prism;
    o.view = view;
    o.lines = 1600;
    o.start = *ParseInstant("2006-07-15T01:23:45.500");
    return o;
}

double Distance(const Vec3& a, const Vec3& b) { return Norm(Sub(a, b)); }

}  // namespace

TEST(SynthTime, SiderealAngleAtJ2000) {
    const Instant j2000 = *ParseInstant("2000-01-01T12:00:00");
    EXPECT_NEAR(GreenwichMeanSiderealAngle(j2000) / kDeg, 280.46061837, 1e-8);
}

TEST(SynthTime, SiderealAngleOfAnotherInstantAndMidnight) {
    // 2006-07-15 01:23:45.5 UT: 5.475184670730326 rad by the same IAU 1982 expression.
    EXPECT_NEAR(GreenwichMeanSiderealAngle(*ParseInstant("2006-07-15T01:23:45.5")), 5.475184670730326, 1e-9);
    // Across 0h the angle advances by the sidereal rate, without a jump.
    const Instant midnight = *ParseInstant("2006-07-16T00:00:00");
    double step = GreenwichMeanSiderealAngle(midnight + kMicrosPerSecond) -
                  GreenwichMeanSiderealAngle(midnight - kMicrosPerSecond);
    if (step < 0) step += 2 * kPi;
    EXPECT_NEAR(step, 2.0 * SiderealRate(), 1e-9);
}

TEST(SynthTime, ParsesAndRefusesStartTimes) {
    struct Case {
        const char* text;
        bool ok;
        const char* iso;
    } cases[] = {
        {"2006-07-15T01:23:45.500", true, "2006-07-15T01:23:45.500000"},
        {"2008-02-29T23:59:57", true, "2008-02-29T23:59:57.000000"},
        {"2006-12-31T23:59:59.999999", true, "2006-12-31T23:59:59.999999"},
        {"2007-02-29T00:00:00", false, ""},
        {"2006-13-01T00:00:00", false, ""},
        {"2006-07-15T24:00:00", false, ""},
        {"2006-07-15 01:23:45", false, ""},
        {"2006-07-15T01:23:45.", false, ""},
        {"2006-07-15T01:23:45.1234567", false, ""},
        {"2006-07-15T01:23:4x", false, ""},
    };
    for (const Case& c : cases) {
        const auto t = ParseInstant(c.text);
        ASSERT_EQ(t.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(FormatIso(*t), c.iso);
        }
    }
}

TEST(SynthOrbit, AltitudeAndInclination) {
    const Scene s = BuildScene(PrismOptions());
    EXPECT_DOUBLE_EQ(s.orbit.semiMajorAxis - kGrs80A, 691650.0);
    for (int k = -3; k <= 3; ++k) {
        const State st = InertialStateAt(s, s.sweepStart + k * 600 * kMicrosPerSecond);
        const double r = Norm(st.position);
        EXPECT_LT(std::fabs(r - s.orbit.semiMajorAxis), s.orbit.semiMajorAxis * 0.0011);
        const Vec3 h = Cross(st.position, st.velocity);
        EXPECT_NEAR(std::acos(h[2] / Norm(h)) / kDeg, 98.16, 1e-9);
        // Energy: vis-viva holds on the whole orbit.
        EXPECT_NEAR(Dot(st.velocity, st.velocity), kEarthMu * (2.0 / r - 1.0 / s.orbit.semiMajorAxis), 1e-6);
    }
}

TEST(SynthOrbit, EarthFixedVelocityIsTheRateOfThePosition) {
    const Scene s = BuildScene(PrismOptions());
    const Instant t = s.sweepStart;
    const Instant dt = kMicrosPerSecond / 2;
    const State e = EarthFixedState(InertialStateAt(s, t), s.precessionNutation, t);
    const Vec3 ahead = EarthFixedState(InertialStateAt(s, t + dt), s.precessionNutation, t + dt).position;
    const Vec3 behind = EarthFixedState(InertialStateAt(s, t - dt), s.precessionNutation, t - dt).position;
    const Vec3 numeric = Scale(Sub(ahead, behind), 1.0);
    EXPECT_LT(Distance(numeric, e.velocity), 1e-3);
    // Earth rotation makes the Earth-fixed speed differ from the inertial one.
    EXPECT_GT(std::fabs(Norm(e.velocity) - Norm(InertialStateAt(s, t).velocity)), 50.0);
}

TEST(SynthAttitude, QuaternionReproducesTheLocalVerticalFrame) {
    const Scene s = BuildScene(PrismOptions());
    ASSERT_GT(s.attitude.size(), 300u);
    for (size_t k = 0; k < s.attitude.size(); k += 37) {
        const AttitudeNode& n = s.attitude[k];
        const State st = InertialStateAt(s, n.time);
        const Mat3 a = AttitudeMatrixOf(n.q);
        const Vec3 down = Apply(a, Scale(Unit(st.position), -1.0));
        EXPECT_NEAR(down[2], 1.0, 1e-14);
        const Vec3 flight = Apply(a, Unit(st.velocity));
        EXPECT_GT(flight[0], 0.999999);
        EXPECT_NEAR(flight[1], 0.0, 1e-14);
        EXPECT_NEAR(n.q.q1 * n.q.q1 + n.q.q2 * n.q.q2 + n.q.q3 * n.q.q3 + n.q.q4 * n.q.q4, 1.0, 1e-15);
        if (k > 0) {
            const Quaternion& p = s.attitude[k - 1].q;
            EXPECT_GT(p.q1 * n.q.q1 + p.q2 * n.q.q2 + p.q3 * n.q.q3 + p.q4 * n.q.q4, 0.9999);
        }
    }
}

TEST(SynthAttitude, QuaternionBranchesAgree) {
    // Frames far from identity take every branch of the extraction.
    const Mat3 frames[] = {RotX(3.0), RotY(2.9), RotZ(-3.1), Multiply(RotX(1.0), RotZ(2.0)), RotZ(0.3)};
    for (const Mat3& m : frames) {
        const Mat3 back = AttitudeMatrixOf(QuaternionOf(m, {0, 0, 0, 1}));
        for (int e = 0; e < 9; ++e) EXPECT_NEAR(back[e], m[e], 1e-15);
    }
}

TEST(SynthCamera, NadirRayHitsTheSubSatellitePoint) {
    const Scene s = BuildScene(PrismOptions());
    const Instant t = LineTime(s, 800.0);
    const GroundPoint g = LocatePixel(s, s.camera.columnOffset, t, 800.0);
    const Vec3 r = EarthFixedState(InertialStateAt(s, t), s.precessionNutation, t).position;
    const Vec3 sub = *IntersectEllipsoid(r, Scale(r, -1.0));
    EXPECT_LT(Distance(FromGeodetic(g.geodetic), sub), 1e-3);
    EXPECT_NEAR(g.geodetic.height, 0.0, 1e-6);
}

TEST(SynthCamera, FootprintWidths) {
    struct Case {
        Sensor sensor;
        View view;
        double minKm, maxKm;
    } cases[] = {{Sensor::Prism, View::Nadir, 48.0, 51.0},
                 {Sensor::Prism, View::Forward, 53.0, 57.0},
                 {Sensor::Avnir2, View::Nadir, 68.0, 73.0}};
    for (const Case& c : cases) {
        Options o = PrismOptions(c.view);
        o.sensor = c.sensor;
        o.lines = 100;
        const Scene s = BuildScene(o);
        const double width = Distance(FromGeodetic(s.corners[0].geodetic), FromGeodetic(s.corners[1].geodetic));
        EXPECT_GT(width / 1000.0, c.minKm);
        EXPECT_LT(width / 1000.0, c.maxKm);
    }
}

TEST(SynthCamera, ForwardLooksAheadAndBackwardBehind) {
    const double expected = 691650.0 * std::tan(23.8 * kDeg);
    for (View view : {View::Forward, View::Backward}) {
        const Scene s = BuildScene(PrismOptions(view));
        const Instant t = s.sweepStart;
        const GroundPoint g = LocatePixel(s, s.camera.columnOffset, t, 0.0);
        const State e = EarthFixedState(InertialStateAt(s, t), s.precessionNutation, t);
        const Vec3 sub = *IntersectEllipsoid(e.position, Scale(e.position, -1.0));
        const double along = Dot(Sub(FromGeodetic(g.geodetic), sub), Unit(e.velocity));
        const double sign = view == View::Forward ? 1.0 : -1.0;
        EXPECT_GT(sign * along, expected * 0.95);
        EXPECT_LT(sign * along, expected * 1.15);
    }
}

TEST(SynthScene, GridsCoverTheSweep) {
    Options o = PrismOptions();
    o.start = *ParseInstant("2006-07-15T23:59:57.250");
    o.lines = 16000;
    const Scene s = BuildScene(o);
    ASSERT_EQ(s.ephemeris.size(), 28u);
    EXPECT_EQ(MicrosOfDay(s.ephemeris[0].time) % (60 * kMicrosPerSecond), 0);
    EXPECT_EQ(ToCivil(s.ephemeris[13].time).minute, 59);
    const Instant end = LineTime(s, s.numRows);
    EXPECT_LE(s.attitude.front().time, s.sweepStart - 15 * kMicrosPerSecond);
    EXPECT_GE(s.attitude.back().time, end + 15 * kMicrosPerSecond);
    EXPECT_EQ(ToCivil(s.attitude.back().time).date.day, 16);
    for (size_t k = 1; k < s.attitude.size(); ++k)
        ASSERT_EQ(s.attitude[k].time - s.attitude[k - 1].time, kMicrosPerSecond / 10);
}

TEST(SynthScene, RefusesOptionsOutOfRange) {
    Options o = PrismOptions();
    o.lines = kMaxLines + 1;
    EXPECT_THROW(BuildScene(o), std::invalid_argument);
    o = PrismOptions();
    o.sensor = Sensor::Avnir2;
    o.lines = 50000;  // 74 s of sweep
    EXPECT_THROW(BuildScene(o), std::invalid_argument);
    o.lines = 0;
    o.view = View::Forward;
    EXPECT_THROW(BuildScene(o), std::invalid_argument);
}

TEST(SynthScene, SeedMovesTheSceneDeterministically) {
    Options a = PrismOptions();
    a.seed = 11;
    const Scene first = BuildScene(a), again = BuildScene(a);
    EXPECT_EQ(first.sceneId, again.sceneId);
    EXPECT_EQ(first.corners[0].geodetic.latitude, again.corners[0].geodetic.latitude);
    EXPECT_EQ(first.corners[0].geodetic.longitude, again.corners[0].geodetic.longitude);
    a.seed = 12;
    const Scene other = BuildScene(a);
    EXPECT_NE(other.sceneId, first.sceneId);
    EXPECT_GT(std::fabs(other.centre.geodetic.longitude - first.centre.geodetic.longitude) +
                  std::fabs(other.centre.geodetic.latitude - first.centre.geodetic.latitude),
              1.0);
}

TEST(SynthSun, SolsticeDeclinationAndLocalAngles) {
    // Declination at the June 2006 solstice and at J2000.0 (almanac values).
    const Vec3 june = SunDirectionInertial(*ParseInstant("2006-06-21T12:26:00"));
    EXPECT_NEAR(std::asin(june[2]) / kDeg, 23.44, 0.02);
    const Vec3 j2000 = SunDirectionInertial(*ParseInstant("2000-01-01T12:00:00"));
    EXPECT_NEAR(std::asin(j2000[2]) / kDeg, -23.03, 0.02);
    EXPECT_NEAR(std::fmod(SunRightAscension(*ParseInstant("2000-01-01T12:00:00")) / kDeg + 360.0, 360.0), 281.29, 0.03);
    // Straight overhead, and low in the south-east.
    const SunAngles overhead = SunAnglesAt(10.0, 20.0, FromGeodetic({10.0, 20.0, 0.0}));
    EXPECT_NEAR(overhead.elevation, 90.0, 0.2);
    const Vec3 up{0.0, 0.0, 1.0};  // at the equator on the prime meridian: north
    const SunAngles north = SunAnglesAt(0.0, 0.0, Add(Vec3{1.0, 0.0, 0.0}, Scale(up, 1.0)));
    EXPECT_NEAR(north.elevation, 45.0, 1e-9);
    EXPECT_NEAR(north.azimuth, 0.0, 1e-9);
    const SunAngles east = SunAnglesAt(0.0, 0.0, Vec3{0.0, 1.0, 0.0});
    EXPECT_NEAR(east.elevation, 0.0, 1e-9);
    EXPECT_NEAR(east.azimuth, 90.0, 1e-9);
}

TEST(SynthSun, MorningPassOfASunSynchronousOrbit) {
    // Local solar time of the scene centre: mid-morning in every season.
    for (const char* start : {"2006-03-20T02:00:00", "2006-06-21T02:00:00", "2006-12-21T02:00:00"}) {
        Options o = PrismOptions();
        o.start = *ParseInstant(start);
        const Scene s = BuildScene(o);
        const Vec3 sun = SunDirectionInertial(s.centreTime);
        const Vec3 r = InertialStateAt(s, s.centreTime).position;
        // Noon where the satellite's right ascension is the Sun's.
        const double fromNoon = (std::atan2(r[1], r[0]) - std::atan2(sun[1], sun[0])) / kDeg / 15.0;
        const double localHours = std::fmod(fromNoon + 12.0 + 48.0, 24.0);
        EXPECT_GT(localHours, 9.3) << start;
        EXPECT_LT(localHours, 11.7) << start;
        EXPECT_GT(s.sunElevation, 0) << start;
    }
}

namespace {

double Evaluate(const double* c, double x, double y) {
    const double terms[10] = {1, x, y, x * y, x * x, y * y, x * x * y, x * y * y, x * x * x, y * y * y};
    double sum = 0.0;
    for (int k = 0; k < 10; ++k) sum += c[k] * terms[k];
    return sum;
}

double Evaluate(const std::array<double, 40>& poly, int which, double x, double y) {
    return Evaluate(&poly[which * 10], x, y);
}

}  // namespace

// Each file's polynomial is in that file's own columns, counted from 1 as
// products count them: its 0-based column c (polynomial column c + 1) lands
// where scene column k (W - 32) + c - 16 does, and the inner columns of the
// files tile the scene line.
TEST(SynthLayout, EachFilePolynomialIsInItsOwnColumns) {
    struct Case {
        Sensor sensor;
        int64_t lines;
        double tolerance;  // degrees, the cubic fit over one file (16 columns are 4e-4)
        double columns;    // the inverse fit, file columns (bilinear below four lines)
    } cases[] = {{Sensor::Prism, 1600, 1e-7, 0.01}, {Sensor::Prism, 1, 1e-7, 3.0}, {Sensor::Prism, 2, 1e-7, 3.0},
                 {Sensor::Prism, 3, 1e-7, 3.0}, {Sensor::Avnir2, 100, 1e-7, 0.01}};
    for (const Case& c : cases) {
        Options o = PrismOptions();
        o.sensor = c.sensor;
        o.lines = c.lines;
        const Scene s = BuildScene(o);
        SCOPED_TRACE(c.lines);
        for (int32_t file = 0; file < s.imageFiles; ++file) {
            const std::array<double, 40> poly = FilePolynomials(s, file);
            for (double v : poly) ASSERT_TRUE(std::isfinite(v));
            const double row = static_cast<double>(s.numRows - 1) / 2.0;
            for (double column : {16.0, 2464.0, 4911.0}) {
                const double sceneColumn = SceneColumnOf(s, file, column);
                const GroundPoint g = LocatePixel(s, sceneColumn, LineTime(s, row), row);
                EXPECT_NEAR(Evaluate(poly, 0, column + 1, row + 1), g.geodetic.latitude, c.tolerance);
                EXPECT_NEAR(Evaluate(poly, 1, column + 1, row + 1), g.geodetic.longitude, c.tolerance);
                // And back: the file column and line of the ground point, counted from 1.
                EXPECT_NEAR(Evaluate(poly, 2, g.geodetic.latitude, g.geodetic.longitude), column + 1, c.columns);
                EXPECT_NEAR(Evaluate(poly, 3, g.geodetic.latitude, g.geodetic.longitude), row + 1, c.columns);
            }
        }
        if (c.sensor == Sensor::Prism) {
            EXPECT_EQ(s.numColumns, 19584);
            EXPECT_EQ(SceneColumnOf(s, 0, 16.0), 0.0);
            EXPECT_EQ(SceneColumnOf(s, 1, 16.0), SceneColumnOf(s, 0, 4912.0));
            EXPECT_EQ(SceneColumnOf(s, 3, 4911.0), 19583.0);
        } else {
            EXPECT_EQ(SceneColumnOf(s, 2, 100.0), 100.0);
        }
    }
}

// The fit recovers a cubic it is given, up to the y-degree allowed, and
// refuses points that cannot determine it.
TEST(SynthCubicFit, RecoversAKnownCubicAndRefusesTooFewPoints) {
    const std::array<double, 10> truth = {54.3, -2.1e-5, 3.3e-6, 1.0e-10, 4.0e-12, -2.0e-12, 3.0e-16, -1.0e-16, 5.0e-20, 2.0e-20};
    struct Case {
        int rows, maxY;
    } cases[] = {{9, 3}, {3, 2}, {2, 1}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        std::array<double, 10> expected = truth;
        const int yDegree[10] = {0, 0, 1, 1, 0, 2, 1, 2, 0, 3};
        for (int k = 0; k < 10; ++k) {
            if (yDegree[k] > c.maxY) expected[k] = 0.0;
        }
        std::vector<FitPoint> points;
        for (int j = 0; j < c.rows; ++j) {
            for (int i = 0; i < 9; ++i) {
                const double x = 4927.0 * i / 8, y = c.rows > 1 ? 15999.0 * j / (c.rows - 1) : 0.0;
                const double terms[10] = {1, x, y, x * y, x * x, y * y, x * x * y, x * y * y, x * x * x, y * y * y};
                double v = 0.0;
                for (int k = 0; k < 10; ++k) v += expected[k] * terms[k];
                points.push_back({x, y, v});
            }
        }
        const std::array<double, 10> got = FitCubic(points, c.maxY);
        for (int k = 0; k < 10; ++k) {
            if (yDegree[k] > c.maxY) {
                EXPECT_EQ(got[k], 0.0) << k;
            }
        }
        // Between the grid points the fit is the cubic (values near 54, so
        // 1e-11 is a few hundred ulps).
        for (double x : {100.5, 2500.25, 4800.0}) {
            for (double y : {0.0, c.rows > 1 ? 7000.5 : 0.0, c.rows > 1 ? 15999.0 : 0.0}) {
                EXPECT_NEAR(Evaluate(got.data(), x, y), Evaluate(expected.data(), x, y), 1e-11) << x << " " << y;
            }
        }
    }
    EXPECT_THROW(FitCubic({{0, 0, 1}, {1, 0, 2}}, 3), std::invalid_argument);
    // Nine points on one line cannot carry a term in y.
    std::vector<FitPoint> line;
    for (int i = 0; i < 9; ++i) line.push_back({double(i), 5.0, 1.0});
    EXPECT_THROW(FitCubic(line, 1), std::invalid_argument);
}
