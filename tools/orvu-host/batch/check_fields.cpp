#include "batch/check_fields.h"

#include <nlohmann/json.hpp>

#include "core/terminal_text.h"

std::string TsvLine(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += '\t';
        if (fields[i].empty()) {
            line += '-';
        } else if (fields[i] == "-") {
            line += "\\x2d";
        } else {
            line += TsvField(fields[i]);
        }
    }
    return line;
}

void AddTextMember(nlohmann::ordered_json& object, const std::string& name, const std::string& bytes) {
    if (bytes.empty()) {
        object[name] = nullptr;
        return;
    }
    if (IsUtf8(bytes)) {
        object[name] = bytes;
        return;
    }
    object[name] = Utf8Replaced(bytes);
    object[name + "Bytes"] = Base64(bytes);
}

std::string Base64(const std::string& bytes) {
    static const char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
        if (left > 1) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (left > 2) group |= static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[(group >> 18) & 63];
        out += kDigits[(group >> 12) & 63];
        out += left > 1 ? kDigits[(group >> 6) & 63] : '=';
        out += left > 2 ? kDigits[group & 63] : '=';
    }
    return out;
}
