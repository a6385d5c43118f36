#include "text_output.h"

#include <charconv>
#include <ostream>

#include "core/native_file.h"
#include "units.h"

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

namespace {

std::string LeafText(const nlohmann::ordered_json& leaf) {
    if (leaf.is_string()) return leaf.get<std::string>();
    if (leaf.is_number_float()) {
        // The shortest text that reads back to the same double, written as
        // a real number ("0.0", as in the JSON) so it never reads as a count.
        char buffer[40];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, leaf.get<double>()).ptr;
        std::string text(buffer, end);
        if (text.find_first_of(".eninf") == std::string::npos) text += ".0";
        return text;
    }
    return leaf.dump();
}

void Flatten(std::ostream& out, const std::string& path, const nlohmann::ordered_json& node) {
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            Flatten(out, path.empty() ? it.key() : path + "." + it.key(), it.value());
        }
    } else if (node.is_array()) {
        for (size_t i = 0; i < node.size(); ++i) {
            Flatten(out, path + "[" + std::to_string(i) + "]", node[i]);
        }
    } else {
        const std::string unit = node.is_number() ? UnitOf(path) : std::string();
        out << path << ": " << LeafText(node) << (unit.empty() ? "" : " " + unit) << '\n';
    }
}

}  // namespace

void PrintFlat(std::ostream& out, const nlohmann::ordered_json& tree) { Flatten(out, "", tree); }

void PrintJson(std::ostream& out, const nlohmann::ordered_json& tree) { out << tree.dump(2) << '\n'; }

void PrintTree(std::ostream& out, const nlohmann::ordered_json& tree, bool json) {
    if (json) {
        PrintJson(out, tree);
    } else {
        PrintFlat(out, tree);
    }
}
