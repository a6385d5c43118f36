#include "core/terminal_text.h"

#include <cstdint>
#include <cstdio>

namespace {

// Length of the well-formed UTF-8 sequence at text[i] and its code point;
// 0 for a byte that starts none (stray continuation, overlong form,
// surrogate, past U+10FFFF, cut short).
size_t Utf8Sequence(const std::string& text, size_t i, uint32_t* codePoint) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    uint32_t value = 0, minimum = 0;
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1Fu, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0Fu, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07u, minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(i + k) & 0x3Fu);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    *codePoint = value;
    return length;
}

bool Invisible(uint32_t c) {
    return (c >= 0x80 && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void AppendHex(const char* format, unsigned value, std::string* out) {
    char buffer[12];
    std::snprintf(buffer, sizeof buffer, format, value);
    *out += buffer;
}

const char* TsvEscape(char c) {
    switch (c) {
        case '\\': return "\\\\";
        case '\t': return "\\t";
        case '\n': return "\\n";
        case '\r': return "\\r";
        default: return nullptr;
    }
}

std::string Escape(const std::string& bytes, bool tsv) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const char* named = tsv ? TsvEscape(bytes[i]) : nullptr;
        uint32_t c = 0;
        const size_t length = named != nullptr ? 1 : Utf8Sequence(bytes, i, &c);
        if (named != nullptr) {
            out += named;
        } else if (length == 0 || c < 0x20 || c == 0x7F) {
            AppendHex("\\x%02x", static_cast<unsigned char>(bytes[i]), &out);
            i += 1;
            continue;
        } else if (Invisible(c)) {
            AppendHex("\\u%04x", c, &out);
        } else {
            out.append(bytes, i, length);
        }
        i += length;
    }
    return out;
}

}  // namespace

std::string TerminalSafe(const std::string& bytes) { return Escape(bytes, false); }

bool IsUtf8(const std::string& bytes) {
    uint32_t c = 0;
    for (size_t i = 0, length = 0; i < bytes.size(); i += length) {
        length = Utf8Sequence(bytes, i, &c);
        if (length == 0) return false;
    }
    return true;
}

std::string Utf8Replaced(const std::string& bytes) {
    std::string out;
    uint32_t c = 0;
    for (size_t i = 0; i < bytes.size();) {
        const size_t length = Utf8Sequence(bytes, i, &c);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            i += 1;
        } else {
            out.append(bytes, i, length);
            i += length;
        }
    }
    return out;
}

std::string TsvField(const std::string& bytes) { return Escape(bytes, true); }
