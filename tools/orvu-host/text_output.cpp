#include "text_output.h"

#include <ostream>

#include "core/native_file.h"
#include "tree_sink.h"

std::string Utf8(const char16_t* text) {
    if (text == nullptr) return {};
    std::string out;
    if (WideToUtf8(text, &out)) return out;
    // Replace what cannot be converted rather than lose the whole text.
    std::u16string cleaned;
    for (const char16_t* p = text; *p != 0; ++p) {
        const bool high = *p >= 0xD800 && *p <= 0xDBFF;
        if (high && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            cleaned.push_back(*p++);
            cleaned.push_back(*p);
        } else {
            cleaned.push_back(*p >= 0xD800 && *p <= 0xDFFF ? u'\uFFFD' : *p);
        }
    }
    out.clear();
    WideToUtf8(cleaned.c_str(), &out);
    return out;
}

nlohmann::ordered_json JsonText(const char16_t* text) {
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
