// Days that end in a leap second. ERFA stretches such a day's UTC to
// 86401 s; the model's sidereal angle counts calendar days. A derivation
// that took ERFA's UTC date for UT1 lagged the calendar by up to a second
// late on the day (up to 19 px on PRISM); every way of reading the
// dataset must meet the writer's points on these days as on any other.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "geometry/geometry_scenes.h"
#include "geometry/plugin_chain.h"
#include "geometry/synth_dataset.h"

namespace {

double PixelError(const PushbroomModel& model, const nlohmann::json& point) {
    double u = 0.0, v = 0.0;
    int32_t iterations = 0;
    EXPECT_EQ(PushbroomGroundToImage(&model, point.at("lat"), point.at("lon"), 0.0, &u, &v, &iterations),
              PUSHBROOM_OK);
    return std::hypot(u - point.at("column").get<double>(), v - point.at("row").get<double>());
}

class LeapDayTest : public ::testing::TestWithParam<GeometryScene> {};

TEST_P(LeapDayTest, ModelMeetsTheWritersPointsAllDay) {
    SynthDataset dataset;
    ChainResult chain;
    ASSERT_TRUE(WriteAndRunChain(GetParam().arguments, &dataset, &chain));
    const nlohmann::json& scene = dataset.truth().at("scene");
    double corners = 0.0, grid = 0.0;
    for (int k = 0; k < 5; ++k)
        corners = std::fmax(corners, PixelError(chain.model, k < 4 ? scene.at("corners").at(k) : scene.at("centre")));
    ASSERT_EQ(scene.at("grid").size(), 81u);
    for (const nlohmann::json& point : scene.at("grid")) grid = std::fmax(grid, PixelError(chain.model, point));
    EXPECT_LT(corners, 0.05);
    EXPECT_LT(grid, 0.05);
    std::printf("| %s | %s | %.4f | %.4f |\n", GetParam().name,
                dataset.truth().at("files").at("supplementLayout").get<std::string>().c_str(), corners, grid);
}

INSTANTIATE_TEST_SUITE_P(Scenes, LeapDayTest, ::testing::ValuesIn(kLeapDayScenes),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
