// The host's two sinks of a tree written as it is walked
// (bridges/metadata/tree_sink.h): indented JSON, byte for byte what
// nlohmann's dump(2) gives for the same tree, and the flat "path: value"
// lines of bridges/metadata/flat_paths.h, with the unit of each number
// (units.h).
#ifndef ORVU_HOST_TREE_SINK_H
#define ORVU_HOST_TREE_SINK_H

#include <iosfwd>
#include <memory>
#include <string>

#include "bridges/metadata/tree_sink.h"

// value.dump() with DEL and the C1 controls (U+0080..U+009F) also written
// as \u escapes: JSON allows them raw, but a terminal may act on them. The
// text reads back the same.
std::string JsonDump(const nlohmann::ordered_json& value);

std::unique_ptr<TreeSink> MakeJsonSink(std::ostream& out);
std::unique_ptr<TreeSink> MakeFlatSink(std::ostream& out);
std::unique_ptr<TreeSink> MakeSink(std::ostream& out, bool asJson);

#endif
