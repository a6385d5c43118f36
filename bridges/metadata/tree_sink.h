// A tree written as it is produced: a walk hands the sink one member at a
// time, so nothing as large as a node list is ever held as a tree. The
// host's JSON and flat text, and the bridges' flat list of the metadata,
// are sinks of this kind.
#ifndef ORVU_BRIDGES_METADATA_TREE_SINK_H
#define ORVU_BRIDGES_METADATA_TREE_SINK_H

#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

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

#endif
