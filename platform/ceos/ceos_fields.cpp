#include "ceos/ceos_fields.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace ceos {

namespace {

bool IsBlank(uint8_t c) { return c == ' ' || c == 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The field without surrounding blanks; false when all blank.
bool Core(const uint8_t* p, size_t width, size_t* begin, size_t* end) {
    size_t b = 0, e = width;
    while (b < e && IsBlank(p[b])) ++b;
    while (e > b && IsBlank(p[e - 1])) --e;
    *begin = b;
    *end = e;
    return b < e;
}

size_t SkipDigits(const char* s, size_t n, size_t i) {
    while (i < n && IsDigit(s[i])) ++i;
    return i;
}

// Checks the real number grammar; D exponents become E.
bool WellFormedReal(char* s, size_t n) {
    size_t i = 0;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    const size_t intStart = i;
    i = SkipDigits(s, n, i);
    size_t digits = i - intStart;
    if (i < n && s[i] == '.') {
        const size_t fracStart = ++i;
        i = SkipDigits(s, n, i);
        digits += i - fracStart;
    }
    if (digits == 0) return false;
    if (i < n && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        s[i] = 'E';
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        const size_t expStart = i;
        i = SkipDigits(s, n, i);
        if (i == expStart) return false;
    }
    return i == n;
}

}  // namespace

Ascii ParseAsciiInt(const uint8_t* p, size_t width, int64_t* out) {
    size_t b, e;
    if (!Core(p, width, &b, &e)) return Ascii::Blank;
    bool negative = false;
    if (p[b] == '+' || p[b] == '-') {
        negative = p[b] == '-';
        ++b;
    }
    if (b == e || e - b > 18) return Ascii::Bad;
    int64_t value = 0;
    for (size_t i = b; i < e; ++i) {
        if (!IsDigit(char(p[i]))) return Ascii::Bad;
        value = value * 10 + (p[i] - '0');
    }
    *out = negative ? -value : value;
    return Ascii::Ok;
}

Ascii ParseAsciiReal(const uint8_t* p, size_t width, double* out) {
    size_t b, e;
    if (!Core(p, width, &b, &e)) return Ascii::Blank;
    // The text is mended (D exponents) in a copy. A record holds a few
    // hundred real fields; the copy of any of them fits on the stack.
    const size_t n = e - b;
    char small[64];
    std::string large;
    char* s = small;
    if (n > sizeof small) {
        large.assign(reinterpret_cast<const char*>(p + b), n);
        s = &large[0];
    } else {
        std::memcpy(small, p + b, n);
    }
    if (!WellFormedReal(s, n)) return Ascii::Bad;
    const char* first = s;
    if (*first == '+') ++first;  // from_chars takes no plus sign
    double value = 0.0;
    const auto result = std::from_chars(first, s + n, value);
    if (result.ec != std::errc() || result.ptr != s + n) return Ascii::Bad;
    if (!std::isfinite(value)) return Ascii::Bad;
    *out = value;
    return Ascii::Ok;
}

std::string TrimmedText(const uint8_t* p, size_t width) {
    size_t b, e;
    if (!Core(p, width, &b, &e)) return std::string();
    return std::string(reinterpret_cast<const char*>(p + b), e - b);
}

}  // namespace ceos
