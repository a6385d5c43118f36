// Scenes of one, two and three lines: the model has a positive scan-line
// interval and samples, and project maps pixels to the ground and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "host/host_runner.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

struct FewLines {
    const char* sensor;
    int lines;
    double columns;  // a column well inside the scene
};

void PrintTo(const FewLines& c, std::ostream* out) { *out << c.sensor << " " << c.lines; }

class FewLinesScene : public ::testing::TestWithParam<FewLines> {};

TEST_P(FewLinesScene, ModelAndProjectWork) {
    const FewLines& c = GetParam();
    std::random_device seed;
    const fs::path dir = fs::temp_directory_path() / ("orvu-few-lines-" + std::to_string(seed()));
    fs::create_directories(dir);
    const HostRun synth = RunTool("orvu-synth", std::string("--sensor ") + c.sensor + " --lines " +
                                                    std::to_string(c.lines) + " --out " + Quote(dir.string()));
    ASSERT_EQ(synth.exitCode, 0) << synth.err;
    const std::string volume = synth.out.substr(0, synth.out.find('\n'));
    const json truth = json::parse(std::ifstream(dir / "truth.json"));

    const HostRun model = RunHost("--json model " + Quote(volume));
    ASSERT_EQ(model.exitCode, 0) << model.err;
    const json params = json::parse(model.out)["params"];
    // The interval is the one written (1 / the scan rate's text), not 0.
    EXPECT_EQ(params["scanLineInterval"].get<double>(), 1.0 / truth["scene"]["scanRateWritten"].get<double>());
    EXPECT_EQ(params["numRows"], c.lines);
    EXPECT_GT(params["sampleCount"].get<int>(), 0);
    EXPECT_NE(params["dateText"], "0:0:0");

    const double row = c.lines - 1;
    const std::string pixel = std::to_string(c.columns) + "," + std::to_string(row);
    const HostRun forward = RunHost("--json project " + Quote(volume) + " --pixel " + pixel);
    ASSERT_EQ(forward.exitCode, 0) << forward.err;
    const json ground = json::parse(forward.out)["project"]["pixelToGround"][0];
    ASSERT_EQ(ground["status"], "ok");
    char text[96];
    std::snprintf(text, sizeof text, "%.12f,%.12f", ground["latitude"].get<double>(), ground["longitude"].get<double>());
    const HostRun back = RunHost("--json project " + Quote(volume) + " --ground " + text);
    ASSERT_EQ(back.exitCode, 0) << back.err;
    const json image = json::parse(back.out)["project"]["groundToPixel"][0];
    ASSERT_EQ(image["status"], "ok") << back.out;
    EXPECT_NEAR(image["pixel"][0].get<double>(), c.columns, 1e-3);
    EXPECT_NEAR(image["pixel"][1].get<double>(), row, 1e-3);
    // The upper-left pixel lands where the writer's camera put it (the
    // corner as the leader's text reads back: 1e-7 degrees, about a cm).
    const HostRun corner = RunHost("--json project " + Quote(volume) + " --pixel 0,0");
    const json ul = json::parse(corner.out)["project"]["pixelToGround"][0];
    EXPECT_NEAR(ul["latitude"].get<double>(), truth["scene"]["corners"][0]["lat"].get<double>(), 1e-6);
    EXPECT_NEAR(ul["longitude"].get<double>(), truth["scene"]["corners"][0]["lon"].get<double>(), 1e-6);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

INSTANTIATE_TEST_SUITE_P(Lines, FewLinesScene,
                         ::testing::Values(FewLines{"prism", 1, 9000.5}, FewLines{"prism", 2, 12345.0},
                                           FewLines{"prism", 3, 100.0}, FewLines{"avnir2", 1, 3550.0},
                                           FewLines{"avnir2", 3, 7000.0}),
                         [](const auto& p) { return std::string(p.param.sensor) + std::to_string(p.param.lines); });

}  // namespace
