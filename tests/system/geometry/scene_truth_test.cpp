// The chain from files to model against the writer's own geometry:
// orvu-synth computes its corners and centre with a camera of its own; the
// plug-in turns the files into parameters; the model built from those
// parameters alone must find the same points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "geometry/geometry_scenes.h"
#include "geometry/plugin_chain.h"
#include "geometry/synth_dataset.h"

namespace {

double MetresBetween(double latA, double lonA, double latB, double lonB) {
    double a[3], b[3];
    PushbroomEarthFixed(latA, lonA, 0.0, a);
    PushbroomEarthFixed(latB, lonB, 0.0, b);
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// The ground size of one pixel across track at a pixel, for metres to pixels.
double PixelFootprint(const PushbroomModel& model, double column, double row) {
    const double next = column > 0.0 ? column - 1.0 : column + 1.0;
    double lat0 = 0, lon0 = 0, lat1 = 0, lon1 = 0;
    EXPECT_EQ(PushbroomImageToGround(&model, column, row, 0.0, &lat0, &lon0), PUSHBROOM_OK);
    EXPECT_EQ(PushbroomImageToGround(&model, next, row, 0.0, &lat1, &lon1), PUSHBROOM_OK);
    return MetresBetween(lat0, lon0, lat1, lon1);
}

struct PointError {
    double pixels = 0.0;  // the writer's ground point projected, against its pixel
    double groundPixels = 0.0;  // the model's ground point of the pixel, in footprints
    int iterations = 0;
};

PointError CompareWithTruth(const PushbroomModel& model, const nlohmann::json& truth) {
    const double column = truth.at("column"), row = truth.at("row");
    const double lat = truth.at("lat"), lon = truth.at("lon");
    PointError error;
    double u = 0.0, v = 0.0, modelLat = 0.0, modelLon = 0.0;
    int32_t iterations = 0;
    EXPECT_EQ(PushbroomGroundToImage(&model, lat, lon, 0.0, &u, &v, &iterations), PUSHBROOM_OK);
    EXPECT_EQ(PushbroomImageToGround(&model, column, row, 0.0, &modelLat, &modelLon), PUSHBROOM_OK);
    error.pixels = std::hypot(u - column, v - row);
    error.groundPixels = MetresBetween(modelLat, modelLon, lat, lon) /
                         PixelFootprint(model, column, row);
    error.iterations = iterations;
    return error;
}

// Image -> ground -> image over a grid of the scene, at three heights.
PointError WorstClosure(const PushbroomModel& model) {
    PointError worst;
    for (double height : {-300.0, 0.0, 4000.0}) {
        for (int i = 0; i <= 8; ++i) {
            for (int j = 0; j <= 8; ++j) {
                const double u = (model.numColumns - 1) * j / 8.0;
                const double v = (model.numRows - 1) * i / 8.0;
                double lat = 0, lon = 0, u2 = 0, v2 = 0;
                int32_t n = 0;
                EXPECT_EQ(PushbroomImageToGround(&model, u, v, height, &lat, &lon), PUSHBROOM_OK);
                EXPECT_EQ(PushbroomGroundToImage(&model, lat, lon, height, &u2, &v2, &n),
                          PUSHBROOM_OK);
                worst.pixels = std::fmax(worst.pixels, std::hypot(u2 - u, v2 - v));
                if (n > worst.iterations) worst.iterations = n;
            }
        }
    }
    return worst;
}

class SceneTruthTest : public ::testing::TestWithParam<GeometryScene> {};

TEST_P(SceneTruthTest, ModelFindsTheWritersCornersAndCentre) {
    SynthDataset dataset;
    ChainResult chain;
    ASSERT_TRUE(WriteAndRunChain(GetParam().arguments, &dataset, &chain));
    const nlohmann::json& scene = dataset.truth().at("scene");
    ASSERT_EQ(chain.model.numRows, scene.at("numRows").get<int>());
    ASSERT_EQ(chain.model.numColumns, scene.at("numColumns").get<int>());
    PointError worst;
    for (int k = 0; k < 5; ++k) {
        const nlohmann::json& point = k < 4 ? scene.at("corners").at(k) : scene.at("centre");
        const PointError e = CompareWithTruth(chain.model, point);
        EXPECT_LT(e.pixels, 0.5) << "point " << k;
        EXPECT_LT(e.groundPixels, 0.5) << "point " << k;
        EXPECT_LE(e.iterations, 5) << "point " << k;
        worst.pixels = std::fmax(worst.pixels, e.pixels);
        worst.groundPixels = std::fmax(worst.groundPixels, e.groundPixels);
        worst.iterations = std::max(worst.iterations, e.iterations);
    }
    const PointError closure = WorstClosure(chain.model);
    EXPECT_LT(closure.pixels, 0.01);
    EXPECT_LE(closure.iterations, 5);
    std::printf("| %s | %.4f | %.4f | %.2e | %d |\n", GetParam().name, worst.pixels,
                worst.groundPixels, closure.pixels, std::max(worst.iterations, closure.iterations));
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneTruthTest, ::testing::ValuesIn(kTruthScenes),
                         [](const auto& scene) { return std::string(scene.param.name); });

// A scene whose track ends before its last lines leaves those lines
// without a solution rather than extrapolating far.
TEST(SceneTruth, OutsideTheTrackThereIsNoSolution) {
    SynthDataset dataset;
    ChainResult chain;
    ASSERT_TRUE(WriteAndRunChain(kTrackEndScene.arguments, &dataset, &chain));
    double lat = 0, lon = 0, u = 0, v = 0;
    const double beyond = chain.model.lastTime / chain.model.scanLineInterval + 100.0;
    EXPECT_EQ(PushbroomImageToGround(&chain.model, 100.0, beyond, 0.0, &lat, &lon),
              PUSHBROOM_NO_SOLUTION);
    // A ground point well past the scene's end along the track.
    ASSERT_EQ(PushbroomImageToGround(&chain.model, 7000.0, 1999.0, 0.0, &lat, &lon), PUSHBROOM_OK);
    double lat2 = 0, lon2 = 0;
    ASSERT_EQ(PushbroomImageToGround(&chain.model, 7000.0, 0.0, 0.0, &lat2, &lon2), PUSHBROOM_OK);
    EXPECT_EQ(PushbroomGroundToImage(&chain.model, lat + 40.0 * (lat - lat2), lon + 40.0 * (lon - lon2),
                                     0.0, &u, &v, nullptr),
              PUSHBROOM_NO_SOLUTION);
}

}  // namespace
