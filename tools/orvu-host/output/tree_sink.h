// Output written as it is produced: a command walks its records and hands
// the sink one member at a time, so nothing as large as a node list is
// ever held as a tree. Two sinks: indented JSON, byte for byte what
// nlohmann's dump(2) gives for the same tree, and the flat "path: value"
// lines, whose texts are made safe for a terminal (terminal_text.h), with
// the unit of each number (units.h).
#ifndef ORVU_HOST_TREE_SINK_H
#define ORVU_HOST_TREE_SINK_H

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

class TreeSink {
public:
    virtual ~TreeSink() = default;
    // Within an object, Key names the next value; within an array, values follow.
    virtual void Key(std::string_view name) = 0;
    virtual void BeginObject() = 0;
    virtual void EndObject() = 0;
    virtual void BeginArray() = 0;
    virtual void EndArray() = 0;
    // A number, string, boolean or null.
    virtual void Leaf(const nlohmann::ordered_json& value) = 0;
    // The same bytes as Leaf of the value made into JSON, without making it:
    // a record's thousands of leaves would otherwise each build and free a
    // value, and the JSON form print it through a serializer of its own.
    virtual void Integer(int64_t value) = 0;
    // As JsonDouble has it: a finite double a number, NaN and the
    // infinities the strings "NaN", "Infinity" and "-Infinity".
    virtual void Real(double value) = 0;
    // UTF-8 text.
    virtual void Text(std::string_view text) = 0;
    virtual void Null() = 0;
    // Ends the output (the JSON's final line feed).
    virtual void Finish() = 0;

    // A whole (small) tree: objects and arrays walked, leaves handed on.
    void Tree(const nlohmann::ordered_json& tree);
    // Key then Tree.
    void Member(std::string_view name, const nlohmann::ordered_json& tree);
};

// value.dump() with DEL and the C1 controls (U+0080..U+009F) also written
// as \u escapes: JSON allows them raw, but a terminal may act on them. The
// text reads back the same.
std::string JsonDump(const nlohmann::ordered_json& value);

std::unique_ptr<TreeSink> MakeJsonSink(std::ostream& out);
std::unique_ptr<TreeSink> MakeFlatSink(std::ostream& out);
std::unique_ptr<TreeSink> MakeSink(std::ostream& out, bool asJson);

#endif
