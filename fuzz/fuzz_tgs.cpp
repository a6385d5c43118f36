// The TGS script parser on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/tgs_parser.h"

namespace {

// Frames sit at depth 0; the deepest legal part is a leaf inside the
// deepest group, one level below it.
int CountParts(const std::vector<TgsNode>& nodes, int depth) {
    int parts = 0;
    for (const TgsNode& node : nodes) {
        if (depth > TgsLimits::kMaxDepth + 1) std::abort();
        if (node.name.size() > TgsLimits::kMaxName) std::abort();
        if (node.label.size() > TgsLimits::kMaxText) std::abort();
        (void)TgsKindName(node.kind);
        parts += 1 + CountParts(node.children, depth + 1);
    }
    return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<TgsNode> frames;
    std::string error;
    const bool ok = TgsParse(reinterpret_cast<const char*>(data), size, "fuzz.tgs", &frames, &error);
    // A parse either succeeds within the limits or says why it did not.
    if (ok) {
        if (CountParts(frames, 0) > TgsLimits::kMaxParts) std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
