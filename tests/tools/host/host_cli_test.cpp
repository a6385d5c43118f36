// orvu-host as a user meets it: conventions, exit statuses, loading
// failures, and the recognition commands on tiny datasets.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "host/host_runner.h"
#include "recognition/dataset_dir.h"

namespace {

using json = nlohmann::json;

const std::string kScene = "ALPSMN012345670-O1B1___N";

int Lines(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

void FullSet(const DatasetDir& d, int images) {
    d.WriteVolume("VOL-" + kScene, images);
    d.WriteEmpty("LED-" + kScene);
    d.WriteEmpty("TRL-" + kScene);
    d.WriteEmpty("SUP-" + kScene);
    for (int i = 1; i <= images; ++i) d.WriteEmpty("IMG-0" + std::to_string(i) + "-" + kScene);
}

std::string Path(const DatasetDir& d, const std::string& name) {
    return Quote((d.path() / name).string());
}

TEST(HostCli, VersionAndHelp) {
    const HostRun version = RunHost("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.out.find("orvu-host 0."), std::string::npos) << version.out;
    const HostRun help = RunHost("--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* command : {"titles", "instance", "check", "support", "metadata", "model",
                                "explain", "view", "project"}) {
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
    }
}

// Both tools answer --version alone, before any option is required, with
// the version and build type this build was configured with.
TEST(HostCli, BothToolsPrintTheirVersionAndBuildType) {
    const std::string tail = std::string(" ") + ORVU_VERSION + " (" + ORVU_BUILD_TYPE + " build)\n";
    for (const char* tool : {"orvu-host", "orvu-synth"}) {
        SCOPED_TRACE(tool);
        for (const char* arguments : {"--version", "--version --lines 0"}) {
            const HostRun run = RunTool(tool, arguments);
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(run.out, tool + tail);
            EXPECT_EQ(run.err, "");
        }
    }
}

TEST(HostCli, NoOrUnknownSubcommandFails) {
    EXPECT_NE(RunHost("").exitCode, 0);
    EXPECT_NE(RunHost("frobnicate").exitCode, 0);
}

TEST(HostCli, TitlesAndInstance) {
    const HostRun titles = RunHost("titles");
    EXPECT_EQ(titles.exitCode, 0);
    EXPECT_EQ(titles.out, "ALOS AVNIR\nALOS PRISM\n");
    const HostRun json_titles = RunHost("--json titles");
    EXPECT_EQ(json_titles.exitCode, 0);
    EXPECT_EQ(json::parse(json_titles.out)["titles"], json({"ALOS AVNIR", "ALOS PRISM"}));
    const HostRun instance = RunHost("instance");
    EXPECT_EQ(instance.exitCode, 0);
    EXPECT_EQ(instance.out, "ALOS AVNIR\n");
}

TEST(HostCli, MissingLibraryIsOneClearLine) {
    const HostRun run = RunHost("--plugin /nonexistent/liborvu.so titles");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Lines(run.err), 1) << run.err;
    EXPECT_EQ(run.err.rfind("orvu-host: cannot load plug-in /nonexistent/liborvu.so", 0), 0u)
        << run.err;
}

TEST(HostCli, MissingExportIsNamed) {
    const HostRun run = RunHost("--plugin " + Quote(ORVU_PARTIAL_PLUGIN) + " titles");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(Lines(run.err), 1) << run.err;
    EXPECT_NE(run.err.find("lacks the export orvuEditSensorMetaData"), std::string::npos)
        << run.err;
}

// Before the host caught what reaches main(), this ended in the runtime's
// abort: no exit status, and "terminate called after throwing" on stderr.
TEST(HostCli, AnExceptionFromThePluginIsAnInternalError) {
#if defined(_WIN32)
    GTEST_SKIP() << "an exception across two mingw runtimes (the DLL's static one and the host's) "
                    "is not promised to unwind";
#endif
    const HostRun run = RunHost("--plugin " + Quote(ORVU_THROWING_PLUGIN) + " titles");
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "orvu-host: internal error: orvuInstanceTitleListGet threw on purpose\n");
    const HostRun model = RunHost("--json --plugin " + Quote(ORVU_THROWING_PLUGIN) + " model");
    EXPECT_EQ(model.exitCode, 3) << model.err;
    EXPECT_EQ(model.out, "");
    EXPECT_EQ(Lines(model.err), 1) << model.err;
    EXPECT_EQ(model.err.rfind("orvu-host: internal error: orvu", 0), 0u) << model.err;
}

TEST(HostCli, CheckExitStatus) {
    DatasetDir dir;
    FullSet(dir, 2);
    const HostRun valid = RunHost("check " + Path(dir, "VOL-" + kScene));
    EXPECT_EQ(valid.exitCode, 0) << valid.err;
    EXPECT_EQ(valid.out, "valid\n");
    const HostRun invalid = RunHost("check " + Path(dir, "IMG-01-" + kScene));
    EXPECT_EQ(invalid.exitCode, 1);
    EXPECT_EQ(invalid.out, "invalid\n");
    const HostRun as_json = RunHost("--json check " + Path(dir, "IMG-01-" + kScene));
    EXPECT_EQ(as_json.exitCode, 1);
    const json answer = json::parse(as_json.out);
    EXPECT_EQ(answer["valid"], false);
    EXPECT_EQ(answer["flag"], 0);
}

TEST(HostCli, CheckShowsTheMissingImagesReport) {
    DatasetDir dir;
    dir.WriteVolume("VOL-" + kScene, 1);
    const HostRun run = RunHost("check " + Path(dir, "VOL-" + kScene));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("No images in specified path!"), std::string::npos) << run.err;
}

TEST(HostCli, SupportListsFourOrReportsNone) {
    DatasetDir dir;
    FullSet(dir, 1);
    const HostRun run = RunHost("--json support " + Path(dir, "IMG-01-" + kScene));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const json answer = json::parse(run.out);
    EXPECT_EQ(answer["flag"], 1);
    const std::string base = (dir.path() / "").string();
    EXPECT_EQ(answer["supportFiles"], json({base + "VOL-" + kScene, base + "LED-" + kScene,
                                            base + "TRL-" + kScene, base + "SUP-" + kScene}));
    const HostRun none = RunHost("support " + Path(dir, "VOL-XYZ"));
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.out, "no support files\n");
}

// A set written in lower case, as orvu-synth writes it: every listed path
// opens, and the listing equals the files of the set other than images.
TEST(HostCli, SupportOfALowerCaseSetListsFilesThatExist) {
    DatasetDir dir;
    const HostRun synth =
        RunTool("orvu-synth", "--lower-case --lines 32 --out " + Quote(dir.path().string()));
    ASSERT_EQ(synth.exitCode, 0) << synth.err;
    std::string volume;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        if (entry.path().filename().string().rfind("vol-", 0) == 0) volume = entry.path().string();
    }
    ASSERT_FALSE(volume.empty());
    const HostRun run = RunHost("--json support " + Quote(volume));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json list = json::parse(run.out)["supportFiles"];
    ASSERT_EQ(list.size(), 4u) << run.out;
    const std::string scene = std::filesystem::path(volume).filename().string().substr(4);
    const char* kinds[] = {"vol-", "led-", "trl-", "sup-"};
    for (size_t i = 0; i < 4; ++i) {
        const std::string path = list[i].get<std::string>();
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
        EXPECT_EQ(path, (dir.path() / (kinds[i] + scene)).string());
    }
}

// A volume without leader data gives no ephemeris: the plug-in's report
// chain reaches stderr and the status is non-zero.
TEST(HostCli, MetadataReportGoesToStderr) {
    DatasetDir dir;
    FullSet(dir, 1);
    const HostRun run = RunHost("metadata " + Path(dir, "VOL-" + kScene));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("ExtractSensorMetaData"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("477"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Failed to get sensor ephemeris data"), std::string::npos) << run.err;
}

TEST(HostCli, ExplainNamesTheProblem) {
    DatasetDir dir;
    const HostRun run = RunHost("explain " + Path(dir, "VOL-" + kScene));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out, "");
    EXPECT_EQ(run.out.find("no problem found"), std::string::npos) << run.out;
}

// An installed layout: the host in bin/, the module under its versioned
// name in the library folder, no sample.
TEST(HostCli, InstalledLayoutFindsModuleInLibAndNamesMissingSample) {
    namespace fs = std::filesystem;
    DatasetDir root;
    const fs::path libDir = (root.path() / "bin" / ORVU_PLUGIN_RELATIVE_DIR).lexically_normal();
    fs::create_directories(root.path() / "bin");
    fs::create_directories(libDir);
    const fs::path bin = BinDir();
    const std::string hostFile = std::string("orvu-host") + ORVU_EXE_SUFFIX;
    fs::copy_file(bin / hostFile, root.path() / "bin" / hostFile);
    fs::copy_file(bin / ORVU_PLATFORM_FILE_NAME, root.path() / "bin" / ORVU_PLATFORM_FILE_NAME);
    fs::copy_file(bin / ORVU_PLUGIN_FILE_NAME, libDir / ORVU_PLUGIN_FILE_NAME);
    const std::string host = Quote((root.path() / "bin" / hostFile).string());
    const HostRun titles = RunCommand(host + " titles");
    EXPECT_EQ(titles.exitCode, 0) << titles.err;
    EXPECT_EQ(titles.out, "ALOS AVNIR\nALOS PRISM\n");
    const HostRun check = RunCommand(host + " check");
    EXPECT_EQ(check.exitCode, 2);
    EXPECT_EQ(check.err, "orvu-host: no dataset given and no bundled sample found\n");
}

}  // namespace
