// A scene ID holding ESC, BEL, a C1 CSI and DEL, and a bad number quoting
// an OSC sequence, through every command that prints text: no raw control
// byte reaches the output, and JSON still carries the exact text.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "host/host_runner.h"
#include "output/output_fixture.h"
#include "synth/synth_temp_dir.h"

namespace fs = std::filesystem;

namespace {

// 16 bytes, the width of the field: a screen clear, a bell, the one-byte
// CSI (0x9B, read as U+009B), an OSC title opener, DEL.
const std::string kHostileId = std::string("ALAV\x1b[2J\x07\x9b\x1b]0;T\x7f", 16);
// The same text as the reader hands it on, in UTF-8.
const std::string kHostileIdUtf8 = std::string("ALAV\x1b[2J\x07\xc2\x9b\x1b]0;T\x7f", 17);

// The first raw control byte (C0 but tab and line feed, DEL, or C1 as
// UTF-8), or npos.
size_t RawControl(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F) return i;
        if (c == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) return i;
        }
    }
    return std::string::npos;
}

std::string Around(const std::string& text, size_t at) {
    return text.substr(at < 30 ? 0 : at - 30, 60);
}

TEST(HostileText, NoRawControlByteInAnyTextOutput) {
    TempDir dir("hostile");
    const SmallDataset d(dir, "scene");
    PatchSceneHeader(d, kSceneIdFromSun, kHostileId);
    const SmallDataset bad(dir, "badsun");
    PatchSceneHeader(bad, kSunElevationFromSun, "\x1b]0");
    const std::vector<std::string> commands = {
        "metadata", "--json metadata", "explain", "--json explain", "view", "view --html -",
        "report --html -", "model", "support", "check"};
    for (const SmallDataset* set : {&d, &bad}) {
        const std::string vol = Quote(set->File("VOL"));
        for (const std::string& command : commands) {
            SCOPED_TRACE(command + " on " + set->folder());
            const HostRun run = RunHost(command + " " + vol);
            EXPECT_LE(run.exitCode, 1) << run.err;
            EXPECT_EQ(RawControl(run.out), std::string::npos) << Around(run.out, RawControl(run.out));
            EXPECT_EQ(RawControl(run.err), std::string::npos) << Around(run.err, RawControl(run.err));
        }
        for (const char* json : {"", "--json "}) {
            const HostRun run = RunHost(std::string(json) + "check -r " + Quote(set->folder()));
            EXPECT_EQ(RawControl(run.out), std::string::npos) << Around(run.out, RawControl(run.out));
        }
    }
}

TEST(HostileText, TextShowsTheVisibleFormAndJsonTheExactText) {
    TempDir dir("visible");
    const SmallDataset d(dir, "scene");
    PatchSceneHeader(d, kSceneIdFromSun, kHostileId);
    const std::string vol = Quote(d.File("VOL"));
    const std::string visible = "ALAV\\x1b[2J\\x07\\u009b\\x1b]0;T\\x7f";
    EXPECT_NE(RunHost("metadata " + vol).out.find("scene.sceneId: " + visible + "\n"),
              std::string::npos);
    EXPECT_NE(RunHost("view " + vol).out.find(visible), std::string::npos);
    const HostRun json = RunHost("--json metadata " + vol);
    ASSERT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(nlohmann::json::parse(json.out)["scene"]["sceneId"], kHostileIdUtf8);
    const HostRun line = RunHost("--json check -r " + Quote(d.folder()));
    EXPECT_EQ(nlohmann::json::parse(line.out)["sceneId"], kHostileIdUtf8);
    const HostRun tsv = RunHost("check -r " + Quote(d.folder()));
    EXPECT_NE(tsv.out.find("\t" + visible + "\t"), std::string::npos) << tsv.out;

    const SmallDataset bad(dir, "badsun");
    PatchSceneHeader(bad, kSunElevationFromSun, "\x1b]0");
    EXPECT_NE(RunHost("explain " + Quote(bad.File("VOL"))).out.find("\"\\x1b]0\" is not a number"),
              std::string::npos);
}

// A path that is not UTF-8 in a --json error object: the object is still
// written (U+FFFD for the stray byte) instead of the host aborting, and the
// stderr line shows the byte escaped.
TEST(HostileText, ErrorObjectsForPathsThatAreNotUtf8) {
#ifdef _WIN32
    GTEST_SKIP() << "a Windows command line is UTF-16: a byte that is not UTF-8 cannot reach the host";
#endif
    TempDir dir("badpath");
    const std::string path = dir.path() + "/no\xff\x1b]0;t\x07/VOL-X";
    for (const char* command : {"metadata", "model", "explain", "check", "support", "view",
                                "report --html out.html"}) {
        SCOPED_TRACE(command);
        const HostRun run = RunHost(std::string("--json ") + command + " " + Quote(path));
        // Which failure it is (1 or 2) is the diagnostics' business; an abort is neither.
        EXPECT_TRUE(run.exitCode == 1 || run.exitCode == 2) << run.exitCode << run.err;
        const auto answer = nlohmann::json::parse(run.out, nullptr, false);
        ASSERT_FALSE(answer.is_discarded()) << run.out;
        ASSERT_TRUE(answer.contains("error")) << run.out;
        EXPECT_NE(answer["error"]["message"].get<std::string>().find("no\xef\xbf\xbd\x1b]0;t\x07/VOL-X"),
                  std::string::npos);
        EXPECT_EQ(RawControl(run.out), std::string::npos);
        EXPECT_NE(run.err.find("no\\xff\\x1b]0;t\\x07/VOL-X"), std::string::npos) << run.err;
    }
}

// A scene record without its scene ID (a blank field here; a reader that
// drops a damaged record whole does the same): the plug-in then names PRISM
// for an AVNIR-2 scene. The host must not repeat it.
TEST(HostileText, NoSensorTypeTheDataDoesNotBearOut) {
    TempDir dir("sensor");
    const SmallDataset bad(dir, "noid");
    PatchSceneHeader(bad, kSceneIdFromSun, std::string(16, ' '));
    const std::string vol = Quote(bad.File("VOL"));
    const HostRun flat = RunHost("metadata " + vol);
    EXPECT_EQ(flat.exitCode, 0) << flat.err;
    EXPECT_EQ(flat.out.find("PRISM"), std::string::npos);
    EXPECT_NE(flat.out.find("sensorTypeName: null\n"), std::string::npos);
    EXPECT_NE(flat.err.find("the plug-in names ALOS PRISM, but the volume file name says AVNIR-2"),
              std::string::npos) << flat.err;
    const auto json = nlohmann::json::parse(RunHost("--json metadata " + vol).out);
    EXPECT_TRUE(json["sensorTypeName"].is_null());
    const auto line = nlohmann::json::parse(RunHost("--json check -r " + Quote(bad.folder())).out);
    EXPECT_TRUE(line["sensor"].is_null());
    for (const char* command : {"report --html - ", "view --html - ", "view "}) {
        const HostRun run = RunHost(command + vol);
        EXPECT_EQ(run.exitCode, 0) << command << run.err;
        EXPECT_EQ(run.out.find("PRISM"), std::string::npos) << command;
        EXPECT_NE(run.out.find("Sensor type"), std::string::npos) << command;  // the window was shown
    }

    // Whole scenes still name their sensor.
    const SmallDataset good(dir, "good");
    EXPECT_NE(RunHost("metadata " + Quote(good.File("VOL"))).out.find("sensorTypeName: ALOS AVNIR\n"),
              std::string::npos);
}

}  // namespace
