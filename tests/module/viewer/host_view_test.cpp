// orvu-host view end to end on a generated dataset: the page in headless
// Chromium against the metadata the plug-in extracts, and the print view.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <vector>

#include "support/shell_command.h"
#include "ui/ui_format.h"

namespace {

std::string Bin() {
    const char* dir = std::getenv("ORVU_BIN_DIR");
    return dir != nullptr ? std::string(dir) + "/" : std::string();
}

std::string Shell(const std::string& command, int* status = nullptr) {
    std::string out;
    std::FILE* pipe = popen(ShellLine(command).c_str(), "r");
    if (pipe == nullptr) return out;
    std::array<char, 65536> buffer;
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    int rc = pclose(pipe);
    if (status != nullptr) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

// The first volume file of a folder written by orvu-synth, or empty.
std::string FirstVolume(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        if (entry.path().filename().u8string().rfind("VOL-", 0) == 0) {
            names.push_back(entry.path().u8string());
        }
    }
    std::sort(names.begin(), names.end());
    return names.empty() ? std::string() : names.front();
}

class ViewerHostView : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/orvu-hostview-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        int rc = -1;
        Shell(ProgramWord(Bin(), "orvu-synth") + " --sensor prism --lines 1500 --out " +
                  ShellWord(dir_ + "/ds") + " >" + ShellWord(NullDevice()) + " 2>&1",
              &rc);
        ASSERT_EQ(rc, 0);
        volume_ = FirstVolume(dir_ + "/ds");
        ASSERT_FALSE(volume_.empty());
        meta_ = nlohmann::json::parse(
            Shell(ProgramWord(Bin(), "orvu-host") + " --json metadata " + ShellWord(volume_)),
            nullptr, false);
        ASSERT_FALSE(meta_.is_discarded());
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::string dir_, volume_;
    nlohmann::json meta_;
};

// The <tbody> of the table at a part path in a serialised DOM.
[[maybe_unused]] std::string TableBody(const std::string& dom, const std::string& path) {
    size_t at = dom.find("data-path=\"" + path + "\"");
    if (at == std::string::npos) return "";
    size_t begin = dom.find("<tbody>", at);
    size_t end = dom.find("</tbody>", begin);
    return begin == std::string::npos || end == std::string::npos ? "" : dom.substr(begin, end - begin);
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(ViewerHostView, ChromiumShowsTheSceneCornersAndEveryNodeRow) {
#ifdef _WIN32
    GTEST_SKIP() << "drives the Linux chromium, which a Windows program under wine cannot start; "
                    "the native build checks the same page";
#else
    // A missing browser fails rather than skips: a silent skip would hide
    // that the page was never checked.
    ASSERT_EQ(access("/usr/bin/chromium", X_OK), 0)
        << "chromium is needed (scripts/setup-deps.sh installs it)";
    int rc = -1;
    Shell(Bin() + "orvu-host view --html " + dir_ + "/page.html " + volume_, &rc);
    ASSERT_EQ(rc, 0);
    std::string command = "/usr/bin/chromium --headless --disable-gpu ";
    if (geteuid() == 0) command += "--no-sandbox ";
    std::string dom = Shell(command + "--user-data-dir=" + dir_ + "/profile --dump-dom file://" +
                            dir_ + "/page.html 2>/dev/null");
    ASSERT_NE(dom.find("</html>"), std::string::npos);
    const auto& scene = meta_["scene"];
    EXPECT_NE(dom.find(">" + scene["sceneId"].get<std::string>() + "<"), std::string::npos);
    for (const auto& corner : scene["corners"]) {
        for (const char* key : {"lon", "lat"}) {
            std::string shown = ">" + UiFormatNumber(corner[key].get<double>()) + "<";
            EXPECT_NE(dom.find(shown), std::string::npos) << shown;
        }
    }
    struct TableCheck {
        const char* path;
        const char* record;
        const char* firstColumn;
        int decimals;
    };
    const TableCheck tables[] = {
        {"warppropframe:ephemerisgroup:ephemerisnodes", "ephemeris", "x", 4},
        {"warppropframe:attitudegroup:attitudenodes", "attitude", "q1", 12},
    };
    for (const TableCheck& t : tables) {
        std::string body = TableBody(dom, t.path);
        const auto& record = meta_[t.record];
        const int count = record["count"].get<int>();
        ASSERT_GT(count, 0);
        EXPECT_EQ(Count(body, "<tr>"), static_cast<size_t>(count)) << t.path;
        const auto& nodes = record["nodes"]["nodes"];
        for (int r = 0; r < count; ++r) {
            UiCellFormat format{true, t.decimals};
            std::string row = "<tr><th>" + std::to_string(r + 1) + "</th><td>" +
                              UiFormatCell(nodes[r][t.firstColumn].get<double>(), format) + "</td>";
            EXPECT_NE(body.find(row), std::string::npos) << row;
        }
    }
#endif
}

TEST_F(ViewerHostView, WithoutATerminalTheWindowIsPrintedOnceAndClosed) {
    int rc = -1;
    std::string out = Shell(ProgramWord(Bin(), "orvu-host") + " view " + ShellWord(volume_) + " <" +
                                ShellWord(NullDevice()),
                            &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(Count(out, "== ALOS Metadata (" + volume_ + ") =="), 1u);
    EXPECT_NE(out.find(meta_["scene"]["sceneId"].get<std::string>()), std::string::npos);
    out = Shell(ProgramWord(Bin(), "orvu-host") + " view --no-ui " + ShellWord(volume_), &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(out, "no user interface: no window shown\n");
}

}  // namespace
