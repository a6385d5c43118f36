// A full AVNIR-2 scene of 8000 lines: the model's orbit track spans every
// row and the assembly's margins (its samples, not the model's few
// intervals of extrapolation), and the last row's corners meet the writer's.
// The sweep starts late in its second (.9), the hardest case: the track
// begins at the second's first node.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "geometry/geometry_scenes.h"
#include "geometry/plugin_chain.h"
#include "geometry/synth_dataset.h"

namespace {

class FullSceneTest : public ::testing::TestWithParam<GeometryScene> {};

TEST_P(FullSceneTest, EveryRowLiesInsideTheTrack) {
    SynthDataset dataset;
    ChainResult chain;
    ASSERT_TRUE(WriteAndRunChain(GetParam().arguments, &dataset, &chain));
    const PushbroomModel& model = chain.model;
    ASSERT_EQ(model.numRows, 8000);
    const double sweep = model.numRows * model.scanLineInterval;
    const OrbitSample& first = model.samples[0];
    const OrbitSample& last = model.samples[model.sampleCount - 1];
    // The assembly keeps samples from two steps before the sweep to two
    // past its end: the window, not the track's 120 nodes, ends the samples.
    EXPECT_LE(first.time, -model.sampleInterval);
    EXPECT_GE(last.time, sweep + model.sampleInterval);
    EXPECT_LT(model.sampleCount, 120);
    const nlohmann::json& corners = dataset.truth().at("scene").at("corners");
    double worst = 0.0;
    for (int k : {2, 3}) {  // lower right, lower left: the last row
        const nlohmann::json& point = corners.at(k);
        double u = 0.0, v = 0.0;
        ASSERT_EQ(PushbroomGroundToImage(&model, point.at("lat"), point.at("lon"), 0.0, &u, &v, nullptr),
                  PUSHBROOM_OK);
        worst = std::fmax(worst, std::hypot(u - point.at("column").get<double>(), v - point.at("row").get<double>()));
    }
    EXPECT_LT(worst, 0.05);
    std::printf("| %s | %.3f s | %.3f s to %.3f s | %.3f s | %.4f |\n", GetParam().name, sweep, first.time,
                last.time, model.sampleInterval, worst);
}

INSTANTIATE_TEST_SUITE_P(Scenes, FullSceneTest, ::testing::ValuesIn(kFullAvnirScenes),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
