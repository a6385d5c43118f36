// The whole chain on image content: each bright ground target of a
// --pixels scene, projected to a pixel by the plug-in's model, is bright in
// the CCD file and column that the column mapping names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/host_runner.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

uint8_t PixelOf(const fs::path& image, int64_t filePixels, int64_t row, int64_t column) {
    std::ifstream in(image, std::ios::binary);
    in.seekg(720 + row * (412 + filePixels) + 412 + column);
    char value = 0;
    in.read(&value, 1);
    return static_cast<uint8_t>(value);
}

struct TargetScene {
    const char* options;
};

void PrintTo(const TargetScene& c, std::ostream* out) { *out << c.options; }

class Targets : public ::testing::TestWithParam<TargetScene> {};

TEST_P(Targets, ModelFindsEveryTargetInTheImage) {
    std::random_device seed;
    const fs::path dir = fs::temp_directory_path() / ("orvu-targets-" + std::to_string(seed()));
    fs::create_directories(dir);
    const HostRun synth = RunTool("orvu-synth", std::string(GetParam().options) + " --pixels --out " + Quote(dir.string()));
    ASSERT_EQ(synth.exitCode, 0) << synth.err;
    const std::string volume = synth.out.substr(0, synth.out.find('\n'));
    const json truth = json::parse(std::ifstream(dir / "truth.json"));
    const json& pixels = truth["pixels"];
    const int64_t filePixels = truth["scene"]["filePixels"], border = pixels["fileBorder"];
    const bool sideBySide = pixels["filesSideBySide"];
    const std::vector<std::string> images = truth["files"]["images"];
    ASSERT_EQ(pixels["targets"].size(), 5u);
    for (const json& t : pixels["targets"]) {
        char ground[96];
        std::snprintf(ground, sizeof ground, "%.12f,%.12f", t["lat"].get<double>(), t["lon"].get<double>());
        const HostRun run = RunHost("--json project " + Quote(volume) + " --ground " + ground);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const json found = json::parse(run.out)["project"]["groundToPixel"][0];
        ASSERT_EQ(found["status"], "ok") << run.out;
        const double u = found["pixel"][0], v = found["pixel"][1];
        EXPECT_NEAR(u, t["column"].get<double>(), 0.5);
        EXPECT_NEAR(v, t["row"].get<double>(), 0.5);
        const int64_t column = std::llround(u), row = std::llround(v);
        const int64_t step = sideBySide ? filePixels - 2 * border : filePixels;
        const int64_t file = sideBySide ? std::min<int64_t>(column / step, int64_t(images.size()) - 1) : 0;
        const int64_t fileColumn = sideBySide ? column - file * step + border : column;
        EXPECT_EQ(PixelOf(dir / images[size_t(file)], filePixels, row, fileColumn), 255) << u << " " << v;
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

INSTANTIATE_TEST_SUITE_P(Scenes, Targets,
                         ::testing::Values(TargetScene{"--sensor prism --lines 300"},
                                           TargetScene{"--sensor prism --view forward --lines 200 --seed 4"},
                                           TargetScene{"--sensor avnir2 --lines 120"}),
                         [](const auto& p) { return std::to_string(p.index); });

}  // namespace
