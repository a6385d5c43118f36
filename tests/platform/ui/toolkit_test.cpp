#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "host/host_ui.h"
#include "ui/script_fixture.h"
#include "ui/ui_host.h"

namespace {

struct Calls {
    int count = 0;
    void* context = nullptr;
    bool removeFrame = false;
    UiPart* frame = nullptr;
};
Calls g_calls;

int32_t Shut(void*, void* context, void*, void*, HostError**) {
    ++g_calls.count;
    g_calls.context = context;
    if (g_calls.removeFrame) {
        HostError* e = nullptr;
        UiRemoveFrame(g_calls.frame, &e);
        ErrorDispose(&e);
    }
    return 0;
}

const UiCommand kCommands[] = {{u"shut", &Shut}, {nullptr, nullptr}};

class UiToolkit : public ::testing::Test {
protected:
    void SetUp() override {
        UiHostStart(UiHostMode::Print);
        g_calls = Calls();
        WriteScriptBesideProgram("ui_sample.tgs", kSampleScript);
    }
    void TearDown() override {
        ErrorDispose(&error_);
        UiHostReset();
    }
    UiScript* Parse(const char16_t* name) {
        return UiParseScript(nullptr, name, UiRoot()->parent, &error_, 1, kCommands, nullptr);
    }
    HostError* error_ = nullptr;
};

TEST_F(UiToolkit, RootIsNullWithoutAUserInterface) {
    UiHostStart(UiHostMode::None);
    EXPECT_EQ(UiRoot(), nullptr);
    UiHostStart(UiHostMode::Html);
    EXPECT_NE(UiRoot(), nullptr);
}

TEST_F(UiToolkit, FindsPartsByColonPathAndShowsCopiesOfValues) {
    UiScript* script = Parse(u"ui_sample.tgs");
    ASSERT_NE(script, nullptr) << ChainText(error_);
    UiPart* frame = UiFindPart(script, u"main", &error_);
    UiPart* name = UiFindPart(script, u"main:name", &error_);
    UiPart* value = UiFindPart(script, u"main:value", &error_);
    ASSERT_EQ(error_, nullptr);
    ASSERT_NE(UiFindPart(script, u"main:g:cells", &error_), nullptr);
    char16_t text[] = u"abc";
    UiSetText(name, text, &error_);
    text[0] = u'X';  // the part keeps its own copy
    UiSetNumber(value, static_cast<double>(0.1f), &error_);
    UiSetFrameTitle(frame, u"Title", &error_);
    EXPECT_EQ(error_, nullptr);
    EXPECT_EQ(UiHostValueText(name), "abc");
    EXPECT_EQ(UiHostValueText(value), "0.10000000149011612");
    EXPECT_EQ(UiHostFrameTitle(frame), "Title");

    for (const char16_t* bad : {u"main:nope", u"main:g:cells:x", u"other", u"main:", u""}) {
        ErrorDispose(&error_);
        EXPECT_EQ(UiFindPart(script, bad, &error_), nullptr);
        ASSERT_NE(error_, nullptr);
        EXPECT_EQ(Utf8(error_->message), "no part at '" + Utf8(bad) + "'");
    }
    // A later failure keeps the first report in the holder.
    UiSetNumber(name, 1.0, &error_);
    EXPECT_EQ(Utf8(error_->message), "no part at ''");
    EXPECT_EQ(error_->cause, nullptr);
}

TEST_F(UiToolkit, LooksBesideTheCallingCodeNeverInTheWorkingDirectory) {
    char pattern[] = "/tmp/orvu-ui-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string dir = pattern;
    std::ofstream(dir + "/cwd_only.tgs") << kSampleScript;
    char saved[4096];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    UiScript* script = Parse(u"cwd_only.tgs");
    ASSERT_EQ(chdir(saved), 0);
    std::remove((dir + "/cwd_only.tgs").c_str());
    rmdir(dir.c_str());
    EXPECT_EQ(script, nullptr);
    ASSERT_NE(error_, nullptr);
    EXPECT_EQ(Utf8(error_->message),
              ProgramDirectory() + "cwd_only.tgs: cannot open the script");
    ErrorDispose(&error_);
    EXPECT_EQ(Parse(u"../ui_sample.tgs"), nullptr);
    ASSERT_NE(error_, nullptr);
    EXPECT_NE(Utf8(error_->message).find("plain file name"), std::string::npos);
}

TEST_F(UiToolkit, ParseErrorsNameTheFileLineAndColumn) {
    WriteScriptBesideProgram("ui_broken.tgs", "frame main {\n  text\n}\n");
    EXPECT_EQ(Parse(u"ui_broken.tgs"), nullptr);
    ASSERT_NE(error_, nullptr);
    EXPECT_EQ(Utf8(error_->message),
              ProgramDirectory() + "ui_broken.tgs:3:1: expected a part name");
    EXPECT_EQ(UiHostLiveFrameCount(), 0);
}

TEST_F(UiToolkit, EveryCommandTheScriptNamesMustBeBound) {
    WriteScriptBesideProgram("ui_unbound.tgs", "frame f { button b command launch }\n");
    EXPECT_EQ(Parse(u"ui_unbound.tgs"), nullptr);
    ASSERT_NE(error_, nullptr);
    EXPECT_NE(Utf8(error_->message).find("command 'launch' of part 'b' is not in the command table"),
              std::string::npos);
}

TEST_F(UiToolkit, StaleAndNullHandlesLeaveReportsNotCrashes) {
    UiScript* script = Parse(u"ui_sample.tgs");
    UiPart* frame = UiFindPart(script, u"main", &error_);
    UiPart* name = UiFindPart(script, u"main:name", &error_);
    UiRemoveFrame(frame, &error_);
    ASSERT_EQ(error_, nullptr);
    EXPECT_FALSE(UiHostIsLive(name));
    UiSetText(name, u"x", &error_);
    ASSERT_NE(error_, nullptr);
    EXPECT_EQ(Utf8(error_->message), "not a live part");
    ErrorDispose(&error_);
    UiSetText(nullptr, u"x", &error_);
    ASSERT_NE(error_, nullptr);
    EXPECT_EQ(Utf8(error_->message), "no part given");
    ErrorDispose(&error_);
    EXPECT_EQ(UiFindPart(script, u"main", &error_), nullptr);  // the script went with its frame
    EXPECT_EQ(Utf8(error_->message), "not a live script");
}

TEST_F(UiToolkit, ReleasingAScriptRemovesEveryFrameItStillHoldsAndNoOther) {
    WriteScriptBesideProgram("ui_two.tgs", "frame a { text t }\nframe b { text u }\n");
    UiScript* kept = Parse(u"ui_sample.tgs");
    UiScript* script = Parse(u"ui_two.tgs");
    ASSERT_NE(script, nullptr) << ChainText(error_);
    UiPart* keptFrame = UiFindPart(kept, u"main", &error_);
    UiPart* a = UiFindPart(script, u"a", &error_);
    UiPart* u = UiFindPart(script, u"b:u", &error_);
    UiShowFrame(a, &error_);  // shown or not, both go
    ASSERT_EQ(error_, nullptr);
    ASSERT_EQ(UiHostLiveFrameCount(), 3);
    UiReleaseScript(script, &error_);
    EXPECT_EQ(error_, nullptr) << ChainText(error_);
    EXPECT_EQ(UiHostLiveFrameCount(), 1);
    EXPECT_EQ(UiHostShownFrameCount(), 0);
    EXPECT_FALSE(UiHostIsLive(a));
    EXPECT_FALSE(UiHostIsLive(u));
    EXPECT_TRUE(UiHostIsLive(keptFrame));
    // Released is released: a second release, or one after the last frame
    // was removed, is a report.
    UiReleaseScript(script, &error_);
    ASSERT_NE(error_, nullptr);
    EXPECT_EQ(Utf8(error_->message), "not a live script");
    ErrorDispose(&error_);
    UiRemoveFrame(keptFrame, &error_);
    UiReleaseScript(kept, &error_);
    ASSERT_NE(error_, nullptr);
    EXPECT_EQ(Utf8(error_->message), "not a live script");
    ErrorDispose(&error_);
    UiReleaseScript(nullptr, &error_);
    EXPECT_NE(error_, nullptr);
}

TEST_F(UiToolkit, CloseFiresTheHandlerWithTheContextAndForgetsIt) {
    for (bool handlerRemoves : {true, false}) {
        UiScript* script = Parse(u"ui_sample.tgs");
        UiPart* frame = UiFindPart(script, u"main", &error_);
        int context = 7;
        UiSetContext(frame, &context, &error_);
        UiShowFrame(frame, &error_);
        ASSERT_EQ(error_, nullptr);
        g_calls = Calls();
        g_calls.removeFrame = handlerRemoves;
        g_calls.frame = frame;
        EXPECT_TRUE(UiHostFireClose(frame));
        EXPECT_EQ(g_calls.count, 1);
        EXPECT_EQ(g_calls.context, &context);
        EXPECT_EQ(UiHostShownFrameCount(), 0);
        EXPECT_EQ(UiHostLiveFrameCount(), 0);
        EXPECT_FALSE(UiHostFireClose(frame));  // never again
        EXPECT_EQ(g_calls.count, 1);
    }
}

TEST_F(UiToolkit, ButtonsFireTheirCommand) {
    UiScript* script = Parse(u"ui_sample.tgs");
    UiPart* frame = UiFindPart(script, u"main", &error_);
    UiShowFrame(frame, &error_);
    g_calls.removeFrame = true;
    g_calls.frame = frame;
    EXPECT_TRUE(UiHostPressButton(UiFindPart(script, u"main:close", &error_)));
    EXPECT_EQ(g_calls.count, 1);
    EXPECT_EQ(UiHostLiveFrameCount(), 0);
}

}  // namespace
