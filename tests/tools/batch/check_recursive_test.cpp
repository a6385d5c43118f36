// check --recursive: the volume search on trees made here, and the host's
// lines and JSON lines over copies of the bundled sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "host/host_runner.h"
#include "synth/synth_temp_dir.h"
#include "batch/volume_search.h"

namespace fs = std::filesystem;

namespace {

// Without its SUP a dataset's records are derived from the leader; with the
// leader's polynomials blank as well nothing can be, and it is unreadable.
void BlankPolynomials(const fs::path& leader) {
    std::fstream file(leader, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(2 * 4680 + 1964);  // the map projection record's polynomial blocks
    const std::string zeros(8 * 320, '\0');
    file.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    ASSERT_TRUE(file.good());
}

const std::string kNoSupReason =
    "SUP-ALPSMN010002500-O1B1___N: file is missing; the records cannot be derived: "
    "LED-ALPSMN010002500-O1B1___N: record 3 (map projection), offset 1964: image-to-ground "
    "polynomial is all zero";

void Touch(const fs::path& path, const std::string& text = "x") {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

std::vector<std::string> Relative(const VolumeSearchResult& r, const fs::path& root) {
    std::vector<std::string> names;
    for (const auto& p : r.volumes) names.push_back(p.lexically_relative(root).generic_string());
    return names;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A field as a row of check -r writes it: "\" escaped as "\\" (Windows
// paths hold them).
std::string RowText(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out;
}

TEST(VolumeSearch, NamesWhoseStemStartsWithVol) {
    EXPECT_TRUE(IsVolumeFileName("VOL-ALPSMN010002500-O1B1___N"));
    EXPECT_TRUE(IsVolumeFileName("/a/b/vol-alav2a0123"));
    EXPECT_TRUE(IsVolumeFileName("VoL_x.dat"));
    EXPECT_FALSE(IsVolumeFileName("LED-ALPSMN010002500-O1B1___N"));
    EXPECT_FALSE(IsVolumeFileName("XVOL-1"));
    EXPECT_FALSE(IsVolumeFileName("VO"));
    EXPECT_FALSE(IsVolumeFileName("/VOL/LED-1"));
}

TEST(VolumeSearch, FindsFilesAtBoundedDepthAndSkipsLinkedFolders) {
#ifdef _WIN32
    GTEST_SKIP() << "wine makes no symbolic links (CreateSymbolicLinkW is not implemented)";
#endif
    TempDir dir("volsearch");
    const fs::path root = dir.path();
    Touch(root / "VOL-A");
    Touch(root / "LED-A");
    Touch(root / "one" / "vol-b");
    Touch(root / "one" / "two" / "VOL-C");
    Touch(root / "one" / "two" / "three" / "VOL-D");
    fs::create_directories(root / "VOL-FOLDER");
    fs::create_directory_symlink(root, root / "one" / "loop");  // a loop back to the root
    fs::create_symlink(root / "VOL-A", root / "one" / "VOL-LINKED");

    const VolumeSearchResult all = FindVolumeFiles(root, VolumeSearch{});
    EXPECT_EQ(Relative(all, root),
              (std::vector<std::string>{"VOL-A", "one/VOL-LINKED", "one/two/VOL-C",
                                        "one/two/three/VOL-D", "one/vol-b"}));
    EXPECT_TRUE(all.warnings.empty());

    const VolumeSearchResult shallow = FindVolumeFiles(root, VolumeSearch{1, 1000});
    EXPECT_EQ(Relative(shallow, root),
              (std::vector<std::string>{"VOL-A", "one/VOL-LINKED", "one/vol-b"}));
    ASSERT_EQ(shallow.warnings.size(), 1u);
    EXPECT_NE(shallow.warnings[0].find("below depth 1"), std::string::npos);

    const VolumeSearchResult capped = FindVolumeFiles(root, VolumeSearch{16, 2});
    EXPECT_LE(capped.volumes.size(), 2u);
    ASSERT_FALSE(capped.warnings.empty());
    EXPECT_NE(capped.warnings.back().find("stopped after 2 entries"), std::string::npos);

    // A root that is itself a link to a folder is searched: only the
    // links met on the way are not followed.
    const fs::path linkedRoot = root.string() + "-link";
    fs::create_directory_symlink(root, linkedRoot);
    const VolumeSearchResult viaLink = FindVolumeFiles(linkedRoot, VolumeSearch{});
    fs::remove(linkedRoot);
    EXPECT_EQ(Relative(viaLink, linkedRoot), Relative(all, root));
    EXPECT_TRUE(viaLink.warnings.empty());

    const VolumeSearchResult missing = FindVolumeFiles(root / "absent", VolumeSearch{});
    EXPECT_TRUE(missing.volumes.empty());
    EXPECT_EQ(missing.warnings.size(), 1u);
}

fs::path SampleDir() { return fs::path(BinDir()) / ".." / "sample"; }

// Copies the sample's dataset files (not the marker or the truth) to `to`.
void CopySample(const fs::path& to) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(SampleDir())) {
        const std::string name = entry.path().filename().string();
        if (name.find("ALPS") != std::string::npos) fs::copy_file(entry.path(), to / name);
    }
}

TEST(CheckRecursive, OneLinePerDatasetAndExitByTheWorst) {
    TempDir dir("checktree");
    const fs::path root = dir.path();
    CopySample(root / "2006" / "a");
    CopySample(root / "2006" / "b");
    HostRun good = RunHost("check --recursive " + Quote(root.string()));
    ASSERT_EQ(good.exitCode, 0) << good.err;
    std::vector<std::string> lines = Lines(good.out);
    ASSERT_EQ(lines.size(), 2u) << good.out;
    for (const char* folder : {"a", "b"}) {
        // The last field: how far the model lies from the leader's own
        // geolocation at worst, in pixels.
        const std::string expected =
            "valid\t" + RowText((root / "2006" / folder / "VOL-ALPSMN010002500-O1B1___N").string()) +
            "\tALOS PRISM\tALPSMN010002500\t-\t";
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.rfind(expected, 0) == 0;
        });
        ASSERT_NE(line, lines.end()) << good.out;
        const double leaderPx = std::stod(line->substr(expected.size()));
        EXPECT_GT(leaderPx, 0.0);
        EXPECT_LT(leaderPx, 0.05);
    }
    EXPECT_EQ(good.err, "");  // no progress when stderr is no terminal

    Touch(root / "VOL-BROKEN", "not a volume");
    HostRun mixed = RunHost("--json check -r " + Quote(root.string()));
    EXPECT_EQ(mixed.exitCode, 1);
    lines = Lines(mixed.out);
    ASSERT_EQ(lines.size(), 3u) << mixed.out;
    int valid = 0;
    for (const auto& line : lines) {
        const auto j = nlohmann::json::parse(line);
        if (j["path"] == (root / "VOL-BROKEN").string()) {
            EXPECT_FALSE(j["valid"].get<bool>());
            EXPECT_TRUE(j["sceneId"].is_null());
        } else {
            EXPECT_TRUE(j["valid"].get<bool>());
            EXPECT_EQ(j["sceneId"], "ALPSMN010002500");
            EXPECT_EQ(j["sensor"], "ALOS PRISM");
            EXPECT_TRUE(j["problem"].is_null());
            ++valid;
        }
    }
    EXPECT_EQ(valid, 2);

    // Recognised but not readable: the supplementary file is gone and the
    // leader's polynomials are blank, so its records cannot be derived. The
    // row names the missing file and why nothing was derived, as the reader
    // does, not the plug-in's words that are the same for every cause.
    fs::remove(root / "2006" / "b" / "SUP-ALPSMN010002500-O1B1___N");
    BlankPolynomials(root / "2006" / "b" / "LED-ALPSMN010002500-O1B1___N");
    HostRun unreadable = RunHost("check -r " + Quote((root / "2006").string()));
    EXPECT_EQ(unreadable.exitCode, 1);
    lines = Lines(unreadable.out);
    ASSERT_EQ(lines.size(), 2u) << unreadable.out;
    EXPECT_EQ(lines[1], "unreadable\t" +
                            RowText((root / "2006" / "b" / "VOL-ALPSMN010002500-O1B1___N").string()) +
                            "\t-\tALPSMN010002500\t" + kNoSupReason + "\t-");
    EXPECT_EQ(lines[0].rfind("valid\t", 0), 0u);

    HostRun shallow = RunHost("check -r --max-depth 1 " + Quote(root.string()));
    EXPECT_EQ(shallow.exitCode, 1);
    EXPECT_EQ(Lines(shallow.out).size(), 1u) << shallow.out;
    EXPECT_NE(shallow.err.find("below depth 1"), std::string::npos);
}

// Each row says why: the reader's reason for an invalid volume, and a
// different message for each missing member; the header is on request.
TEST(CheckRecursive, RowsGiveTheirReasonUnderAnOptionalHeader) {
    TempDir dir("checkreasons");
    const fs::path root = dir.path();
    CopySample(root / "noled");
    CopySample(root / "nosup");
    fs::remove(root / "noled" / "LED-ALPSMN010002500-O1B1___N");
    fs::remove(root / "nosup" / "SUP-ALPSMN010002500-O1B1___N");
    BlankPolynomials(root / "nosup" / "LED-ALPSMN010002500-O1B1___N");
    Touch(root / "VOL-BROKEN", "VOL-B");
    const HostRun run = RunHost("check -r --header " + Quote(root.string()));
    EXPECT_EQ(run.exitCode, 1);
#ifdef _WIN32  // the folder found and the name are joined with the system's separator
    const std::string vol = "\\VOL-ALPSMN010002500-O1B1___N";
#else
    const std::string vol = "/VOL-ALPSMN010002500-O1B1___N";
#endif
    EXPECT_EQ(Lines(run.out),
              (std::vector<std::string>{
                  "status\tpath\tsensor\tsceneId\tproblem\tleaderPx",
                  "invalid\t" + RowText((root / "VOL-BROKEN").string()) +
                      "\t-\t-\tVOL-BROKEN: record 1 (volume descriptor), offset 0: file ends at "
                      "byte 5, before the record\t-",
                  "unreadable\t" + RowText((root / "noled").string() + vol) + "\t" +
                      "-\t-\tLED-ALPSMN010002500-O1B1___N: file is missing\t-",
                  "unreadable\t" + RowText((root / "nosup").string() + vol) + "\t" +
                      "-\tALPSMN010002500\t" + kNoSupReason + "\t-"}));
    // JSON lines describe themselves: no header line among them.
    const HostRun asJson = RunHost("--json check -r --header " + Quote(root.string()));
    for (const std::string& line : Lines(asJson.out))
        EXPECT_TRUE(nlohmann::json::parse(line).contains("path")) << line;
}

// A walk cut short may have passed over datasets: never exit 0 then, even
// when every dataset it did see is valid.
TEST(CheckRecursive, AWalkStoppedEarlyNeverSucceeds) {
    TempDir dir("checkcut");
    const fs::path root = dir.path();
    CopySample(root / "a");
    CopySample(root / "b");
    const HostRun whole = RunHost("check -r " + Quote(root.string()));
    EXPECT_EQ(whole.exitCode, 0) << whole.err;
    // The directory order decides which entries the three are, so the
    // status and the warnings are what is asserted, not the rows.
    const HostRun cut = RunHost("check -r --max-entries 3 " + Quote(root.string()));
    EXPECT_EQ(cut.exitCode, 1);
    EXPECT_NE(cut.err.find("orvu-host: stopped after 3 entries"), std::string::npos) << cut.err;
    EXPECT_NE(cut.err.find("the search stopped early; datasets beyond it were not checked"),
              std::string::npos)
        << cut.err;
}

TEST(CheckRecursive, RefusesWhatIsNoFolderAndReportsAnEmptyTree) {
    TempDir dir("checkempty");
    HostRun empty = RunHost("check --recursive " + Quote(dir.path()));
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(empty.out, "");
    EXPECT_NE(empty.err.find("no volume file under"), std::string::npos);
    HostRun absent = RunHost("check --recursive " + Quote(dir.path() + "/absent"));
    EXPECT_EQ(absent.exitCode, 2);
    EXPECT_EQ(absent.err, "orvu-host: not a folder: " + dir.path() +
                              "/absent (no such path)\norvu-host: give the folder to search\n");
    const std::string host = BinDir() + "/orvu-host" + ORVU_EXE_SUFFIX;
    HostRun file = RunHost("check --recursive " + Quote(host));
    EXPECT_EQ(file.exitCode, 2);
    EXPECT_EQ(file.err, "orvu-host: not a folder: " + host +
                            "\norvu-host: for one volume file leave out --recursive\n");
    HostRun bare = RunHost("check --recursive");
    EXPECT_EQ(bare.exitCode, 2);
}

}  // namespace

// The walk's order is that of sorted paths, element by element: "a/..."
// before "a-b/..." although '-' sorts before '/' in the joined text.
TEST(VolumeSearch, StreamsInTheOrderOfSortedPaths) {
    TempDir dir("volorder");
    const fs::path root = dir.path();
    for (const char* name : {"a-b/VOL-2", "a/VOL-1", "a/z/VOL-3", "VOL-0", "a.c/VOL-4", "b/VOL-5"})
        Touch(root / name);
    std::vector<std::string> streamed;
    VolumeVisitor visitor;
    visitor.volume = [&](const fs::path& p) {
        streamed.push_back(p.lexically_relative(root).generic_string());
    };
    EXPECT_TRUE(WalkVolumeFiles(root, VolumeSearch{}, visitor));
    EXPECT_EQ(streamed, (std::vector<std::string>{"VOL-0", "a/VOL-1", "a/z/VOL-3", "a-b/VOL-2",
                                                  "a.c/VOL-4", "b/VOL-5"}));
    EXPECT_EQ(Relative(FindVolumeFiles(root, VolumeSearch{}), root), streamed);
}

// However many workers check the datasets, the bytes written are those of
// one: same rows in the walk's order, same exit status, in both forms.
// The tree mixes valid, invalid and unreadable datasets, more of them than
// the workers' window, and (where names are bytes) a folder whose name is
// not UTF-8.
TEST(CheckRecursive, AnyNumberOfJobsWritesTheBytesOfOne) {
    TempDir dir("checkjobs");
    const fs::path root = dir.path();
    for (int i = 0; i < 6; ++i) CopySample(root / ("good" + std::to_string(i)));
    CopySample(root / "noled");
    fs::remove(root / "noled" / "LED-ALPSMN010002500-O1B1___N");
    CopySample(root / "nosup");
    fs::remove(root / "nosup" / "SUP-ALPSMN010002500-O1B1___N");
    BlankPolynomials(root / "nosup" / "LED-ALPSMN010002500-O1B1___N");
    for (int i = 0; i < 30; ++i) Touch(root / "junk" / ("VOL-" + std::to_string(i)), "VOL");
#ifndef _WIN32
    CopySample(root / "not utf8 \xff\xfe");
#endif
    for (const char* form : {"check -r --header ", "--json check -r "}) {
        const HostRun one = RunHost(std::string(form) + "--jobs 1 " + Quote(root.string()));
        EXPECT_EQ(one.exitCode, 1) << one.err;
        const std::vector<std::string> lines = Lines(one.out);
#ifndef _WIN32
        ASSERT_EQ(lines.size(), 39u + (form[0] == 'c' ? 1 : 0)) << one.out;
        EXPECT_NE(one.out.find("not utf8"), std::string::npos) << one.out;
        if (form[0] == 'c') {
            EXPECT_NE(one.out.find("\\xff\\xfe"), std::string::npos);
        }
#endif
        for (const char* status : {": file is missing", "ALOS PRISM", "file ends at byte 3"})
            EXPECT_NE(one.out.find(status), std::string::npos) << status;
        for (const char* jobs : {"--jobs 2 ", "--jobs 3 ", "--jobs 8 ", ""}) {
            const HostRun many = RunHost(std::string(form) + jobs + Quote(root.string()));
            EXPECT_EQ(many.exitCode, one.exitCode) << form << jobs;
            EXPECT_EQ(many.out, one.out) << form << jobs;
            EXPECT_EQ(many.err, one.err) << form << jobs;
        }
    }
    // A count of no workers is refused before anything is searched.
    const HostRun none = RunHost("check -r --jobs 0 " + Quote(root.string()));
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_EQ(none.out, "");
}

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every entry named as a volume file that is none, and every folder that
// cannot be read, is told on stderr, and the batch is no clean success;
// the datasets beside them are still checked.
TEST(CheckRecursive, TellsEveryEntryItCouldNotCheck) {
    TempDir dir("checkstrange");
    const fs::path root = dir.path();
    CopySample(root / "good");
    ASSERT_EQ(RunHost("check -r " + Quote(root.string())).exitCode, 0);
    struct Strange {
        std::string name;
        std::function<bool(const fs::path&)> make;
        std::string told;
    };
    const std::vector<Strange> strange = {
        {"VOL-fifo", [](const fs::path& p) { return mkfifo(p.c_str(), 0600) == 0; }, "a FIFO"},
        {"VOL-loop", [](const fs::path& p) { return symlink(p.filename().c_str(), p.c_str()) == 0; },
         "a link that leads nowhere or into a loop"},
        {"VOL-device", [](const fs::path& p) { return symlink("/dev/null", p.c_str()) == 0; },
         "a link to something other than a file"},
    };
    for (const Strange& s : strange) {
        SCOPED_TRACE(s.name);
        const fs::path at = root / "odd" / s.name;
        fs::create_directories(at.parent_path());
        ASSERT_TRUE(s.make(at));
        const HostRun run = RunHost("check -r " + Quote(root.string()));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.out.find("valid\t"), std::string::npos) << run.out;  // the good set still checked
        EXPECT_NE(run.err.find("orvu-host: cannot check " + at.string() + ": named as a volume file, but " + s.told),
                  std::string::npos)
            << run.err;
        fs::remove(at);
    }
    // A folder without read permission; root reads any folder, so only
    // another user sees the refusal.
    if (geteuid() != 0) {
        const fs::path locked = root / "locked";
        fs::create_directories(locked);
        chmod(locked.c_str(), 0);
        const HostRun run = RunHost("check -r " + Quote(root.string()));
        chmod(locked.c_str(), 0700);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("orvu-host: cannot read " + locked.string() + ": "), std::string::npos) << run.err;
    }
}

}  // namespace
#endif
