// Datasets without our SUP file: the reader derives the supplementary
// records from the leader, and the model built from them must still find
// the writer's own ground points; the recovered attitude must match the
// writer's true one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "ceos/reader_run.h"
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

// Rotation angle between two unit quaternions, arc-seconds.
double AngleArcsec(const double a[4], const double b[4]) {
    double dot = std::fabs(a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3]);
    dot = std::fmin(dot, 1.0);
    return 2.0 * std::acos(dot) * 180.0 / 3.14159265358979323846 * 3600.0;
}

struct AttitudeError {
    double arcsec = 0.0;  // worst rotation between derived and true, in the sweep
    double margin = 0.0;  // the same over the nodes beyond the sweep
    double rate = 0.0;    // worst body rate difference in the sweep, rad/s
    int compared = 0;     // nodes in the sweep
};

// Worst differences between the derived and the true attitude at the nodes
// of the sweep, which the writer and the reader both put on whole tenths.
AttitudeError CompareAttitude(const std::string& volume, const nlohmann::json& truth) {
    ceostest::ReaderRun run(volume);
    EXPECT_EQ(run.problem, "");
    const double start = truth.at("scene").at("sweepStart").at("secondsOfDay");
    const double end = start + truth.at("scene").at("numRows").get<double>() *
                                   truth.at("scene").at("lineInterval").get<double>();
    const auto* nodes = static_cast<const AttitudeNode*>(run.attitude->nodes->nodes);
    AttitudeError worst;
    for (const nlohmann::json& node : truth.at("attitude").at("nodes")) {
        const double t = node.at("secondsOfDay");
        const bool inside = t >= start && t <= end;
        for (int32_t k = 0; k < run.attitude->count; ++k) {
            const UtcDateTime& time = *nodes[k].time;
            const double seconds = time.hour * 3600.0 + time.minute * 60.0 + time.seconds;
            if (std::fabs(seconds - t) > 1e-6) continue;
            const double derived[4] = {nodes[k].q1, nodes[k].q2, nodes[k].q3, nodes[k].q4};
            const double q[4] = {node.at("q")[0], node.at("q")[1], node.at("q")[2], node.at("q")[3]};
            if (!inside) {
                worst.margin = std::fmax(worst.margin, AngleArcsec(derived, q));
                continue;
            }
            worst.arcsec = std::fmax(worst.arcsec, AngleArcsec(derived, q));
            const double rate[3] = {nodes[k].x, nodes[k].y, nodes[k].z};
            for (int i = 0; i < 3; ++i)
                worst.rate = std::fmax(worst.rate, std::fabs(rate[i] - node.at("rate")[i].get<double>()));
            ++worst.compared;
        }
    }
    return worst;
}

class DerivedTruthTest : public ::testing::TestWithParam<GeometryScene> {};

TEST_P(DerivedTruthTest, ModelFromDerivedRecordsFindsTheWritersPoints) {
    SynthDataset dataset;
    ChainResult chain;
    ASSERT_TRUE(WriteAndRunChain(GetParam().arguments, &dataset, &chain));
    const nlohmann::json& scene = dataset.truth().at("scene");
    double corners = 0.0, grid = 0.0;
    for (int k = 0; k < 5; ++k) {
        const double e = PixelError(chain.model, k < 4 ? scene.at("corners").at(k) : scene.at("centre"));
        // The goal is 0.5 px; the derivation reaches what our own SUP gives
        // (0.03 px), so a tenth of a pixel already shows a fault.
        EXPECT_LT(e, 0.1) << "corner or centre " << k;
        corners = std::fmax(corners, e);
    }
    ASSERT_EQ(scene.at("grid").size(), 81u);
    for (const nlohmann::json& point : scene.at("grid")) grid = std::fmax(grid, PixelError(chain.model, point));
    EXPECT_LT(grid, 0.1);
    const AttitudeError attitude = CompareAttitude(dataset.volume(), dataset.truth());
    EXPECT_GE(attitude.compared, scene.at("numRows").get<int>() > 1000 ? 1 : 0);
    // One PRISM pixel subtends 0.74", one AVNIR-2 pixel 2.97".
    EXPECT_LT(attitude.arcsec, 0.1);
    // Beyond the sweep the attitude is carried with the orbital frame.
    EXPECT_LT(attitude.margin, 0.5);
    // The orbit turns the body at about 1.06e-3 rad/s.
    EXPECT_LT(attitude.rate, 1e-6);
    std::printf("| %s | %.4f | %.4f | %.3f | %.3f | %.1e | %d |\n", GetParam().name, corners, grid,
                attitude.arcsec, attitude.margin, attitude.rate, attitude.compared);
}

INSTANTIATE_TEST_SUITE_P(Scenes, DerivedTruthTest, ::testing::ValuesIn(kDerivedScenes),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
