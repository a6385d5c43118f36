// The TGS script language: a tree of frames and parts read from bytes.
// A plain function of (bytes, length), independent of any UI state, so it
// can be fuzzed and tested on its own.
#ifndef ORVU_PLATFORM_UI_TGS_PARSER_H
#define ORVU_PLATFORM_UI_TGS_PARSER_H

#include <cstddef>
#include <string>
#include <vector>

#include "host/platform_api.h"

enum class TgsKind { Frame, Group, Text, Number, Label, Table, Button };

struct TgsNode {
    TgsKind kind = TgsKind::Text;
    std::string name;     // ASCII identifier
    std::string label;    // UTF-8, may be empty
    std::string command;  // button: "command"; frame: "onclose"
    std::vector<TgsNode> children;
};

// Bounds on what a script may hold.
struct TgsLimits {
    static constexpr size_t kMaxBytes = 1u << 20;
    static constexpr int kMaxDepth = 16;
    static constexpr int kMaxParts = 4096;
    static constexpr size_t kMaxText = 1024;  // bytes of one quoted text
    static constexpr size_t kMaxName = 64;
};

// Parses a whole script into its frames. On failure returns false and sets
// error to "file:line:column: expected ..." (or another short reason).
ORVU_PLATFORM_API bool TgsParse(const char* bytes, size_t length, const std::string& fileName,
              std::vector<TgsNode>* frames, std::string* error);

ORVU_PLATFORM_API const char* TgsKindName(TgsKind kind);

#endif
