// The safe writer on its own: what it refuses, that an unfinished output
// leaves the old file and no temporary file, and that a signal ending the
// process while it writes removes the temporary file too.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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
    return names;
}

struct TargetCase {
    const char* name;
    std::string path;
    bool overwrite;
    bool allowed;
};

TEST(SafeOutputUnit, WhatIsRefused) {
    TempDir dir("targets");
    const std::string d = dir.path();
    WriteBytes(d + "/input", "in");
    WriteBytes(d + "/old.html", "old");
    fs::create_hard_link(d + "/input", d + "/hard");
    fs::create_symlink(d + "/old.html", d + "/link");
    fs::create_symlink(d + "/input", d + "/link-to-input");
    fs::create_directory(d + "/folder");
    const std::vector<TargetCase> cases = {
        {"new file", d + "/new.html", false, true},
        {"old regular file", d + "/old.html", false, true},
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
    WriteBytes(page, "old");
    struct sigaction before {};
    ::sigaction(SIGTERM, nullptr, &before);
    std::string reason;
    {
        SafeOutput output;
        ASSERT_TRUE(output.Open(OutputTarget{page, false, {}}, &reason)) << reason;
        std::fputs("new, unfinished", output.stream());
        EXPECT_EQ(Names(dir.path()).size(), 2u);  // the page and the temporary file
    }
    EXPECT_EQ(ReadBytes(page), "old");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"page.html"});
    ASSERT_TRUE(WriteOutputFile(OutputTarget{page, false, {}}, "new", &reason)) << reason;
    EXPECT_EQ(ReadBytes(page), "new");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"page.html"});
    // The handlers that removed the temporary file are gone with it.
    struct sigaction now {};
    ::sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, before.sa_handler);
}

TEST(SafeOutputUnit, ASignalEndingTheWriteRemovesTheTemporaryFile) {
    TempDir dir("signal");
    const std::string page = dir.path() + "/page.html";
    for (int number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(number);
        WriteBytes(page, "old");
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
        EXPECT_EQ(ReadBytes(page), "old");
        EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"page.html"});
    }
}

}  // namespace
