// The page as a browser sees it: headless Chromium's DOM of the page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>

#include "metadata/metadata_records.h"
#include "orvu/orvu.h"
#include "ui/ui_host.h"
#include "viewer/metadata_fixture.h"
#include "viewer/viewer_support.h"

namespace {

[[maybe_unused]] std::string RunShell(const std::string& command) {
    std::string out;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    pclose(pipe);
    return out;
}

TEST(ViewerHtmlPage, ChromiumSeesTheSceneTheCornersAndEveryTableRow) {
#ifdef _WIN32
    GTEST_SKIP() << "drives the Linux chromium, which a Windows program under wine cannot start; "
                    "the native build checks the same page";
#else
    // A missing browser fails rather than skips: a silent skip would hide
    // that the page was never checked.
    ASSERT_EQ(access("/usr/bin/chromium", X_OK), 0)
        << "chromium is needed (scripts/setup-deps.sh installs it)";
    UiHostStart(UiHostMode::Html);
    SensorMetaData* meta = MakeMetaData();
    HostError* error = nullptr;
    orvuEditSensorMetaData(meta, nullptr, &error);
    ASSERT_EQ(error, nullptr) << Chain(error);
    ReleaseSensorMetaData(meta);
    char dir[] = "/tmp/orvu-html-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string page = std::string(dir) + "/window.html";
    std::string reason;
    ASSERT_TRUE(UiHostWriteHtml(page, &reason)) << reason;
    UiHostFireClose(UiHostShownFrame(0));
    UiHostReset();

    std::string command = "/usr/bin/chromium --headless --disable-gpu ";
    if (geteuid() == 0) command += "--no-sandbox ";
    command += "--user-data-dir=" + std::string(dir) + "/profile --dump-dom file://" + page +
               " 2>/dev/null";
    std::string dom = RunShell(command);
    RunShell("rm -rf " + std::string(dir));
    ASSERT_NE(dom.find("</html>"), std::string::npos) << dom.substr(0, 400);
    EXPECT_NE(dom.find("ALPSMW012345678"), std::string::npos);
    for (const char* corner : {">139.5<", ">36.25<", ">140.125<", ">36.125<", ">140<", ">35.5<",
                               ">139.375<", ">35.625<"}) {
        EXPECT_NE(dom.find(corner), std::string::npos) << corner;
    }
    // Every ephemeris and attitude row, by a cell only that row holds.
    for (int r = 0; r < 3; ++r) {
        char cell[64];
        std::snprintf(cell, sizeof cell, "<td>%s</td>",
                      r == 0 ? "-4,123,456.0625" : r == 1 ? "-4,122,455.8125" : "-4,121,455.5625");
        EXPECT_NE(dom.find(cell), std::string::npos) << cell;
    }
    for (const char* z : {"<td>0.875000000000</td>", "<td>0.865000000000</td>",
                          "<td>0.855000000000</td>", "<td>0.845000000000</td>"}) {
        EXPECT_NE(dom.find(z), std::string::npos) << z;
    }
    EXPECT_NE(dom.find("ALOS Metadata (" + Narrow(kSourcePath) + ")"), std::string::npos);
#endif
}

}  // namespace
