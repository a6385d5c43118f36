// The pushbroom model against scenes whose exact geometry the test knows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "geometry/scene_fixture.h"
#include "orbit/pushbroom_model.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct ViewCase {
    const char* name;
    double pitchDeg;
    double rollDeg;
    int numColumns;
    double pixelSize;
    double focalLength;
    double scanLineInterval;
    int numRows;
};

// PRISM-like nadir, forward and backward views, an off-nadir AVNIR-like view.
const ViewCase kViews[] = {
    {"nadir", 0.0, 0.0, 14496, 7.0e-6, 1.939, 0.37e-3, 16000},
    {"forward", 23.8, 0.0, 14496, 7.0e-6, 1.939, 0.37e-3, 16000},
    {"backward", -23.8, 0.0, 14496, 7.0e-6, 1.939, 0.37e-3, 16000},
    {"avnir_off_nadir", 0.0, 20.0, 7100, 11.5e-6, 0.8, 1.48e-3, 7200},
};

void PrintTo(const ViewCase& view, std::ostream* os) { *os << view.name; }

SceneSpec SpecOf(const ViewCase& view) {
    SceneSpec spec;
    spec.viewPitch = view.pitchDeg * kPi / 180.0;
    spec.viewRoll = view.rollDeg * kPi / 180.0;
    spec.numColumns = view.numColumns;
    spec.columnOffset = view.numColumns / 2.0;
    spec.pixelSize = view.pixelSize;
    spec.focalLength = view.focalLength;
    spec.scanLineInterval = view.scanLineInterval;
    spec.numRows = view.numRows;
    return spec;
}

class ViewTest : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ViewTest, ImageToGroundMeetsTheExactGeometry) {
    SceneFixture scene(SpecOf(GetParam()));
    PushbroomModel model;
    ASSERT_EQ(PushbroomModelInit(&scene.params(), &model), PUSHBROOM_OK);
    const int cols = scene.spec().numColumns, rows = scene.spec().numRows;
    for (double v : {0.0, 0.37 * rows, rows - 1.0}) {
        for (double u : {0.0, 0.61 * cols, cols - 1.0}) {
            double lat = 0.0, lon = 0.0;
            ASSERT_EQ(PushbroomImageToGround(&model, u, v, 0.0, &lat, &lon), PUSHBROOM_OK);
            EXPECT_LT(Distance(EarthFixedOf(lat, lon, 0.0), scene.TruthGroundPoint(u, v)), 0.01)
                << "pixel " << u << ", " << v;
        }
    }
}

TEST_P(ViewTest, GridClosesAndConvergesQuickly) {
    SceneFixture scene(SpecOf(GetParam()));
    PushbroomModel model;
    ASSERT_EQ(PushbroomModelInit(&scene.params(), &model), PUSHBROOM_OK);
    const int cols = scene.spec().numColumns, rows = scene.spec().numRows;
    int worstIterations = 0;
    double worstClosure = 0.0;
    for (double height : {-200.0, 0.0, 3500.0}) {
        for (int i = 0; i <= 10; ++i) {
            for (int j = 0; j <= 10; ++j) {
                const double u = (cols - 1) * j / 10.0, v = (rows - 1) * i / 10.0;
                double lat = 0.0, lon = 0.0, u2 = -1.0, v2 = -1.0;
                int32_t iterations = 0;
                ASSERT_EQ(PushbroomImageToGround(&model, u, v, height, &lat, &lon), PUSHBROOM_OK);
                ASSERT_EQ(PushbroomGroundToImage(&model, lat, lon, height, &u2, &v2, &iterations),
                          PUSHBROOM_OK);
                EXPECT_LT(std::fabs(u2 - u), 0.01) << u << ", " << v << " at " << height;
                EXPECT_LT(std::fabs(v2 - v), 0.01) << u << ", " << v << " at " << height;
                if (iterations > worstIterations) worstIterations = iterations;
                worstClosure = std::fmax(worstClosure, std::hypot(u2 - u, v2 - v));
            }
        }
    }
    // Inside the heights the first guess is fitted to, one refinement settles.
    EXPECT_LE(worstIterations, 2);
    EXPECT_GE(worstIterations, 1);
    std::printf("%s: closure %.3g px, at most %d iterations\n", GetParam().name, worstClosure,
                worstIterations);
}

// Far off the grid the first guess is fitted to, the fit is extrapolated:
// the solver may take longer but lands where it did before.
TEST_P(ViewTest, PointsBeyondTheFittedGridStillClose) {
    SceneFixture scene(SpecOf(GetParam()));
    PushbroomModel model;
    ASSERT_EQ(PushbroomModelInit(&scene.params(), &model), PUSHBROOM_OK);
    const int cols = scene.spec().numColumns, rows = scene.spec().numRows;
    struct Case { double u, v, height; };
    // Rows beyond the scene, 0.2 s of it, stay inside the span the orbit
    // samples allow.
    const double beyond = 0.2 / scene.spec().scanLineInterval;
    const Case cases[] = {{-0.3 * cols, 0.5 * rows, 0.0}, {1.3 * cols, 0.5 * rows, 0.0},
                          {0.5 * cols, -beyond, 0.0}, {0.5 * cols, rows + beyond, 0.0},
                          {0.0, 0.0, 8848.0}, {cols - 1.0, rows - 1.0, -1000.0},
                          {1.3 * cols, rows + beyond, 9000.0}};
    for (const Case& c : cases) {
        double lat = 0.0, lon = 0.0, u = 0.0, v = 0.0;
        int32_t iterations = 0;
        ASSERT_EQ(PushbroomImageToGround(&model, c.u, c.v, c.height, &lat, &lon), PUSHBROOM_OK);
        ASSERT_EQ(PushbroomGroundToImage(&model, lat, lon, c.height, &u, &v, &iterations),
                  PUSHBROOM_OK)
            << c.u << ", " << c.v << " at " << c.height;
        EXPECT_LT(std::hypot(u - c.u, v - c.v), 1.0e-6) << c.u << ", " << c.v << " at " << c.height;
        EXPECT_LE(iterations, 5) << c.u << ", " << c.v << " at " << c.height;
    }
}

INSTANTIATE_TEST_SUITE_P(Views, ViewTest, ::testing::ValuesIn(kViews),
                         [](const auto& view) { return std::string(view.param.name); });

TEST(PushbroomModel, RaisedPointsLieOnTheRayAtTheirGeodeticHeight) {
    SceneFixture scene{SceneSpec{}};
    PushbroomModel model;
    ASSERT_EQ(PushbroomModelInit(&scene.params(), &model), PUSHBROOM_OK);
    for (double height : {-400.0, 2000.0, 8848.0}) {
        double lat = 0.0, lon = 0.0;
        ASSERT_EQ(PushbroomImageToGround(&model, 100.0, 8000.0, height, &lat, &lon), PUSHBROOM_OK);
        std::array<double, 3> origin{}, direction{};
        scene.TruthRay(100.0, 8000.0, &origin, &direction);
        EXPECT_LT(DistanceFromLine(EarthFixedOf(lat, lon, height), origin, direction), 0.01)
            << height;
    }
}

// Whole turns added to the angles of alternate samples describe the same
// rotations; interpolation must not see a jump.
TEST(PushbroomModel, AnglesWrapAcrossTheSeam) {
    SceneFixture plain{SceneSpec{}};
    SceneFixture shifted{SceneSpec{}};
    for (size_t i = 0; i < shifted.samples().size(); i += 2) {
        shifted.samples()[i].omega += (i % 4 == 0 ? 2.0 : -2.0) * kPi;
        shifted.samples()[i].kappa -= 2.0 * kPi;
    }
    PushbroomModel a, b;
    ASSERT_EQ(PushbroomModelInit(&plain.params(), &a), PUSHBROOM_OK);
    ASSERT_EQ(PushbroomModelInit(&shifted.params(), &b), PUSHBROOM_OK);
    for (double v : {0.0, 123.4, 7999.5, 15999.0}) {
        double latA = 0, lonA = 0, latB = 0, lonB = 0;
        ASSERT_EQ(PushbroomImageToGround(&a, 7000.0, v, 0.0, &latA, &lonA), PUSHBROOM_OK);
        ASSERT_EQ(PushbroomImageToGround(&b, 7000.0, v, 0.0, &latB, &lonB), PUSHBROOM_OK);
        EXPECT_LT(Distance(EarthFixedOf(latA, lonA, 0), EarthFixedOf(latB, lonB, 0)), 1e-4) << v;
    }
}

TEST(PushbroomModel, OutsideTheTimeSpanHasNoSolution) {
    SceneSpec longSpec;
    longSpec.numRows = 25000;
    longSpec.firstSampleTime = -2.0;
    SceneFixture wide(longSpec);
    SceneFixture scene{SceneSpec{}};
    PushbroomModel wideModel, model;
    ASSERT_EQ(PushbroomModelInit(&wide.params(), &wideModel), PUSHBROOM_OK);
    ASSERT_EQ(PushbroomModelInit(&scene.params(), &model), PUSHBROOM_OK);
    const double rowsPerSample = 0.1 / 0.37e-3;
    const double lastSampleRow = scene.samples().back().time / 0.37e-3;
    struct Case { double row; int32_t status; };
    const Case cases[] = {
        {-0.2 / 0.37e-3 - 2.9 * rowsPerSample, PUSHBROOM_OK},
        {-0.2 / 0.37e-3 - 3.1 * rowsPerSample, PUSHBROOM_NO_SOLUTION},
        {lastSampleRow + 2.9 * rowsPerSample, PUSHBROOM_OK},
        {lastSampleRow + 3.1 * rowsPerSample, PUSHBROOM_NO_SOLUTION},
        {24000.0, PUSHBROOM_NO_SOLUTION}, {-4000.0, PUSHBROOM_NO_SOLUTION},
    };
    for (const Case& c : cases) {
        double lat = 0.0, lon = 0.0;
        EXPECT_EQ(PushbroomImageToGround(&model, 5000.0, c.row, 0.0, &lat, &lon), c.status)
            << c.row;
        ASSERT_EQ(PushbroomImageToGround(&wideModel, 5000.0, c.row, 0.0, &lat, &lon),
                  PUSHBROOM_OK);
        double u = 0.0, v = 0.0;
        int32_t iterations = -1;
        EXPECT_EQ(PushbroomGroundToImage(&model, lat, lon, 0.0, &u, &v, &iterations), c.status)
            << c.row;
        EXPECT_GE(iterations, 1);
        if (c.status == PUSHBROOM_OK) {
            EXPECT_NEAR(v, c.row, 0.01);
        }
    }
}

TEST(PushbroomModel, PointsTheCameraCannotSeeHaveNoSolution) {
    SceneFixture scene{SceneSpec{}};
    PushbroomModel model;
    ASSERT_EQ(PushbroomModelInit(&scene.params(), &model), PUSHBROOM_OK);
    double lat = 0.0, lon = 0.0;
    ASSERT_EQ(PushbroomImageToGround(&model, 7000.0, 8000.0, 0.0, &lat, &lon), PUSHBROOM_OK);
    double u = 0.0, v = 0.0;
    // The antipode is behind the Earth; a column far outside the detector
    // looks past the horizon.
    EXPECT_EQ(PushbroomGroundToImage(&model, -lat, lon + 180.0, 0.0, &u, &v, nullptr),
              PUSHBROOM_NO_SOLUTION);
    EXPECT_EQ(PushbroomImageToGround(&model, 7.0e6, 8000.0, 0.0, &lat, &lon),
              PUSHBROOM_NO_SOLUTION);
}

TEST(PushbroomModel, ConveniencesAgreeWithThePreparedModel) {
    SceneFixture scene{SceneSpec{}};
    PushbroomModel model;
    ASSERT_EQ(PushbroomModelInit(&scene.params(), &model), PUSHBROOM_OK);
    double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0, u1 = 0, v1 = 0, u2 = 0, v2 = 0;
    ASSERT_EQ(PushbroomImageToGround(&model, 10.0, 20.0, 5.0, &lat1, &lon1), PUSHBROOM_OK);
    ASSERT_EQ(ImageToGround(&scene.params(), 10.0, 20.0, 5.0, &lat2, &lon2), PUSHBROOM_OK);
    EXPECT_EQ(lat1, lat2);
    EXPECT_EQ(lon1, lon2);
    int32_t n1 = 0, n2 = 0;
    ASSERT_EQ(PushbroomGroundToImage(&model, lat1, lon1, 5.0, &u1, &v1, &n1), PUSHBROOM_OK);
    ASSERT_EQ(GroundToImage(&scene.params(), lat1, lon1, 5.0, &u2, &v2, &n2), PUSHBROOM_OK);
    EXPECT_EQ(u1, u2);
    EXPECT_EQ(v1, v2);
    EXPECT_EQ(n1, n2);
}

// A one-column detector has no footprint across the track to fit over; the
// model then starts from the straight-line guess, slower but as exact.
TEST(PushbroomModel, ADetectorOfOneColumnSolvesWithoutTheFittedGuess) {
    SceneSpec spec;
    spec.numColumns = 1;
    spec.columnOffset = 0.5;
    SceneFixture scene(spec);
    PushbroomModel model;
    ASSERT_EQ(PushbroomModelInit(&scene.params(), &model), PUSHBROOM_OK);
    EXPECT_EQ(model.inverseFitted, 0);
    for (double v : {0.0, 5000.5, 15999.0}) {
        double lat = 0.0, lon = 0.0, u = -1.0, row = -1.0;
        int32_t iterations = 0;
        ASSERT_EQ(PushbroomImageToGround(&model, 0.0, v, 100.0, &lat, &lon), PUSHBROOM_OK);
        ASSERT_EQ(PushbroomGroundToImage(&model, lat, lon, 100.0, &u, &row, &iterations),
                  PUSHBROOM_OK);
        EXPECT_LT(std::hypot(u, row - v), 1.0e-6) << v;
        EXPECT_LE(iterations, 5) << v;
    }
}

TEST(PushbroomModel, RefusesRecordsThatCannotDescribeAScene) {
    using Edit = void (*)(GenericPushbroomParams&);
    const Edit edits[] = {
        [](GenericPushbroomParams& p) { p.sampleCount = 1; },
        [](GenericPushbroomParams& p) { p.sampleCount = ORVU_MAX_ORBIT_SAMPLES + 1; },
        [](GenericPushbroomParams& p) { p.sampleCount = -5; },
        [](GenericPushbroomParams& p) { p.samples = nullptr; },
        [](GenericPushbroomParams& p) { p.samples[3].time = p.samples[2].time; },
        [](GenericPushbroomParams& p) { p.samples[4].kappa = NAN; },
        [](GenericPushbroomParams& p) { p.samples[5].x = INFINITY; },
        [](GenericPushbroomParams& p) { p.samples[p.sampleCount - 1].time = 1.0e300; },
        [](GenericPushbroomParams& p) { p.scanLineInterval = 0.0; },
        [](GenericPushbroomParams& p) { p.pixelSize = -1.0; },
        [](GenericPushbroomParams& p) { p.sensorScalar = NAN; },
        [](GenericPushbroomParams& p) { p.numRows = 0; },
        [](GenericPushbroomParams& p) { p.numColumns = -1; },
        [](GenericPushbroomParams& p) { p.interiorOrientation[0] = 0.0; },
        [](GenericPushbroomParams& p) { for (double& m : p.sensorMatrix) m = 0.0; },
        [](GenericPushbroomParams& p) { p.sensorMatrix[4] = NAN; },
    };
    for (size_t i = 0; i < sizeof(edits) / sizeof(edits[0]); ++i) {
        SceneFixture scene{SceneSpec{}};
        edits[i](scene.params());
        PushbroomModel model;
        EXPECT_EQ(PushbroomModelInit(&scene.params(), &model), PUSHBROOM_INVALID_PARAMS) << i;
        double lat = 0, lon = 0;
        EXPECT_EQ(ImageToGround(&scene.params(), 0, 0, 0, &lat, &lon), PUSHBROOM_INVALID_PARAMS);
    }
    PushbroomModel model;
    EXPECT_EQ(PushbroomModelInit(nullptr, &model), PUSHBROOM_INVALID_PARAMS);
}

TEST(PushbroomModel, RefusesCoordinatesOutOfRange) {
    SceneFixture scene{SceneSpec{}};
    PushbroomModel model;
    ASSERT_EQ(PushbroomModelInit(&scene.params(), &model), PUSHBROOM_OK);
    struct Case { double a, b, h; };
    const Case cases[] = {{NAN, 0, 0}, {91.0, 0, 0}, {0, INFINITY, 0}, {0, 0, 2.0e5}, {0, 0, NAN}};
    for (const Case& c : cases) {
        double x = 0, y = 0;
        EXPECT_EQ(PushbroomGroundToImage(&model, c.a, c.b, c.h, &x, &y, nullptr),
                  PUSHBROOM_INVALID_INPUT);
        if (std::isfinite(c.a)) continue;  // pixels have no latitude range
        EXPECT_EQ(PushbroomImageToGround(&model, c.a, c.b, c.h, &x, &y), PUSHBROOM_INVALID_INPUT);
    }
    EXPECT_STREQ(PushbroomStatusText(PUSHBROOM_NO_SOLUTION), "no solution");
}

}  // namespace
