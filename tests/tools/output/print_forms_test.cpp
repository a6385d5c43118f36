// One way to print for every command: --json gives one JSON document (or
// one per line for check -r), -q silences all but the answer, -o FILE and
// -o - mean the same wherever they are taken, and every argument error
// exits 2.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "host/host_runner.h"
#include "output/output_fixture.h"
#include "synth/synth_temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct Command {
    const char* line;  // {vol}, {dir} and {out} are filled in
    bool writes;       // the answer is a file: -q prints nothing at all
    bool jsonLines;    // --json gives one document per line
};

const std::vector<Command> kCommands = {
    {"titles", false, false},
    {"instance", false, false},
    {"check {vol}", false, false},
    {"check -r {dir}", false, true},
    {"support {vol}", false, false},
    {"metadata {vol}", false, false},
    {"explain {vol}", false, false},
    {"model {vol}", false, false},
    {"project {vol}", false, false},
    {"project {vol} --pixel 1,1", false, false},
    {"view {vol}", false, false},
    {"view {vol} --no-ui", false, false},
    {"view {vol} -o {out}/view.html", true, false},
    {"view {vol} --html {out}/view2.html", true, false},
    {"report {vol} -o {out}/report.html", true, false},
    {"report {vol} --html {out}/report2.html", true, false},
    {"isd {vol}", false, false},
    {"isd {vol} -o {out}/scene.json", true, false},
    {"rpc {vol} -o {out}/scene.vrt", true, false},
};

std::string Filled(std::string line, const SmallDataset& d, const std::string& out) {
    const std::pair<std::string, std::string> fields[] = {
        {"{vol}", Quote(d.File("VOL"))}, {"{dir}", Quote(d.folder())}, {"{out}", out}};
    for (const auto& field : fields) {
        for (size_t at = line.find(field.first); at != std::string::npos; at = line.find(field.first))
            line.replace(at, field.first.size(), field.second);
    }
    return line;
}

bool IsJson(const std::string& text, bool lines) {
    if (!lines) return !nlohmann::json::parse(text, nullptr, false).is_discarded();
    std::istringstream in(text);
    std::string line;
    bool any = false;
    while (std::getline(in, line)) {
        if (nlohmann::json::parse(line, nullptr, false).is_discarded()) return false;
        any = true;
    }
    return any;
}

TEST(PrintForms, QuietAndJsonForEveryCommand) {
    TempDir dir("forms");
    const SmallDataset d(dir, "scene");
    const std::string out = dir.path() + "/out";
    fs::create_directories(out);
    for (const Command& c : kCommands) {
        const std::string line = Filled(c.line, d, out);
        SCOPED_TRACE(line);
        const HostRun quiet = RunHost("-q " + line);
        EXPECT_EQ(quiet.exitCode, 0) << quiet.err;
        EXPECT_EQ(quiet.err, "");
        EXPECT_EQ(quiet.out.find("wrote"), std::string::npos) << quiet.out;
        if (c.writes) {
            EXPECT_EQ(quiet.out, "");
        } else {
            EXPECT_NE(quiet.out, "");
        }
        const HostRun json = RunHost("--json " + line);
        EXPECT_EQ(json.exitCode, 0) << json.err;
        EXPECT_TRUE(IsJson(json.out, c.jsonLines)) << json.out.substr(0, 300);
        if (c.writes) {
            const auto answer = nlohmann::json::parse(json.out, nullptr, false);
            EXPECT_TRUE(answer.contains("wrote") || (answer.contains("rpc") && answer["rpc"].contains("written")))
                << json.out.substr(0, 300);
        }
        for (const auto& entry : fs::directory_iterator(out)) {
            if (entry.path().extension() != ".vrt") continue;
            const HostRun lint = RunCommand("xmllint --noout " + Quote(entry.path().string()));
            EXPECT_EQ(lint.exitCode, 0) << entry.path() << lint.err;
        }
        const HostRun plain = RunHost(line);
        EXPECT_EQ(plain.exitCode, 0) << plain.err;
        if (c.writes) {
            EXPECT_TRUE(plain.out.find("wrote ") != std::string::npos ||
                        plain.out.find("rpc.written[0]: ") != std::string::npos)
                << plain.out.substr(0, 300);
        }
    }
}

TEST(PrintForms, OutputOptionMeansTheSameEverywhere) {
    TempDir dir("dash");
    const SmallDataset d(dir, "scene");
    const std::string vol = Quote(d.File("VOL"));
    const std::string cd = "cd " + Quote(dir.path()) + " && " + Quote(BinDir() + "/orvu-host") + " ";
    struct ToStdout {
        const char* command;
        const char* begins;
    };
    for (const ToStdout& c : {ToStdout{"isd", "{\n  \"generator\""}, ToStdout{"report", "<!DOCTYPE html>"},
                              ToStdout{"view", "<!DOCTYPE html>"}}) {
        SCOPED_TRACE(c.command);
        for (const char* json : {"", "--json "}) {
            const HostRun run = RunCommand(cd + json + c.command + " " + vol + " -o -");
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(run.out.rfind(c.begins, 0), 0u) << run.out.substr(0, 80);
            EXPECT_FALSE(fs::exists(dir.path() + "/-"));
        }
        const HostRun full = RunCommand("sh -c " + Quote(Quote(BinDir() + "/orvu-host") + " " + c.command + " " + vol +
                                                        " -o - >/dev/full"));
        EXPECT_EQ(full.exitCode, 2);
        const size_t first = full.err.find("cannot write to standard output");
        EXPECT_NE(first, std::string::npos) << full.err;
        EXPECT_EQ(full.err.find("cannot write to standard output", first + 1), std::string::npos) << full.err;
    }
    for (const char* command : {"isd", "report", "view", "rpc"}) {
        SCOPED_TRACE(command);
        const HostRun run = RunCommand(cd + command + " " + vol + " -o ''");
        EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
        EXPECT_NE(run.err.find("-o needs a file name"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    const HostRun rpc = RunCommand(cd + "rpc " + vol + " -o -");
    EXPECT_EQ(rpc.exitCode, 2);
    EXPECT_NE(rpc.err.find("-o - is not possible"), std::string::npos) << rpc.err;
}

TEST(PrintForms, EveryArgumentErrorExitsTwo) {
    TempDir dir("args");
    const SmallDataset d(dir, "scene");
    const std::string vol = Quote(d.File("VOL"));
    for (const std::string& line :
         {"project " + vol + " --ground 91,0", "project " + vol + " --ground 0,181",
          "project " + vol + " --ground 0,0,200000", "project " + vol + " --ground 1,2,3,4",
          "project " + vol + " --pixel x", "project " + vol + " --height 1e9", "isd " + vol + " --heights x",
          "rpc " + vol + " --heights 5,1", std::string("report"), "view " + vol + " -o x.html --no-ui",
          std::string("check -r"), "--json project " + vol + " --ground 91,0"}) {
        SCOPED_TRACE(line);
        const HostRun run = RunHost(line);
        EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
    }
}

TEST(PrintForms, AGroundPointOffTheImageIsOutside) {
    TempDir dir("outside");
    const SmallDataset d(dir, "scene");
    const std::string vol = Quote(d.File("VOL"));
    const auto scene = nlohmann::json::parse(RunHost("--json project " + vol).out)["project"]["scene"];
    const double lat = scene[4]["latitude"], lon = scene[4]["longitude"];
    struct Case {
        double dLat;
        const char* status;
        int exitCode;
    };
    for (const Case& c : {Case{0.0, "ok", 0}, Case{0.02, "outside", 1}}) {
        std::ostringstream ground;
        ground.precision(17);
        ground << lat + c.dLat << "," << lon;
        const HostRun run = RunHost("--json project " + vol + " --ground " + ground.str());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        const auto point = nlohmann::json::parse(run.out)["project"]["groundToPixel"][0];
        EXPECT_EQ(point["status"], c.status) << run.out;
        ASSERT_TRUE(point.contains("pixel")) << run.out;
        const double row = point["pixel"][1];
        if (c.dLat == 0.0) {
            EXPECT_NEAR(row, 19.5, 1.0);
        } else {
            EXPECT_TRUE(row < -0.5 || row > 39.5) << row;
        }
    }
}

}  // namespace
