// Files the host writes: an output never lands on a dataset file or the
// plug-in, a failed write leaves the old page, and links, devices and
// folders are written only as --overwrite says.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/host_runner.h"
#include "output/output_fixture.h"
#include "synth/synth_temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Every name in the folder but the dataset's own, so a test can tell that
// no temporary file was left behind.
std::vector<std::string> Strays(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find("ALAV2") == std::string::npos) names.push_back(name);
    }
    return names;
}

struct Misuse {
    const char* name;
    // The arguments, given the dataset; may make links in its folder.
    std::function<std::string(const SmallDataset&)> arguments;
};

TEST(SafeOutput, NoHtmlMisuseTouchesADatasetFile) {
    TempDir dir("misuse");
    const SmallDataset d(dir, "scene");
    // A copy of the plug-in, so that a fault here cannot spoil the build's.
    const std::string plugin = dir.path() + "/liborvu.so";
    fs::copy_file(BinDir() + "/liborvu.so", plugin);
    const std::string pluginBytes = ReadBytes(plugin);
    const std::string script = dir.path() + "/orvu.tgs";
    fs::copy_file(BinDir() + "/orvu.tgs", script);
    const std::string scriptBytes = ReadBytes(script);
    auto q = [](const std::string& s) { return Quote(s); };
    const std::vector<Misuse> cases = {
        {"report over its own volume",
         [&](const SmallDataset& s) { return "report " + q(s.File("VOL")) + " --html " + q(s.File("VOL")); }},
        {"view over the leader",
         [&](const SmallDataset& s) { return "view " + q(s.File("VOL")) + " --html " + q(s.File("LED")); }},
        {"report over an image file",
         [&](const SmallDataset& s) { return "report " + q(s.File("VOL")) + " --html " + q(s.File("IMG-01")); }},
        {"view over the supplement by another name",
         [&](const SmallDataset& s) {
             return "view " + q(s.File("VOL")) + " --html " + q(s.folder() + "/./" +
                    fs::path(s.File("SUP")).filename().string());
         }},
        {"report through a link to the leader, even with --overwrite",
         [&](const SmallDataset& s) {
             fs::create_symlink(s.File("LED"), s.folder() + "/page.html");
             return "report " + q(s.File("VOL")) + " --overwrite --html " + q(s.folder() + "/page.html");
         }},
        {"view through a hard link to the trailer",
         [&](const SmallDataset& s) {
             fs::create_hard_link(s.File("TRL"), s.folder() + "/trailer.html");
             return "view " + q(s.File("VOL")) + " --html " + q(s.folder() + "/trailer.html");
         }},
        {"view over the window script beside the plug-in",
         [&](const SmallDataset&) {
             return "--plugin " + q(plugin) + " view " + q(d.File("VOL")) + " --html " + q(script);
         }},
        {"view over a leader named in other letter case",
         [&](const SmallDataset& s) {
             std::string lower = fs::path(s.File("LED")).filename().string();
             for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
             fs::rename(s.File("LED"), s.folder() + "/" + lower);
             return "view " + q(s.File("VOL")) + " --html " + q(s.folder() + "/" + lower);
         }},
        {"report over the plug-in it loaded",
         [&](const SmallDataset&) {
             return "--plugin " + q(plugin) + " report " + q(d.File("VOL")) + " --html " + q(plugin);
         }},
    };
    for (const Misuse& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string arguments = c.arguments(d);
        const auto before = d.Snapshot();
        const HostRun run = RunHost(arguments);
        EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
        EXPECT_NE(run.err.find("will not write over"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(d.Snapshot() == before);
        for (const char* name : {"page.html", "trailer.html"}) fs::remove(d.folder() + "/" + name);
    }
    EXPECT_EQ(ReadBytes(plugin), pluginBytes);
    EXPECT_EQ(ReadBytes(script), scriptBytes);
    EXPECT_EQ(RunHost("check " + Quote(d.File("VOL"))).exitCode, 0);
}

// An output never replaces a file the host did not write: another
// dataset's files and programs whatever the options, any other file
// only with --overwrite.
TEST(SafeOutput, NoOutputReplacesAnotherDatasetsFileOrAProgram) {
    TempDir dir("others");
    const SmallDataset d(dir, "scene");
    const SmallDataset other(dir, "other");
    const std::string program = dir.path() + "/orvu-host";
    fs::copy_file(BinDir() + "/orvu-host", program);
    const std::string programBytes = ReadBytes(program);
    const std::string vol = Quote(d.File("VOL"));
    const std::vector<std::string> lines = {
        "isd " + vol + " -o " + Quote(other.File("VOL")),
        "report " + vol + " --html " + Quote(other.File("VOL")),
        "view " + vol + " --html " + Quote(other.File("LED")),
        "rpc " + vol + " -o " + Quote(other.File("IMG-01")),
        "isd " + vol + " -o " + Quote(program),
        "report " + vol + " --html " + Quote(program),
    };
    const auto before = other.Snapshot();
    for (const std::string& line : lines) {
        for (const char* flag : {"", " --overwrite"}) {
            SCOPED_TRACE(line + flag);
            const HostRun run = RunHost(line + flag);
            EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
            EXPECT_NE(run.err.find("will not write over"), std::string::npos) << run.err;
            EXPECT_TRUE(other.Snapshot() == before);
            EXPECT_TRUE(ReadBytes(program) == programBytes) << "the program was replaced";
            EXPECT_EQ(::access(program.c_str(), X_OK), 0);
        }
    }
    // A file of the user's: kept unless --overwrite, then replaced.
    const std::string notes = dir.path() + "/notes.json";
    WriteBytes(notes, "mine\n");
    HostRun run = RunHost("isd " + vol + " -o " + Quote(notes));
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("orvu-host did not write it (--overwrite replaces it)"), std::string::npos) << run.err;
    EXPECT_EQ(ReadBytes(notes), "mine\n");
    run = RunHost("isd " + vol + " -o " + Quote(notes) + " --overwrite");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadBytes(notes).rfind("{\n  \"generator\": \"orvu-host ", 0), 0u);
    // What it wrote, it replaces without being told.
    run = RunHost("isd " + vol + " -o " + Quote(notes));
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

// A host laid out as installed, whose bundled sample is the small dataset,
// so that `report --html VOL` without a dataset reads that dataset.
TEST(SafeOutput, ReportOfTheBundledSampleKeepsTheSample) {
    TempDir dir("bundled");
    const fs::path root = dir.path();
    const SmallDataset d(dir, "sample");
    fs::create_directories(root / "bin");
    // The names the host and its loader ask for: the libraries' sonames.
    for (const char* file : {"orvu-host", "liborvuplatform.so.0", "liborvu.so.0"}) {
        fs::copy_file(fs::path(BinDir()) / file, root / "bin" / file);
    }
    WriteBytes(d.folder() + "/SAMPLE_VOLUME", fs::path(d.File("VOL")).filename().string() + "\n");
    const auto before = d.Snapshot();
    const std::string host = Quote((root / "bin" / "orvu-host").string());
    for (const char* prefix : {"VOL", "LED", "SUP"}) {
        const HostRun run = RunCommand(host + " report --html " + Quote(d.File(prefix)));
        EXPECT_EQ(run.exitCode, 2) << prefix << run.err;
        EXPECT_TRUE(d.Snapshot() == before) << prefix;
    }
}

TEST(SafeOutput, AFailedWriteLeavesTheOldPageAndNoTemporaryFile) {
    TempDir dir("fsize");
    const SmallDataset d(dir, "scene");
    const std::string out = dir.path() + "/out";
    fs::create_directories(out);
    const std::string page = out + "/page.html";
    const std::string old = "<!DOCTYPE html>\n<html><head><meta name=\"generator\" content=\"orvu-host 0.1\">";
    WriteBytes(page, old);
    ::chmod(page.c_str(), 0640);
    // 16 blocks of 512 bytes: far less than any page.
    for (const char* command : {"report", "view"}) {
        SCOPED_TRACE(command);
        const HostRun run =
            RunCommand("ulimit -f 16; " + Quote(BinDir() + "/orvu-host") + " " + command + " " +
                       Quote(d.File("VOL")) + " --html " + Quote(page));
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
        EXPECT_EQ(ReadBytes(page), old);
        EXPECT_EQ(Strays(out), std::vector<std::string>{"page.html"});
    }
    // Without the limit the page is replaced, and keeps its permissions.
    const HostRun run = RunHost("report " + Quote(d.File("VOL")) + " --html " + Quote(page));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadBytes(page).rfind("<!DOCTYPE html>", 0), 0u);
    struct stat info {};
    ASSERT_EQ(::stat(page.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(Strays(out), std::vector<std::string>{"page.html"});
}

TEST(SafeOutput, LinksDevicesAndFoldersOnlyAsOverwriteSays) {
    TempDir dir("kinds");
    const SmallDataset d(dir, "scene");
    const std::string vol = Quote(d.File("VOL"));
    const std::string keep = dir.path() + "/keep.html";
    const std::string link = dir.path() + "/link.html";
    WriteBytes(keep, "kept\n");
    fs::create_symlink(keep, link);
    HostRun run = RunHost("view " + vol + " --html " + Quote(link));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("is a link"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_symlink(link));
    run = RunHost("view " + vol + " --overwrite --html " + Quote(link));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(fs::is_symlink(link));  // the link is replaced, what it named is kept
    EXPECT_EQ(ReadBytes(keep), "kept\n");
    EXPECT_EQ(ReadBytes(link).rfind("<!DOCTYPE html>", 0), 0u);

    run = RunHost("report " + vol + " --html /dev/null");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("device or pipe"), std::string::npos) << run.err;
    run = RunHost("report " + vol + " --overwrite --html /dev/null");
    EXPECT_EQ(run.exitCode, 0) << run.err;

    for (const char* flags : {"", "--overwrite "}) {
        run = RunHost("view " + vol + " " + flags + "--html " + Quote(dir.path()));
        EXPECT_EQ(run.exitCode, 2) << flags;
        EXPECT_NE(run.err.find("folder"), std::string::npos) << run.err;
        EXPECT_TRUE(fs::is_directory(dir.path()));
    }
    run = RunHost("view " + vol + " --html " + Quote(dir.path() + "/absent/page.html"));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("cannot create"), std::string::npos) << run.err;
}

TEST(SafeOutput, DashIsStandardOutputForBothCommands) {
    TempDir dir("dash");
    const SmallDataset d(dir, "scene");
    for (const char* command : {"view", "report"}) {
        SCOPED_TRACE(command);
        const HostRun run = RunCommand("cd " + Quote(dir.path()) + " && " +
                                       Quote(BinDir() + "/orvu-host") + " " + command + " " +
                                       Quote(d.File("VOL")) + " --html -");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out.rfind("<!DOCTYPE html>", 0), 0u) << run.out.substr(0, 80);
        EXPECT_NE(run.out.find("</html>"), std::string::npos);
        EXPECT_FALSE(fs::exists(dir.path() + "/-"));
    }
}

// Output that does not reach standard output is a failure, for the pages
// and for the text commands alike.
TEST(SafeOutput, AFullStandardOutputIsAFailure) {
    TempDir dir("full");
    const SmallDataset d(dir, "scene");
    const std::string vol = Quote(d.File("VOL"));
    for (const std::string& command : {"view " + vol + " --html -", "report " + vol + " --html -",
                                       "--json metadata " + vol, "metadata " + vol,
                                       "view " + vol, "check -r " + Quote(d.folder())}) {
        SCOPED_TRACE(command);
        const HostRun run =
            RunCommand("sh -c " + Quote(Quote(BinDir() + "/orvu-host") + " " + command + " >/dev/full"));
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_NE(run.err.find("cannot write to standard output"), std::string::npos) << run.err;
    }
}

}  // namespace
