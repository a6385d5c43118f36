// Every refusal comes with its cause, named where the user looks: explain
// (text and JSON), check's reason and hint, check -r's row. A folder of two
// scenes, a stray IMG-...aux.xml, an image file cut short (expected and
// actual size), an attitude that stops the model (named as the attitude,
// not the ephemeris). explain never says "no problem found" for a set that
// check refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/host_runner.h"
#include "host/sample_copies.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

struct Reason {
    const char* name;
    std::function<void(const SampleCopies&, const std::string& folder)> make;
    std::string phrase;  // in explain, check and check -r alike
    std::string hint;    // part of check's hint
};

void PrintTo(const Reason& c, std::ostream* out) { *out << c.name; }

void SecondScene(const SampleCopies&, const std::string& folder) {
    const HostRun synth = RunTool("orvu-synth", "--sensor prism --view forward --lines 40 --out " + Quote(folder));
    ASSERT_EQ(synth.exitCode, 0) << synth.err;
}

void StrayAux(const SampleCopies& copies, const std::string& folder) {
    std::ofstream(copies.File("set", "IMG-01-") + ".aux.xml") << "<PAMDataset/>\n";
    (void)folder;
}

void CutShort(const SampleCopies& copies, const std::string&) {
    const std::string image = copies.File("set", "IMG-02-");
    copies.Cut(image, static_cast<long>(fs::file_size(image) / 2));
}

void TwoNodes(const SampleCopies& copies, const std::string&) {
    copies.Patch(copies.File("set", "SUP-"), 360 + 44, std::string("\0\0\0\x02", 4));
}

const std::string kScene = "ALPSMN010002500-O1B1___N";

const Reason kReasons[] = {
    {"two_scenes", SecondScene,
     "the folder holds 8 image files (IMG-*, of any extension but aux and rrd) where the volume describes 4; "
     "not this scene's: IMG-01-ALPSMF010002500-O1B1___F, IMG-02-ALPSMF010002500-O1B1___F, "
     "IMG-03-ALPSMF010002500-O1B1___F, IMG-04-ALPSMF010002500-O1B1___F",
     "give each scene a folder of its own"},
    {"stray_aux_xml", StrayAux,
     "the folder holds 5 image files (IMG-*, of any extension but aux and rrd) where the volume describes 4; "
     "not this scene's: IMG-01-" + kScene + ".aux.xml",
     "give each scene a folder of its own"},
    {"image_cut_short", CutShort,
     "IMG-02-" + kScene + ": record 1 (image file descriptor), offset 236: file is 4272360 bytes where its 1600 "
     "lines of 5340 bytes after the 720-byte descriptor make 8544720: the file is cut short",
     "copy or download IMG-02-" + kScene + " again"},
    {"attitude_two_nodes", TwoNodes,
     "SUP-" + kScene + ": record 2 (attitude), offset 44: count 2: fewer than 5 nodes make no track over the "
     "sweep",
     "orvu-host explain"},
};

class RefusalReasons : public ::testing::TestWithParam<Reason> {
protected:
    void SetUp() override {
        folder_ = copies_.Copy("set");
        volume_ = copies_.File("set", "VOL-");
        GetParam().make(copies_, folder_);
    }
    SampleCopies copies_;
    std::string folder_, volume_;
};

TEST_P(RefusalReasons, ExplainNamesTheCause) {
    const HostRun text = RunHost("explain " + Quote(volume_));
    EXPECT_EQ(text.exitCode, 1);
    EXPECT_EQ(text.out.find("no problem found"), std::string::npos) << text.out;
    EXPECT_EQ(text.out.rfind(GetParam().phrase + "\n", 0), 0u) << text.out;
    const json tree = json::parse(RunHost("--json explain " + Quote(volume_)).out);
    EXPECT_EQ(tree["problem"], GetParam().phrase);
    ASSERT_FALSE(tree["refusals"].empty());
    EXPECT_EQ(tree["refusals"][0], GetParam().phrase);
}

TEST_P(RefusalReasons, CheckGivesTheCauseAndAHint) {
    const HostRun run = RunHost("--json check " + Quote(volume_));
    const json answer = json::parse(run.out);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(answer["valid"], false);
    EXPECT_NE(answer["problem"].get<std::string>().find(GetParam().phrase), std::string::npos) << run.out;
    EXPECT_NE(answer["hint"].get<std::string>().find(GetParam().hint), std::string::npos) << run.out;
}

// A report of a set the reader refuses is incomplete, and says why once.
TEST(RefusalReasonsReport, AnImageFileCutShortMakesItIncomplete) {
    SampleCopies copies;
    const std::string folder = copies.Copy("set");
    CutShort(copies, folder);
    const HostRun run = RunHost("report " + Quote(copies.File("set", "VOL-")) + " --html " +
                                Quote(folder + "/page.html"));
    EXPECT_EQ(run.exitCode, 1);
    const size_t first = run.err.find(kReasons[2].phrase);
    ASSERT_NE(first, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(kReasons[2].phrase, first + 1), std::string::npos) << run.err;
}

// The part that stops the model is named: the attitude, not the ephemeris.
TEST(RefusalReasonsModel, TheAttitudeIsNamedAsTheCause) {
    SampleCopies copies;
    copies.Copy("set");
    TwoNodes(copies, "");
    const HostRun model = RunHost("model " + Quote(copies.File("set", "VOL-")));
    EXPECT_EQ(model.exitCode, 1);
    EXPECT_NE(model.err.find("Failed to get sensor attitude data"), std::string::npos) << model.err;
    EXPECT_NE(model.err.find(kReasons[3].phrase), std::string::npos) << model.err;
    EXPECT_EQ(model.err.find("platform position"), std::string::npos) << model.err;
}

TEST_P(RefusalReasons, CheckRecursiveRowsNameTheCause) {
    const HostRun run = RunHost("check -r " + Quote(folder_));
    EXPECT_EQ(run.exitCode, 1);
    // The row is found by the volume's name: the path column is escaped
    // (a Windows path's separators come out doubled).
    const std::string name = fs::path(volume_).filename().string() + "\t";
    const size_t hit = run.out.find(name);
    ASSERT_NE(hit, std::string::npos) << run.out;
    const size_t at = run.out.rfind('\n', hit) == std::string::npos ? 0 : run.out.rfind('\n', hit) + 1;
    const std::string line = run.out.substr(at, run.out.find('\n', at) - at);
    EXPECT_NE(line.find(GetParam().phrase), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Host, RefusalReasons, ::testing::ValuesIn(kReasons),
                         [](const auto& param) { return std::string(param.param.name); });

// A value the model does not use is listed and kept: metadata and view
// print what the plug-in returns and say on stderr that the reader found a
// problem.
TEST(ReaderProblemsNoted, MetadataAndViewSaySoOnStderr) {
    SampleCopies copies;
    copies.Copy("set");
    const std::string volume = copies.File("set", "VOL-");
    EXPECT_EQ(RunHost("metadata " + Quote(volume)).err, "");
    copies.Patch(copies.File("set", "SUP-"), 184, "   NaN");
    for (const char* command : {"metadata ", "view --no-ui "}) {
        SCOPED_TRACE(command);
        const HostRun run = RunHost(command + Quote(volume));
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_FALSE(run.out.empty());
        EXPECT_NE(run.err.find("orvu-host: the reader found 1 problem in " + volume + ": SUP-" + kScene +
                               ": record 1 (supplementary file descriptor), offset 184: record count \"NaN\" is not "
                               "a number; see 'orvu-host explain "),
                  std::string::npos)
            << run.err;
    }
}

}  // namespace

namespace {

// A point the model does not interpolate (the sample's first, minutes from
// the sweep) is listed and kept, and the model is the intact one, bit for
// bit: "kept" costs nothing.
TEST(ReaderProblemsNoted, AnUnusedBadPointLeavesTheModelAsItWas) {
    SampleCopies copies;
    copies.Copy("set");
    const std::string volume = copies.File("set", "VOL-");
    const HostRun intact = RunHost("--json model " + Quote(volume));
    ASSERT_EQ(intact.exitCode, 0);
    copies.Patch(copies.File("set", "LED-"), 4 * 4680 + 386, "1.000000000000000E+300");
    const HostRun damaged = RunHost("--json model " + Quote(volume));
    EXPECT_EQ(damaged.exitCode, 0) << damaged.err;
    EXPECT_EQ(damaged.out, intact.out);
    const HostRun explain = RunHost("explain " + Quote(volume));
    EXPECT_NE(explain.out.find("LED-" + kScene + ": record 5 (platform position), offset 386: point 0 orbit radius "
                               "1e+300 m is outside 6.5e+06..8e+06 m (kept: "),
              std::string::npos)
        << explain.out;
    EXPECT_EQ(explain.out.find("refused:"), std::string::npos) << explain.out;
}

}  // namespace
