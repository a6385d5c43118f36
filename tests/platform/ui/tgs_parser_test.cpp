#include "ui/tgs_parser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool Parse(const std::string& text, std::vector<TgsNode>* frames, std::string* error) {
    return TgsParse(text.data(), text.size(), "t.tgs", frames, error);
}

TEST(UiTgsParser, ReadsFramesGroupsPartsAndCommands) {
    const std::string script =
        "# a comment\n"
        "frame main \"Main \\\"window\\\"\" onclose shut {\n"
        "  text a \"A\"\n"
        "  group g { number n table t label l }\n"
        "  button b \"Close\" command shut\n"
        "}\n"
        "frame other { }\n";
    std::vector<TgsNode> frames;
    std::string error;
    ASSERT_TRUE(Parse(script, &frames, &error)) << error;
    ASSERT_EQ(frames.size(), 2u);
    const TgsNode& main = frames[0];
    EXPECT_EQ(main.name, "main");
    EXPECT_EQ(main.label, "Main \"window\"");
    EXPECT_EQ(main.command, "shut");
    ASSERT_EQ(main.children.size(), 3u);
    EXPECT_EQ(main.children[0].kind, TgsKind::Text);
    const TgsNode& group = main.children[1];
    ASSERT_EQ(group.children.size(), 3u);
    EXPECT_EQ(group.children[0].kind, TgsKind::Number);
    EXPECT_EQ(group.children[1].kind, TgsKind::Table);
    EXPECT_EQ(group.children[2].kind, TgsKind::Label);
    EXPECT_EQ(main.children[2].kind, TgsKind::Button);
    EXPECT_EQ(main.children[2].command, "shut");
    EXPECT_TRUE(frames[1].children.empty());
}

struct BadCase {
    std::string text;
    std::string error;
};

std::string Nested(int depth) {
    std::string s = "frame f {";
    for (int i = 0; i < depth; ++i) s += " group g" + std::to_string(i) + " {";
    for (int i = 0; i < depth; ++i) s += " }";
    return s + " }";
}

std::string ManyParts(int count) {
    std::string s = "frame f {\n";
    for (int i = 1; i < count; ++i) s += "text p" + std::to_string(i) + "\n";
    return s + "}";
}

TEST(UiTgsParser, ReportsFileLineColumnAndWhatWasExpected) {
    const BadCase cases[] = {
        {"", "t.tgs:1:1: expected 'frame'"},
        {"  # only a comment\n", "t.tgs:2:1: expected 'frame'"},
        {"window w {}", "t.tgs:1:1: expected 'frame'"},
        {"frame", "t.tgs:1:6: expected a frame name"},
        {"frame f", "t.tgs:1:8: expected '{'"},
        {"frame f {", "t.tgs:1:10: expected '}'"},
        {"frame f {\n  text }", "t.tgs:2:8: expected a part name"},
        {"frame f {\n  widget w\n}", "t.tgs:2:3: expected a part kind (group, text, number, label, table, button)"},
        {"frame f {\n text a\n text a\n}", "t.tgs:3:2: duplicate part name 'a'"},
        {"frame f {} frame f {}", "t.tgs:1:22: duplicate frame name 'f'"},
        {"frame f \"abc", "t.tgs:1:13: expected '\"' to close the text"},
        {"frame f \"ab\ncd\" {}", "t.tgs:1:12: expected '\"' before the end of the line"},
        {"frame f \"a\\q\" {}", "t.tgs:1:12: expected one of \\\" \\\\ \\n"},
        {"frame f { button b \"B\" }", "t.tgs:1:24: expected 'command'"},
        {"frame f onclose {}", "t.tgs:1:17: expected a command name"},
        {"frame f close x {}", "t.tgs:1:9: expected 'onclose' or '{'"},
        {"frame f { group g text t }", "t.tgs:1:19: expected '{'"},
        {Nested(16), ""},
        {Nested(17), "groups nested deeper than 16 levels"},
        {ManyParts(4096), ""},
        {ManyParts(4097), "t.tgs:4097:5: more than 4096 parts"},
        {"frame f \"" + std::string(1024, 'x') + "\" {}", ""},
        {"frame f \"" + std::string(1025, 'x') + "\" {}", "t.tgs:1:1034: text longer than 1024 bytes"},
        {"frame " + std::string(65, 'n') + " {}", "t.tgs:1:71: name longer than 64 characters"},
        {std::string("frame f {}\0", 11), "t.tgs:1:1: script holds a zero byte"},
    };
    for (const BadCase& c : cases) {
        std::vector<TgsNode> frames;
        std::string error;
        bool ok = Parse(c.text, &frames, &error);
        SCOPED_TRACE(c.text.substr(0, 60));
        if (c.error.empty()) {
            EXPECT_TRUE(ok) << error;
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_TRUE(frames.empty());
        if (c.error.rfind("t.tgs:", 0) == 0) {
            EXPECT_EQ(error, c.error);
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

TEST(UiTgsParser, RefusesScriptsAboveTheSizeBound) {
    std::string big = "frame f {}" + std::string(TgsLimits::kMaxBytes, ' ');
    std::vector<TgsNode> frames;
    std::string error;
    EXPECT_FALSE(Parse(big, &frames, &error));
    EXPECT_EQ(error, "t.tgs:1:1: script larger than 1 MiB");
    EXPECT_TRUE(TgsParse(nullptr, 5, "t.tgs", &frames, &error) == false);
}

}  // namespace
