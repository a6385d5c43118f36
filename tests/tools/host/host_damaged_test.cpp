// Damaged copies of the sample, each spoiling one part of the model: no
// command prints such a model with exit 0. model and project refuse it,
// report writes a page that says what is missing on top, check -r flags
// the row.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/host_runner.h"
#include "host/sample_copies.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Leader records are 4680 bytes: 2 scene header, 3 map projection.
constexpr long kLeaderRecord = 4680;
// The SUP file's sensor record follows a 360-byte descriptor and the
// attitude (26128 bytes) and conversion (4276 bytes) records of the sample.
constexpr long kSensorRecord = 360 + 26128 + 4276;

struct Damage {
    const char* name;
    std::string file;    // prefix of the damaged file
    long offset;         // -1: cut every image file after its descriptor
    std::string bytes;
    std::string phrase;  // what the diagnostic must name
};

// Named in test output by its case, not by its bytes.
void PrintTo(const Damage& c, std::ostream* out) { *out << c.name; }

std::string Field16(const std::string& text) { return std::string(16 - text.size(), ' ') + text; }

std::vector<Damage> Damages() {
    return {
        // A bad field spoils only its own member: the other size is read.
        {"zero_columns", "LED-", kLeaderRecord + 1428, Field16("0"), "scene of 0 x 1600 pixels"},
        {"zero_rows", "LED-", kLeaderRecord + 1444, Field16("0"), "scene of 19584 x 0 pixels"},
        {"zero_interval", "LED-", 2 * kLeaderRecord + 748, Field16("0.0"), "scan line interval 0 s"},
        {"zero_focal_length", "SUP-", kSensorRecord + 84, std::string(8, '\0'), "focal length 0 m"},
        {"zero_pitch", "SUP-", kSensorRecord + 92, std::string(8, '\0'), "detector pitch 0 m"},
        {"no_samples", "IMG-", -1, "", "record 2 (image record), offset 0: file ends at byte 720"},
    };
}

class DamagedDatasets : public ::testing::TestWithParam<Damage> {
protected:
    void SetUp() override {
        const Damage& d = GetParam();
        copies_.Copy("set");
        volume_ = copies_.File("set", "VOL-");
        if (d.offset >= 0) {
            copies_.Patch(copies_.File("set", d.file), d.offset, d.bytes);
        } else {
            // Each of the four CCD files keeps its 720-byte descriptor and loses its lines.
            for (int i = 1; i <= 4; ++i)
                copies_.Cut(copies_.File("set", "IMG-0" + std::to_string(i) + "-"), 720);
        }
    }
    SampleCopies copies_;
    std::string volume_;
};

TEST_P(DamagedDatasets, TheSensorRecordOffsetIsTheSamples) {
    // Guards the fixture: the sample's SUP record at kSensorRecord is the
    // sensor record (type 212), so the damage lands where it is meant to.
    std::ifstream sup(copies_.File("set", "SUP-"), std::ios::binary);
    sup.seekg(kSensorRecord + 5);
    EXPECT_EQ(sup.get(), 212);
}

TEST_P(DamagedDatasets, ModelRefusesIt) {
    const HostRun text = RunHost("model " + Quote(volume_));
    EXPECT_EQ(text.exitCode, 1);
    EXPECT_EQ(text.out, "");
    EXPECT_NE(text.err.find(GetParam().phrase), std::string::npos) << text.err;
    const HostRun asJson = RunHost("model --json " + Quote(volume_));
    EXPECT_EQ(asJson.exitCode, 1);
    const json answer = json::parse(asJson.out, nullptr, false);
    ASSERT_TRUE(answer.contains("error")) << asJson.out;
    EXPECT_FALSE(answer.contains("params"));
    EXPECT_NE(answer["error"]["message"].get<std::string>().find(GetParam().phrase),
              std::string::npos);
}

TEST_P(DamagedDatasets, ProjectRefusesIt) {
    const HostRun run = RunHost("project " + Quote(volume_));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(GetParam().phrase), std::string::npos) << run.err;
}

TEST_P(DamagedDatasets, ReportSaysWhatIsMissingOnTop) {
    const std::string page = copies_.root() + "/page.html";
    const HostRun run = RunHost("report " + Quote(volume_) + " --html " + Quote(page));
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find(GetParam().phrase), std::string::npos) << run.err;
    std::ifstream in(page);
    std::ostringstream html;
    html << in.rdbuf();
    const std::string text = html.str();
    const size_t box = text.find("id=\"problems\"");
    ASSERT_NE(box, std::string::npos) << "no box of problems on the page";
    EXPECT_LT(box, text.find("id=\"scene\""));  // before any figure
    EXPECT_NE(text.find(GetParam().phrase, box), std::string::npos);
}

TEST_P(DamagedDatasets, CheckRecursiveFlagsTheRow) {
    const HostRun run = RunHost("check -r " + Quote(copies_.root()));
    EXPECT_EQ(run.exitCode, 1);
    // The search names the file with the system's separator, and the row
    // escapes a "\" as "\\".
    std::string row;
    for (char c : std::filesystem::path(volume_).make_preferred().string()) {
        row += c == '\\' ? std::string("\\\\") : std::string(1, c);
    }
    EXPECT_EQ(run.out.rfind("unreadable\t" + row + "\t", 0), 0u) << run.out;
    EXPECT_NE(run.out.find(GetParam().phrase), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Host, DamagedDatasets, ::testing::ValuesIn(Damages()),
                         [](const auto& param) { return std::string(param.param.name); });

// The undamaged copy passes every one of the same checks, so the table
// above fails for the damage and not for the copying.
TEST(DamagedDatasetsBaseline, TheIntactCopyIsUsable) {
    SampleCopies copies;
    copies.Copy("set");
    const std::string volume = copies.File("set", "VOL-");
    EXPECT_EQ(RunHost("model " + Quote(volume)).exitCode, 0);
    EXPECT_EQ(RunHost("project " + Quote(volume)).exitCode, 0);
    const std::string page = copies.root() + "/page.html";
    const HostRun report = RunHost("report " + Quote(volume) + " --html " + Quote(page));
    EXPECT_EQ(report.exitCode, 0) << report.err;
    std::ifstream in(page);
    std::ostringstream html;
    html << in.rdbuf();
    EXPECT_EQ(html.str().find("id=\"problems\""), std::string::npos);
    const HostRun check = RunHost("check -r " + Quote(copies.root()));
    EXPECT_EQ(check.exitCode, 0) << check.out;
}

}  // namespace
