/*
 * Picks the sink for a tree and writes single JSON values with terminal control characters
 * escaped.
 */
#include "output/tree_sink.h"

#include <cstdio>
#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

std::string JsonDump(const json& value) {
    const std::string text = value.dump();
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // dump() gives well-formed UTF-8, so 0xC2 always leads a character.
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
        // U+0085 is stored as C2 85; after a C2 the second byte equals the code point, so it goes
        // straight into the escape and is then skipped. DEL is a single byte.
        if (c == 0x7F || (c == 0xC2 && next >= 0x80 && next <= 0x9F)) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c == 0x7F ? 0x7Fu : next);
            out += escape;
            i += c == 0x7F ? 0 : 1;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

std::unique_ptr<TreeSink> MakeSink(std::ostream& out, bool asJson) {
    return asJson ? MakeJsonSink(out) : MakeFlatSink(out);
}
