// Damaged copies of the sample, each spoiling one part of the model: no
// command prints such a model with exit 0. model and project refuse it,
// report writes a page that says what is missing on top, check -r flags
// the row.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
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

// A B8 field as the SUP file holds it.
std::string Big8(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    std::string out(8, '\0');
    for (int i = 0; i < 8; ++i) out[size_t(i)] = char(bits >> (56 - 8 * i));
    return out;
}

// The sample's SUP: the attitude record after the 360-byte descriptor, its
// nodes of 80 bytes from 48; the conversion record after it.
constexpr long kAttitude = 360;
constexpr long NodeAt(long k) { return kAttitude + 48 + 80 * k; }
constexpr long kConversion = 360 + 26128;

std::vector<Damage> Damages() {
    return {
        // A bad field spoils only its own member: the other size is read.
        {"zero_columns", "LED-", kLeaderRecord + 1428, Field16("0"), "scene of 0 x 1600 pixels"},
        {"zero_rows", "LED-", kLeaderRecord + 1444, Field16("0"), "scene of 19584 x 0 pixels"},
        {"zero_interval", "LED-", 2 * kLeaderRecord + 748, Field16("0.0"), "scan line interval 0 s"},
        {"zero_focal_length", "SUP-", kSensorRecord + 84, std::string(8, '\0'), "focal length 0 m"},
        {"zero_pitch", "SUP-", kSensorRecord + 92, std::string(8, '\0'), "detector pitch 0 m"},
        {"no_samples", "IMG-", -1, "", "record 2 (image record), offset 0: file ends at byte 720"},
        // Values no product holds, refused where they enter, with the
        // record and offset.
        {"scan_rate_huge", "LED-", 2 * kLeaderRecord + 748, Field16("1.0E+30"),
         "record 3 (map projection), offset 748: scan rate 1.0E+30 lines/s is outside 100..10000 lines/s"},
        {"attitude_out_of_order", "SUP-", NodeAt(160) + 16, Big8(0.0),
         "record 2 (attitude), offset 12864: node 160 time is not after node 159's"},
        {"attitude_interval_huge", "SUP-", kAttitude + 36, Big8(1e300),
         "record 2 (attitude), offset 36: interval 1e+300 s is outside 0.001..10 s"},
        {"quaternion_zero", "SUP-", NodeAt(10) + 24, std::string(32, '\0'),
         "record 2 (attitude), offset 872: node 10 quaternion norm 0 is outside 0.9..1.1"},
        {"conversion_zero", "SUP-", kConversion + 28, std::string(72, '\0'),
         "record 3 (coordinate conversion), offset 28: entry 0 first matrix is not orthonormal"},
        {"conversion_huge", "SUP-", kConversion + 100, Big8(1e300),
         "record 3 (coordinate conversion), offset 100: entry 0 second matrix is not orthonormal"},
        {"alignment_zero", "SUP-", kSensorRecord + 12, std::string(72, '\0'),
         "record 4 (sensor), offset 12: alignment matrix is not orthonormal"},
        {"pitch_huge", "SUP-", kSensorRecord + 92, Big8(1e300),
         "record 4 (sensor), offset 92: detector pitch 1e+300 m is outside 2e-06..3e-05 m"},
        {"corner_nan", "LED-", kLeaderRecord + 1732, Field16("NaN"),
         // (the page escapes the quotes around the field's text)
         "record 2 (scene header), offset 1732: corner latitude"},
        {"two_files_one_ccd", "IMG-02-", 720 + 16, std::string("\0\0\0\x04", 4),
         "record 2 (image record), offset 16: CCD number 4 where the file name says 2"},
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
