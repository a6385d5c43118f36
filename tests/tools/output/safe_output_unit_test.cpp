// The safe writer on its own: what it refuses, that an unfinished output
// leaves the old file and no temporary file, and that a signal ending the
// process while it writes removes the temporary file too.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "output/output_fixture.h"
#include "output/safe_file.h"
#include "synth/synth_temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct TargetCase {
    const char* name;
    std::string path;
    bool overwrite;
    bool allowed;
};

// What orvu-host itself wrote before: each kind of output's generator line.
const std::string kOldPage = std::string("<!DOCTYPE html>\n<html><head>") + kHtmlGeneratorMark + "0.1\">";

TEST(SafeOutputUnit, WhatIsRefused) {
    TempDir dir("targets");
    const std::string d = dir.path();
    WriteBytes(d + "/input", "in");
    WriteBytes(d + "/old.html", kOldPage);
    WriteBytes(d + "/old.json", std::string("{\n  ") + kJsonGeneratorMark + "0.1\",\n");
    WriteBytes(d + "/old.vrt", std::string(kXmlGeneratorMark) + "0.1 -->\n<VRTDataset>");
    WriteBytes(d + "/old_RPC.TXT", std::string(kTextGeneratorMark) + "0.1\nLINE_OFF: 1\n");
    WriteBytes(d + "/notes.txt", "the user's own notes");
    WriteBytes(d + "/empty", "");
    // Another dataset's volume file: record 1, type 192, 360 bytes.
    WriteBytes(d + "/VOL-OTHER", std::string("\0\0\0\x01\xc0\xc0\x12\x12\0\0\x01\x68", 12) + kOldPage);
    WriteBytes(d + "/program", kOldPage);
    ::chmod((d + "/program").c_str(), 0755);
    fs::create_hard_link(d + "/input", d + "/hard");
    fs::create_symlink(d + "/old.html", d + "/link");
    fs::create_symlink(d + "/input", d + "/link-to-input");
    fs::create_directory(d + "/folder");
    const std::vector<TargetCase> cases = {
        {"new file", d + "/new.html", false, true},
        {"a page orvu-host wrote", d + "/old.html", false, true},
        {"an ISD orvu-host wrote", d + "/old.json", false, true},
        {"a VRT orvu-host wrote", d + "/old.vrt", false, true},
        {"an RPC text orvu-host wrote", d + "/old_RPC.TXT", false, true},
        {"a file orvu-host did not write", d + "/notes.txt", false, false},
        {"a file orvu-host did not write, --overwrite", d + "/notes.txt", true, true},
        {"an empty file", d + "/empty", false, false},
        {"another dataset's volume file", d + "/VOL-OTHER", false, false},
        {"another dataset's volume file, --overwrite", d + "/VOL-OTHER", true, false},
        {"an executable", d + "/program", false, false},
        {"an executable, --overwrite", d + "/program", true, false},
        {"standard output", "-", false, true},
        {"no name", "", true, false},
        {"the input", d + "/input", true, false},
        {"the input by another spelling", d + "/folder/../input", true, false},
        {"a hard link to the input", d + "/hard", true, false},
        {"a link to the input", d + "/link-to-input", true, false},
        {"a link", d + "/link", false, false},
        {"a link, --overwrite", d + "/link", true, true},
        {"a device", "/dev/null", false, false},
        {"a device, --overwrite", "/dev/null", true, true},
        {"a folder", d + "/folder", false, false},
        {"a folder, --overwrite", d + "/folder", true, false},
    };
    for (const TargetCase& c : cases) {
        std::string reason;
        const OutputTarget target{c.path, c.overwrite, {d + "/input"}};
        EXPECT_EQ(CheckOutputTarget(target, &reason), c.allowed) << c.name << ": " << reason;
        EXPECT_EQ(reason.empty(), c.allowed) << c.name;
    }
}

TEST(SafeOutputUnit, OnlyACommitReplacesTheOldFile) {
    TempDir dir("commit");
    const std::string page = dir.path() + "/page.html";
    WriteBytes(page, kOldPage);
    struct sigaction before {};
    ::sigaction(SIGTERM, nullptr, &before);
    std::string reason;
    {
        SafeOutput output;
        ASSERT_TRUE(output.Open(OutputTarget{page, false, {}}, &reason)) << reason;
        std::fputs("new, unfinished", output.stream());
        EXPECT_EQ(Names(dir.path()).size(), 2u);  // the page and the temporary file
    }
    EXPECT_EQ(ReadBytes(page), kOldPage);
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"page.html"});
    ASSERT_TRUE(WriteOutputFile(OutputTarget{page, false, {}}, "new", &reason)) << reason;
    EXPECT_EQ(ReadBytes(page), "new");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"page.html"});
    // The handlers that removed the temporary file are gone with it.
    struct sigaction now {};
    ::sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, before.sa_handler);
}

// A set whose last file cannot be made (its folder is missing): nothing of
// the set is renamed and no temporary file is left; the whole set, later,
// replaces the old one.
TEST(SafeOutputUnit, ASetIsWrittenWholeOrNotAtAll) {
    TempDir dir("set");
    const std::string d = dir.path();
    WriteBytes(d + "/a.vrt", kOldPage);
    WriteBytes(d + "/b.vrt", kOldPage);
    const std::string fresh = kOldPage + "new";
    std::string reason;
    const std::vector<OutputFile> broken = {
        {d + "/a.vrt", fresh}, {d + "/c.vrt", fresh}, {d + "/b.vrt", fresh}, {d + "/missing/d.vrt", fresh}};
    EXPECT_FALSE(WriteOutputSet(broken, OutputTarget{}, &reason));
    EXPECT_NE(reason.find("missing/d.vrt"), std::string::npos) << reason;
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"a.vrt", "b.vrt"}));
    EXPECT_EQ(ReadBytes(d + "/a.vrt"), kOldPage);
    const std::vector<OutputFile> whole(broken.begin(), broken.end() - 1);
    ASSERT_TRUE(WriteOutputSet(whole, OutputTarget{}, &reason)) << reason;
    for (const char* name : {"/a.vrt", "/b.vrt", "/c.vrt"}) EXPECT_EQ(ReadBytes(d + name), fresh) << name;
    EXPECT_EQ(Names(dir.path()).size(), 3u);
}

TEST(SafeOutputUnit, ASignalEndingTheWriteRemovesTheTemporaryFile) {
    TempDir dir("signal");
    const std::string page = dir.path() + "/page.html";
    for (int number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(number);
        WriteBytes(page, kOldPage);
        const pid_t child = ::fork();
        if (child == 0) {
            SafeOutput output;
            std::string reason;
            if (!output.Open(OutputTarget{page, false, {}}, &reason)) ::_exit(3);
            std::fputs("half a page", output.stream());
            std::fflush(output.stream());
            ::kill(::getpid(), number);
            ::_exit(4);  // not reached: the signal ends the process
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == number) << status;
        EXPECT_EQ(ReadBytes(page), kOldPage);
        EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"page.html"});
    }
}

}  // namespace
