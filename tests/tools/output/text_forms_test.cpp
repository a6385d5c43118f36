// The escapes of text the host shows: terminal text, TSV fields, JSON, and
// the base64 beside names that are not UTF-8; and which sensor type the
// host lets through.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "batch/check_fields.h"
#include "output/json_numbers.h"
#include "core/terminal_text.h"
#include "bridges/metadata/sensor_shown.h"
#include "output/tree_sink.h"

namespace {

struct EscapeCase {
    const char* name;
    std::string bytes, terminal, tsv;
};

const std::vector<EscapeCase>& EscapeCases() {
    static const std::vector<EscapeCase> cases = {
        {"plain text and backslash stay", "C:\\data é", "C:\\data é", "C:\\\\data é"},
        {"ESC BEL NUL", std::string("a\x1b[2J\x07\0b", 8), "a\\x1b[2J\\x07\\x00b", "a\\x1b[2J\\x07\\x00b"},
        {"tab, line feed, carriage return", "a\tb\nc\rd", "a\\x09b\\x0ac\\x0dd", "a\\tb\\nc\\rd"},
        {"DEL", "a\x7f", "a\\x7f", "a\\x7f"},
        {"C1 CSI and NEL as UTF-8", "\xc2\x9b" "1m\xc2\x85", "\\u009b1m\\u0085", "\\u009b1m\\u0085"},
        {"the last C1 and the first printable after it", "\xc2\x9f\xc2\xa0", "\\u009f\xc2\xa0",
         "\\u009f\xc2\xa0"},
        {"bidirectional override", "a\xe2\x80\xae" "b", "a\\u202eb", "a\\u202eb"},
        {"bytes that are not UTF-8", "\xff\xfe" "a\x9b", "\\xff\\xfea\\x9b", "\\xff\\xfea\\x9b"},
        {"overlong slash and a surrogate", "\xc0\xaf\xed\xa0\x80", "\\xc0\\xaf\\xed\\xa0\\x80",
         "\\xc0\\xaf\\xed\\xa0\\x80"},
        {"a sequence cut short at the end", "ok\xe2\x82", "ok\\xe2\\x82", "ok\\xe2\\x82"},
        {"four-byte character", "\xf0\x9f\x9b\xb0", "\xf0\x9f\x9b\xb0", "\xf0\x9f\x9b\xb0"},
    };
    return cases;
}

TEST(TextForms, TerminalAndTsvEscapes) {
    for (const EscapeCase& c : EscapeCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TerminalSafe(c.bytes), c.terminal);
        EXPECT_EQ(TsvField(c.bytes), c.tsv);
    }
}

// A reader of the documented escapes, as a consumer of the TSV would write it.
std::string Unescape(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        const char kind = field[++i];
        if (kind == 't') out += '\t';
        if (kind == 'n') out += '\n';
        if (kind == 'r') out += '\r';
        if (kind == '\\') out += '\\';
        if (kind == 'x') {
            out += static_cast<char>(std::stoi(field.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
        if (kind == 'u') {
            const int c = std::stoi(field.substr(i + 1, 4), nullptr, 16);
            out += c < 0x800 ? std::string{static_cast<char>(0xC0 | (c >> 6)),
                                           static_cast<char>(0x80 | (c & 0x3F))}
                             : std::string{static_cast<char>(0xE0 | (c >> 12)),
                                           static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                                           static_cast<char>(0x80 | (c & 0x3F))};
            i += 4;
        }
    }
    return out;
}

TEST(TextForms, TsvLinesReadBackExactly) {
    std::vector<std::string> fields;
    for (const EscapeCase& c : EscapeCases()) fields.push_back(c.bytes);
    fields.push_back("\\x1b written out");  // looks like an escape: must stay text
    fields.push_back("-");
    fields.push_back("");
    const std::string line = TsvLine(fields);
    EXPECT_EQ(line.find_first_of("\n\r"), std::string::npos);
    std::vector<std::string> read;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) read.push_back(field);
    ASSERT_EQ(read.size(), fields.size());
    for (size_t i = 0; i + 1 < fields.size(); ++i) EXPECT_EQ(Unescape(read[i]), fields[i]) << i;
    EXPECT_EQ(read.back(), "-");  // the empty field
    EXPECT_EQ(read[read.size() - 2], "\\x2d");
}

TEST(TextForms, JsonKeepsTheTextAndAddsBytesOnlyWhenNotUtf8) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    AddTextMember(object, "path", "dir/\xff" "a\xc3\xa9");
    AddTextMember(object, "sceneId", "A\x1b\xc2\x9b\x7f");
    AddTextMember(object, "problem", "");
    const std::string text = JsonDump(object);
    EXPECT_EQ(text,
              "{\"path\":\"dir/\xef\xbf\xbd" "a\xc3\xa9\",\"pathBytes\":\"ZGlyL/9hw6k=\","
              "\"sceneId\":\"A\\u001b\\u009b\\u007f\",\"problem\":null}");
    const auto back = nlohmann::json::parse(text);
    EXPECT_EQ(back["sceneId"], "A\x1b\xc2\x9b\x7f");
    for (const auto& [bytes, base64] : std::vector<std::pair<std::string, std::string>>{
             {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"\xff\xfe\xfd\xfc", "//79/A=="}}) {
        EXPECT_EQ(Base64(bytes), base64) << bytes;
    }
    EXPECT_TRUE(IsUtf8("plain \xc3\xa9"));
    EXPECT_FALSE(IsUtf8("\xc3"));
}

// The JSON sink lays out what nlohmann's dump(2) lays out, empty members,
// nesting and top-level leaves included.
TEST(TextForms, JsonSinkMatchesTheTreeDump) {
    const std::vector<nlohmann::ordered_json> trees = {
        nlohmann::ordered_json::parse(
            R"({"a":1,"b":[],"c":{},"d":[1,[2,{}],{"e":null}],"f":{"g":{"h":[true,"x"]}},"i":-0.0})"),
        nlohmann::ordered_json::parse("[]"), nlohmann::ordered_json::parse("{}"),
        nlohmann::ordered_json(0.1), nlohmann::ordered_json(nullptr)};
    for (const auto& tree : trees) {
        std::ostringstream out;
        auto sink = MakeJsonSink(out);
        sink->Tree(tree);
        sink->Finish();
        EXPECT_EQ(out.str(), tree.dump(2) + "\n");
    }
    std::ostringstream flat;
    auto sink = MakeFlatSink(flat);
    sink->Tree(trees[0]);
    sink->Finish();
    EXPECT_EQ(flat.str(), "a: 1\nd[0]: 1\nd[1][0]: 2\nd[2].e: null\nf.g.h[0]: true\nf.g.h[1]: x\ni: -0.0\n");
}

// The flat sink finds a number's unit from where it wrote the key; keys
// holding '.' or '[', nested arrays and escaped keys go by the same last
// key of the written path as UnitOf does.
TEST(TextForms, FlatUnitsGoByTheLastKeyOfTheWrittenPath) {
    const auto tree = nlohmann::ordered_json::parse(
        R"({"x":1.5,"a.lat":2,"lon[1":3,"cornerLonLat":[[4,5]],"attitude":{"x":6},)"
        R"("q":{"b.vx":[7]},"\u0001lat":8,"seconds":"9"})");
    std::ostringstream flat;
    auto sink = MakeFlatSink(flat);
    sink->Tree(tree);
    sink->Finish();
    EXPECT_EQ(flat.str(),
              "x: 1.5 m\na.lat: 2 deg\nlon[1: 3 deg\ncornerLonLat[0][0]: 4 deg\n"
              "cornerLonLat[0][1]: 5 deg\nattitude.x: 6\nq.b.vx[0]: 7 m/s\n\\x01lat: 8\nseconds: 9\n");
}

struct SensorCase {
    const char* name;
    const char16_t* title;
    const char16_t* sceneId;  // null: the scene record was dropped
    const char* volume;
    const char* shown;
};

TEST(TextForms, SensorTypeOnlyWhenTheDataBearsItOut) {
    const std::vector<SensorCase> cases = {
        {"scene ID agrees", u"ALOS PRISM", u"ALPSMN010002500", "d/VOL-ALPSMN010002500-O1B1___F",
         "ALOS PRISM"},
        {"scene ID agrees, lower case", u"ALOS AVNIR", u"alav2a010002500", "VOL-x", "ALOS AVNIR"},
        {"no scene ID, the volume name agrees", u"ALOS PRISM", nullptr, "VOL-ALPSMN0", "ALOS PRISM"},
        {"no scene ID, the volume name says AVNIR-2", u"ALOS PRISM", nullptr,
         "d/VOL-ALAV2A010002500-O1B1___F", ""},
        {"empty scene ID, nothing else tells", u"ALOS PRISM", u"", "d/VOL-1", ""},
        {"the scene ID contradicts", u"ALOS PRISM", u"ALAV2A010002500", "d/VOL-ALPS", ""},
        {"no name at all", nullptr, u"ALPSMN010002500", "VOL-ALPS", ""},
    };
    for (const SensorCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneRecord scene{};
        scene.sceneId = const_cast<char16_t*>(c.sceneId);
        SensorMetaData metadata{};
        metadata.sensorTypeName = const_cast<char16_t*>(c.title);
        metadata.scene = &scene;
        const SensorShown shown = ShownSensor(&metadata, c.volume);
        EXPECT_EQ(shown.name, c.shown);
        EXPECT_EQ(shown.doubt.empty(), *c.shown != 0 || c.title == nullptr) << shown.doubt;
    }
}

}  // namespace

namespace {

// What a sink writes for one member given by `write`, inside an object.
template <typename Write>
std::string OneMember(bool asJson, Write write) {
    std::ostringstream out;
    auto sink = MakeSink(out, asJson);
    sink->BeginObject();
    sink->Key("scene");
    sink->BeginObject();
    sink->Key("x");
    write(*sink);
    sink->EndObject();
    sink->EndObject();
    sink->Finish();
    return out.str();
}

TEST(TextForms, TypedLeavesWriteTheBytesOfTheirJsonValues) {
    std::vector<double> reals = {0.0, -0.0, 1.0, -1.5, 0.1, 1e16, 1e-5, 1e-7, 123456789012345678.0,
                                 5e-324, 1.7976931348623157e308, 4.35e-5,
                                 // two shortest texts equally near, and one where
                                 // dump() is a digit longer than the shortest:
                                 // the JSON keeps dump()'s, the flat text to_chars's
                                 0x1.4cb199eb6cp+30, 0x1.fb44822e2dp+33, -0x1.602f9af703e45p-85,
                                 std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity()};
    uint64_t bits = 0x9E3779B97F4A7C15u;
    for (int i = 0; i < 2000; ++i) {
        bits = bits * 6364136223846793005u + 1442695040888963407u;
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        reals.push_back(value);
    }
    std::vector<std::string> texts = {"", "plain", "quote \" and \\ backslash", "caf\xc3\xa9",
                                      "\xc2\x9b" "1m", "a\xe2\x80\xae" "b", "\xff\xfe"};
    for (int c = 0; c < 0x80; ++c) texts.push_back(std::string(1, static_cast<char>(c)) + "x");
    for (const bool asJson : {false, true}) {
        SCOPED_TRACE(asJson ? "json" : "flat");
        for (const double value : reals) {
            EXPECT_EQ(OneMember(asJson, [&](TreeSink& s) { s.Real(value); }),
                      OneMember(asJson, [&](TreeSink& s) { s.Leaf(JsonDouble(value)); }))
                << value;
        }
        for (const int64_t value : {int64_t{0}, int64_t{-7}, int64_t{2147483647}, INT64_MIN, INT64_MAX}) {
            EXPECT_EQ(OneMember(asJson, [&](TreeSink& s) { s.Integer(value); }),
                      OneMember(asJson, [&](TreeSink& s) { s.Leaf(nlohmann::ordered_json(value)); }));
        }
        for (const std::string& text : texts) {
            if (asJson && !IsUtf8(text)) continue;  // JSON holds only Unicode text
            EXPECT_EQ(OneMember(asJson, [&](TreeSink& s) { s.Text(text); }),
                      OneMember(asJson, [&](TreeSink& s) { s.Leaf(nlohmann::ordered_json(text)); }))
                << text;
        }
        EXPECT_EQ(OneMember(asJson, [](TreeSink& s) { s.Null(); }),
                  OneMember(asJson, [](TreeSink& s) { s.Leaf(nullptr); }));
    }
}

}  // namespace
