#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "host/host_ui.h"
#include "ui/script_fixture.h"
#include "ui/ui_host.h"

namespace {

int g_closed = 0;
int32_t Shut(void*, void*, void*, void*, HostError**) {
    ++g_closed;
    return 0;
}
int32_t Cell(void* info, int32_t row, uint32_t column, double* value) {
    if (info == nullptr) return 0;
    *value = 1234.5 * (row + 1) + column;
    return 1;
}
const UiCommand kCommands[] = {{u"shut", &Shut}, {nullptr, nullptr}};

class UiRenderers : public ::testing::Test {
protected:
    void SetUp() override {
        UiHostStart(UiHostMode::Print);
        g_closed = 0;
        WriteScriptBesideProgram("ui_sample.tgs", kSampleScript);
        script_ = UiParseScript(nullptr, u"ui_sample.tgs", nullptr, &error_, 1, kCommands, nullptr);
        frame_ = UiFindPart(script_, u"main", &error_);
        UiPart* table = UiFindPart(script_, u"main:g:cells", &error_);
        UiInstallCellArray(table);
        static int info;
        UiSetParameters(table, &error_, u"rowtitle", u"Node", u"rowcount", int32_t{30},
                        u"columncount", int32_t{2}, u"column", int32_t{0}, u"columntitle", u"X",
                        u"columnformat", u"#,##0.0000", u"getcellvalue",
                        static_cast<UiCellCallback>(&Cell), u"cellinfo", static_cast<void*>(&info),
                        u"column", int32_t{1}, u"columntitle", u"Y", u"columnformat", u"0.0",
                        u"getcellvalue", static_cast<UiCellCallback>(&Cell), u"cellinfo",
                        static_cast<void*>(&info), u"");
        UiSetText(UiFindPart(script_, u"main:name", &error_), u"<b>&", &error_);
        UiSetNumber(UiFindPart(script_, u"main:value", &error_), -12.25, &error_);
        UiSetFrameTitle(frame_, u"Window title", &error_);
        UiShowFrame(frame_, &error_);
        ASSERT_EQ(error_, nullptr) << ChainText(error_);
    }
    void TearDown() override {
        ErrorDispose(&error_);
        UiHostReset();
    }
    UiScript* script_ = nullptr;
    UiPart* frame_ = nullptr;
    HostError* error_ = nullptr;
};

TEST_F(UiRenderers, PrintShowsEveryValueAndRowOnceThenCloses) {
    std::FILE* out = std::tmpfile();
    UiHostPrint(out);
    std::rewind(out);
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) text.append(buffer, n);
    std::fclose(out);
    EXPECT_EQ(g_closed, 1);
    EXPECT_EQ(UiHostShownFrameCount(), 0);
    EXPECT_EQ(text.find("== Window title =="), 0u);
    EXPECT_NE(text.find("<b>&"), std::string::npos);
    EXPECT_NE(text.find("-12.25"), std::string::npos);
    EXPECT_NE(text.find("1,234.5000"), std::string::npos);
    EXPECT_NE(text.find("37,035.0000"), std::string::npos);  // row 30
    EXPECT_NE(text.find("37036.0"), std::string::npos);
    EXPECT_NE(text.find("<Close>"), std::string::npos);
}

TEST_F(UiRenderers, HtmlPageIsSelfContainedWithEscapedValuesAndAllRows) {
    std::string page = UiHostHtmlPage();
    EXPECT_NE(page.find("<title>Window title</title>"), std::string::npos);
    EXPECT_NE(page.find("&lt;b&gt;&amp;"), std::string::npos);
    EXPECT_EQ(page.find("<b>&"), std::string::npos);
    EXPECT_NE(page.find("data-path=\"main:value\">-12.25<"), std::string::npos);
    for (int row = 1; row <= 30; ++row) {
        std::ostringstream cell;
        cell << "<tr><th>" << row << "</th>";
        EXPECT_NE(page.find(cell.str()), std::string::npos) << row;
    }
    EXPECT_EQ(page.find("<tr><th>31</th>"), std::string::npos);
    EXPECT_EQ(page.find("http"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("<link"), std::string::npos);
    EXPECT_EQ(g_closed, 0);  // writing the page closes nothing
}

// A host writes the page, or the frames for a page of its own, to a file
// as they are laid out: the same bytes as the page made whole, across the
// writer's blocks (3,000 rows is past one block).
TEST_F(UiRenderers, FramesWrittenAsTheyGoAreThePageBody) {
    UiSetParameters(UiFindPart(script_, u"main:g:cells", &error_), &error_, u"rowcount",
                    int32_t{3000}, u"");
    ASSERT_EQ(error_, nullptr) << ChainText(error_);
    const std::string page = UiHostHtmlPage();
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(UiHostWriteHtmlFrames(file));
    std::string frames(static_cast<size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    ASSERT_EQ(std::fread(&frames[0], 1, frames.size(), file), frames.size());
    std::fclose(file);
    EXPECT_GT(frames.size(), 64u * 1024u);
    EXPECT_NE(frames.find("<tr><th>3000</th>"), std::string::npos);
    const std::string head = "<style>" + UiHostHtmlStyle() + "</style></head><body>\n";
    const size_t body = page.find(head);
    ASSERT_NE(body, std::string::npos);
    EXPECT_EQ(page.substr(body + head.size()), frames + "</body></html>\n");

    std::FILE* whole = std::tmpfile();
    ASSERT_NE(whole, nullptr);
    ASSERT_TRUE(UiHostWriteHtmlPage(whole));
    std::string written(static_cast<size_t>(std::ftell(whole)), '\0');
    std::rewind(whole);
    ASSERT_EQ(std::fread(&written[0], 1, written.size(), whole), written.size());
    std::fclose(whole);
    EXPECT_EQ(written, page);
}

// Text from a dataset holding controls: visible in print and HTML alike.
TEST_F(UiRenderers, ControlsInTextAreShownEscaped) {
    UiSetText(UiFindPart(script_, u"main:name", &error_), u"a\x1b]0;t\x07\x9b", &error_);
    ASSERT_EQ(error_, nullptr) << ChainText(error_);
    const std::string page = UiHostHtmlPage();
    EXPECT_NE(page.find(">a\\x1b]0;t\\x07\\u009b<"), std::string::npos);
    UiPart* frame = UiHostShownFrame(0);
    const std::string text = UiHostFrameText(frame);
    EXPECT_NE(text.find("a\\x1b]0;t\\x07\\u009b\n"), std::string::npos) << text;
    for (const std::string* out : {&page, &text}) {
        EXPECT_EQ(out->find('\x1b'), std::string::npos);
        EXPECT_EQ(out->find('\x07'), std::string::npos);
        EXPECT_EQ(out->find("\xc2\x9b"), std::string::npos);
    }
}

TEST_F(UiRenderers, TerminalViewRefusesWithoutATerminal) {
    std::string reason;
    if (isatty(0) && isatty(1)) GTEST_SKIP() << "running on a terminal";
    EXPECT_FALSE(UiHostRunTerminal(&reason));
    EXPECT_EQ(reason, "standard input and output are not a terminal");
}

}  // namespace
