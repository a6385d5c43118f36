// orvu-host project on a generated dataset, as a user runs it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>

#include <nlohmann/json.hpp>

#include "geometry/geometry_scenes.h"
#include "geometry/synth_dataset.h"
#include "support/shell_command.h"

namespace {

struct HostRun {
    int exitCode = -1;
    std::string out;
};

HostRun RunHost(const std::string& arguments) {
    HostRun run;
    const std::string command = ProgramWord(BinDir(), "orvu-host") + " " + arguments + " 2>" +
                                ShellWord(NullDevice());
    FILE* pipe = popen(ShellLine(command).c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

nlohmann::json Parse(const HostRun& run) {
    return nlohmann::json::parse(run.out, nullptr, false);
}

class ProjectCommand : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dataset_ = new SynthDataset;
        std::string error;
        if (!dataset_->Write(kProjectScene.arguments, &error)) {
            delete dataset_;
            dataset_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete dataset_;
        dataset_ = nullptr;
    }
    void SetUp() override { ASSERT_NE(dataset_, nullptr) << "orvu-synth did not write a dataset"; }
    static SynthDataset* dataset_;
};

SynthDataset* ProjectCommand::dataset_ = nullptr;

TEST_F(ProjectCommand, ListsCornersAndCentreBesideTheLeader) {
    const HostRun run = RunHost("--json project " + dataset_->volume());
    ASSERT_EQ(run.exitCode, 0);
    const nlohmann::json tree = Parse(run);
    ASSERT_FALSE(tree.is_discarded()) << run.out;
    const nlohmann::json& scene = tree.at("project").at("scene");
    const char* names[] = {"upper-left", "upper-right", "lower-right", "lower-left", "centre"};
    ASSERT_EQ(scene.size(), 5u);
    const nlohmann::json& truth = dataset_->truth().at("scene");
    for (int k = 0; k < 5; ++k) {
        const nlohmann::json& point = scene.at(k);
        EXPECT_EQ(point.at("name"), names[k]);
        EXPECT_EQ(point.at("status"), "ok");
        const nlohmann::json& written = k < 4 ? truth.at("corners").at(k) : truth.at("centre");
        EXPECT_EQ(point.at("pixel").at(0).get<double>(), written.at("column").get<double>());
        EXPECT_EQ(point.at("pixel").at(1).get<double>(), written.at("row").get<double>());
        EXPECT_EQ(point.at("leader").at("latitude").get<double>(),
                  written.at("latWritten").get<double>());
        EXPECT_LT(point.at("differencePixels").get<double>(), 0.5);
        EXPECT_LT(point.at("differenceMetres").get<double>(), 1.25);
    }
}

TEST_F(ProjectCommand, PixelAndGroundRoundTrip) {
    const HostRun there =
        RunHost("--json project " + dataset_->volume() + " --pixel 1234.5,6789.25 --height 250");
    ASSERT_EQ(there.exitCode, 0) << there.out;
    const nlohmann::json thereTree = Parse(there);
    const nlohmann::json& point = thereTree.at("project").at("pixelToGround").at(0);
    char ground[128];
    std::snprintf(ground, sizeof(ground), "%.17g,%.17g,250", point.at("latitude").get<double>(),
                  point.at("longitude").get<double>());
    const HostRun back = RunHost("--json project " + dataset_->volume() + " --ground " + ground);
    ASSERT_EQ(back.exitCode, 0) << back.out;
    const nlohmann::json backTree = Parse(back);
    const nlohmann::json& pixel = backTree.at("project").at("groundToPixel").at(0);
    EXPECT_NEAR(pixel.at("pixel").at(0).get<double>(), 1234.5, 1e-6);
    EXPECT_NEAR(pixel.at("pixel").at(1).get<double>(), 6789.25, 1e-6);
    EXPECT_LE(pixel.at("iterations").get<int>(), 5);
}

TEST_F(ProjectCommand, ReportsPointsWithoutSolutionAndRefusesBadValues) {
    const HostRun outside =
        RunHost("--json project " + dataset_->volume() + " --pixel 100,900000 --ground 0,0");
    EXPECT_EQ(outside.exitCode, 1);
    const nlohmann::json tree = Parse(outside);
    ASSERT_FALSE(tree.is_discarded()) << outside.out;
    EXPECT_EQ(tree.at("project").at("pixelToGround").at(0).at("status"), "no solution");
    EXPECT_EQ(tree.at("project").at("groundToPixel").at(0).at("status"), "no solution");
    for (const char* bad : {"--pixel 1,x", "--pixel 1", "--pixel 1,2,3", "--ground 1,nan",
                            "--ground 1,2,3,4", "--pixel ,"}) {
        EXPECT_EQ(RunHost("project " + dataset_->volume() + " " + bad).exitCode, 2) << bad;
    }
}

}  // namespace

namespace {

// stderr alone, stdout dropped.
HostRun RunHostForWarnings(const std::string& arguments) {
    HostRun run;
    const std::string command = ProgramWord(BinDir(), "orvu-host") + " " + arguments + " 2>&1 >" +
                                ShellWord(NullDevice());
    FILE* pipe = popen(ShellLine(command).c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A sweep longer than 120 nodes can span at any step (59 s of AVNIR-2)
// still gets its model, and the rows its track covers are named; a full
// 8000-line scene is covered and says nothing.
TEST(TrackCoverage, ASweepBeyondTheTrackNamesTheRowsItCovers) {
    const struct {
        const char* arguments;
        const char* expected;
    } cases[] = {
        {"--sensor avnir2 --lines 40000 --start 2006-07-15T01:23:45.900 --no-supplement",
         "the orbit track covers rows 0 to 39596 of the scene's 40000"},
        {"--sensor avnir2 --lines 40000 --start 2006-07-15T01:23:45.900",
         "the orbit track covers rows 0 to 39596 of the scene's 40000"},
        {"--sensor avnir2 --start 2006-07-15T01:23:45.900 --no-supplement", nullptr},
    };
    for (const auto& c : cases) {
        SynthDataset dataset;
        std::string error;
        ASSERT_TRUE(dataset.Write(c.arguments, &error)) << error;
        const HostRun run = RunHostForWarnings("model " + ShellWord(dataset.volume()));
        EXPECT_EQ(run.exitCode, 0) << c.arguments;
        if (c.expected == nullptr) {
            EXPECT_EQ(run.out, "") << c.arguments;
        } else {
            EXPECT_NE(run.out.find(c.expected), std::string::npos) << c.arguments << ": " << run.out;
        }
    }
}

}  // namespace
