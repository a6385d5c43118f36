// Wide-text helpers: length, duplication and case-insensitive comparison.
// Case folding covers ASCII and Latin-1 letters, which is all the module's
// dataset names and titles ever contain.
#include <cstring>

#include "host/host_core.h"

namespace {

char16_t FoldCase(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    // Latin-1 capitals, except the multiplication sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
    return c;
}

bool StartsWithNoCase(const char16_t* text, const char16_t* part) {
    for (; *part != 0; ++text, ++part) {
        if (*text == 0 || FoldCase(*text) != FoldCase(*part)) return false;
    }
    return true;
}

}  // namespace

extern "C" int32_t WideLength(const char16_t* text) {
    if (text == nullptr) return 0;
    int32_t n = 0;
    while (text[n] != 0 && n < INT32_MAX) ++n;
    return n;
}

extern "C" char16_t* WideDup(const char16_t* text) {
    if (text == nullptr) return nullptr;
    size_t n = static_cast<size_t>(WideLength(text));
    auto* copy = static_cast<char16_t*>(HostAlloc(n + 1, sizeof(char16_t)));
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, text, n * sizeof(char16_t));
    return copy;
}

extern "C" int32_t WideEqualNoCase(const char16_t* a, const char16_t* b) {
    if (a == nullptr || b == nullptr) return 0;
    for (; *a != 0 || *b != 0; ++a, ++b) {
        if (FoldCase(*a) != FoldCase(*b)) return 0;
    }
    return 1;
}

// Both texts take part in every one of the n positions: a text that ends
// early matches only when the other ends at the same place.
extern "C" int32_t WidePrefixEqualNoCase(const char16_t* a, const char16_t* b, int32_t n) {
    if (a == nullptr || b == nullptr) return 0;
    for (int32_t i = 0; i < n; ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) return 0;
        if (a[i] == 0) return 1;
    }
    return 1;
}

extern "C" int32_t WideContainsNoCase(const char16_t* text, const char16_t* part) {
    if (text == nullptr || part == nullptr) return 0;
    for (; ; ++text) {
        if (StartsWithNoCase(text, part)) return 1;
        if (*text == 0) return 0;
    }
}
