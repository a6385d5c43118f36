// UTF-16 <-> UTF-8. Paths refuse malformed input outright, so a path never
// silently names a different file; display texts replace it. Both decode
// by the same strict rules.
#include <string>

#include "core/native_file.h"

namespace {

bool IsHigh(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

void PutUtf8(char32_t c, std::string* out) {
    if (c < 0x80) {
        out->push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (c >> 6)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (c >> 12)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (c >> 18)));
        out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Decodes one sequence at utf8[*i]; false when it is malformed, overlong,
// a surrogate or beyond U+10FFFF.
bool NextCodePoint(const std::string& utf8, size_t* i, char32_t* c) {
    unsigned char lead = static_cast<unsigned char>(utf8[*i]);
    size_t extra;
    char32_t value, minimum;
    if (lead < 0x80) { *c = lead; ++*i; return true; }
    if (lead >= 0xC2 && lead <= 0xDF) { extra = 1; value = lead & 0x1F; minimum = 0x80; }
    else if (lead >= 0xE0 && lead <= 0xEF) { extra = 2; value = lead & 0x0F; minimum = 0x800; }
    else if (lead >= 0xF0 && lead <= 0xF4) { extra = 3; value = lead & 0x07; minimum = 0x10000; }
    else return false;
    if (utf8.size() - *i <= extra) return false;
    for (size_t k = 1; k <= extra; ++k) {
        unsigned char next = static_cast<unsigned char>(utf8[*i + k]);
        if ((next & 0xC0) != 0x80) return false;
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    *c = value;
    *i += extra + 1;
    return true;
}

void PutUtf16(char32_t c, std::u16string* out) {
    if (c >= 0x10000) {
        out->push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
        out->push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
        out->push_back(static_cast<char16_t>(c));
    }
}

// The code point at wide[*i] (a pair counts as one), or U+FFFD for an
// unpaired surrogate with *bad set; `end` is the text's length.
char32_t NextWide(const char16_t* wide, size_t end, size_t* i, bool* bad) {
    char32_t c = wide[*i];
    *bad = false;
    if (IsHigh(c) && *i + 1 < end && IsLow(wide[*i + 1])) {
        c = 0x10000 + ((c - 0xD800) << 10) + (wide[*i + 1] - 0xDC00);
        *i += 2;
        return c;
    }
    ++*i;
    if (IsHigh(c) || IsLow(c)) {
        *bad = true;
        return 0xFFFD;
    }
    return c;
}

size_t WideLength(const char16_t* wide) {
    size_t n = 0;
    while (wide[n] != 0) ++n;
    return n;
}

}  // namespace

std::string WideToUtf8Replacing(const std::u16string& wide) {
    std::string out;
    bool bad = false;
    for (size_t i = 0; i < wide.size();) PutUtf8(NextWide(wide.data(), wide.size(), &i, &bad), &out);
    return out;
}

std::u16string Utf8ToWideReplacing(const std::string& utf8) {
    std::u16string out;
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        if (utf8[i] == 0 || !NextCodePoint(utf8, &i, &c)) {
            c = 0xFFFD;
            ++i;  // one replacement per byte that starts no valid sequence
        }
        PutUtf16(c, &out);
    }
    return out;
}

bool WideToUtf8(const char16_t* wide, std::string* out) {
    if (wide == nullptr || out == nullptr) return false;
    try {
        std::string result;
        const size_t end = WideLength(wide);
        result.reserve(end);  // paths are mostly ASCII: one byte a unit
        bool bad = false;
        for (size_t i = 0; i < end;) {
            const char32_t c = NextWide(wide, end, &i, &bad);
            if (bad) return false;
            PutUtf8(c, &result);
        }
        *out = std::move(result);
        return true;
    } catch (...) {
        return false;
    }
}

bool Utf8ToWide(const std::string& utf8, std::u16string* out) {
    if (out == nullptr) return false;
    try {
        std::u16string result;
        for (size_t i = 0; i < utf8.size();) {
            char32_t c;
            if (utf8[i] == 0 || !NextCodePoint(utf8, &i, &c)) return false;
            PutUtf16(c, &result);
        }
        *out = std::move(result);
        return true;
    } catch (...) {
        return false;
    }
}
