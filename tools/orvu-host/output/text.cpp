/*
 * Converts wide text to UTF-8 and prints JSON trees. Each print function makes a sink on the
 * stream, walks the tree into it and then calls Finish, so the two formats differ only in the
 * sink.
 */
#include "output/text.h"

#include <ostream>
#include <nlohmann/json.hpp>

#include "core/native_file.h"
#include "output/tree_sink.h"

// Replaces what cannot be converted rather than lose the whole text.
std::string Utf8(const char16_t* text) {
    if (text == nullptr) return {};
    return WideToUtf8Replacing(text);
}

nlohmann::ordered_json JsonText(const char16_t* text) {
    // Null stays a JSON null here, whereas Utf8 would turn it into an empty string.
    if (text == nullptr) return nullptr;
    return Utf8(text);
}

void ShowAndDisposeReport(HostError** report) {
    if (report == nullptr || *report == nullptr) return;
    ErrorShow(*report);
    ErrorDispose(report);
}

void PrintFlat(std::ostream& out, const nlohmann::ordered_json& tree) {
    auto sink = MakeFlatSink(out);
    sink->Tree(tree);
    sink->Finish();
}

void PrintJson(std::ostream& out, const nlohmann::ordered_json& tree) {
    auto sink = MakeJsonSink(out);
    sink->Tree(tree);
    sink->Finish();
}

void PrintTree(std::ostream& out, const nlohmann::ordered_json& tree, bool json) {
    if (json) {
        PrintJson(out, tree);
    } else {
        PrintFlat(out, tree);
    }
}
