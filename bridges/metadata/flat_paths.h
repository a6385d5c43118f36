// The flat form of a tree: one leaf a line, named by its path
// ("scene.corners[2].lat", "attitude.nodes.nodes[7].q4"), with its value
// as text: texts made safe for a terminal (terminal_text.h), doubles in the
// shortest text that reads back to the same bits and always with a point
// or an exponent ("0.0"), null as "null"; an empty object or array gives
// no line. `orvu-host metadata` prints these lines with a unit after each
// number; the bridges collect them as the scene's flat metadata. One walk
// of the paths serves both, so the two cannot drift apart.
#ifndef ORVU_BRIDGES_METADATA_FLAT_PATHS_H
#define ORVU_BRIDGES_METADATA_FLAT_PATHS_H

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bridges/metadata/tree_sink.h"

// Where the lines go. leafKey lies within path: the member a number's
// unit goes by (an array's elements take the array's key).
class FlatLines {
public:
    virtual ~FlatLines() = default;
    virtual void Line(std::string_view path, std::string_view leafKey, std::string_view value, bool number) = 0;
    virtual void Finish() {}
};

// A sink that hands each leaf of the tree walked into it to lines.
std::unique_ptr<TreeSink> MakeFlatPathSink(std::unique_ptr<FlatLines> lines);

// The key a flattened path's unit goes by: what follows its last '.', up
// to the first '[' after that ("vx" of "params.samples[3].vx").
std::string_view LeafKeyOf(std::string_view flatPath);

// The lines as (path, value) pairs, in order.
class FlatPairs final : public FlatLines {
public:
    explicit FlatPairs(std::vector<std::pair<std::string, std::string>>* pairs) : pairs_(pairs) {}
    void Line(std::string_view path, std::string_view, std::string_view value, bool) override {
        pairs_->emplace_back(std::string(path), std::string(value));
    }

private:
    std::vector<std::pair<std::string, std::string>>* pairs_;
};

#endif
