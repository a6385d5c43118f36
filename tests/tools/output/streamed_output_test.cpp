// metadata and model write as they walk the records. Their JSON must keep
// the bytes the whole-tree dump gave (2-space indent, nlohmann's number and
// string forms), and the flat text one "path: value" line per leaf.
#include <gtest/gtest.h>

#include <charconv>
#include <string>

#include <nlohmann/json.hpp>

#include "host/host_runner.h"
#include "output/units.h"

namespace {

using json = nlohmann::ordered_json;

// The flat form, written out here from the parsed tree on its own: the
// value, and after a number its unit.
void Flatten(const std::string& path, const json& node, std::string* out) {
    const std::string unit = node.is_number() && !UnitOf(path).empty() ? " " + UnitOf(path) : "";
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            Flatten(path.empty() ? it.key() : path + "." + it.key(), it.value(), out);
        }
    } else if (node.is_array()) {
        for (size_t i = 0; i < node.size(); ++i) Flatten(path + "[" + std::to_string(i) + "]", node[i], out);
    } else if (node.is_string()) {
        *out += path + ": " + node.get<std::string>() + "\n";
    } else if (node.is_number_float()) {
        char buffer[40];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, node.get<double>()).ptr;
        std::string text(buffer, end);
        if (text.find_first_of(".eninf") == std::string::npos) text += ".0";  // reads as a real
        *out += path + ": " + text + unit + "\n";
    } else {
        *out += path + ": " + node.dump() + unit + "\n";
    }
}

TEST(StreamedOutput, SampleJsonIsTheTreeDumpAndFlatTextItsLeaves) {
    for (const char* command : {"metadata", "model"}) {
        SCOPED_TRACE(command);
        const HostRun streamed = RunHost(std::string("--json ") + command);
        ASSERT_EQ(streamed.exitCode, 0) << streamed.err;
        const json tree = json::parse(streamed.out);
        EXPECT_EQ(streamed.out, tree.dump(2) + "\n");
        const HostRun flat = RunHost(command);
        ASSERT_EQ(flat.exitCode, 0) << flat.err;
        std::string expected;
        Flatten("", tree, &expected);
        EXPECT_EQ(flat.out, expected);
    }
    // Every node is there: the sample's lists in full.
    const json metadata = json::parse(RunHost("--json metadata").out);
    EXPECT_EQ(metadata["attitude"]["nodes"]["nodes"].size(),
              metadata["attitude"]["nodes"]["count"].get<size_t>());
    EXPECT_GT(metadata["attitude"]["nodes"]["count"].get<int>(), 100);
}

}  // namespace
