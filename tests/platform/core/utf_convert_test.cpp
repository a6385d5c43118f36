#include <gtest/gtest.h>

#include <string>

#include "core/native_file.h"

namespace {

TEST(Utf, RoundTripsIncludingSurrogatePairs) {
    const std::u16string wide = u"a\u00e9\u20ac\U0001F600\U0010FFFFz";
    const std::string utf8 = "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xf4\x8f\xbf\xbfz";
    std::string narrow;
    ASSERT_TRUE(WideToUtf8(wide.c_str(), &narrow));
    EXPECT_EQ(narrow, utf8);
    std::u16string back;
    ASSERT_TRUE(Utf8ToWide(utf8, &back));
    EXPECT_EQ(back, wide);
}

TEST(Utf, RejectsUnpairedSurrogates) {
    const char16_t loneHigh[] = {u'a', 0xD83D, 0};
    const char16_t highThenLetter[] = {0xD83D, u'b', 0};
    const char16_t loneLow[] = {0xDE00, u'c', 0};
    const char16_t* cases[] = {loneHigh, highThenLetter, loneLow};
    for (const char16_t* wide : cases) {
        std::string out = "kept";
        EXPECT_FALSE(WideToUtf8(wide, &out));
        EXPECT_EQ(out, "kept");
    }
    std::string out;
    EXPECT_FALSE(WideToUtf8(nullptr, &out));
}

TEST(Utf, RejectsInvalidUtf8) {
    const std::string cases[] = {
        "\xc0\xaf",          // overlong
        "\xe0\x80\xaf",      // overlong
        "\xed\xa0\x80",      // encoded surrogate
        "\xe2\x82",          // cut short
        "\xf4\x90\x80\x80",  // above U+10FFFF
        "\xf5\x80\x80\x80",
        "\x80",              // stray continuation
        "a\xc3(",            // bad continuation
        std::string("a\0b", 3),
    };
    for (const std::string& utf8 : cases) {
        std::u16string out;
        EXPECT_FALSE(Utf8ToWide(utf8, &out)) << testing::PrintToString(utf8);
    }
}

// Display texts: every sequence the strict decoder refuses becomes U+FFFD,
// one per byte that starts none, and nothing is decoded from it.
TEST(Utf, DisplayTextsReplaceWhatPathsRefuse) {
    const struct {
        std::string utf8;
        std::u16string wide;
    } cases[] = {
        {"a\xc0\x80" "b", u"a\uFFFD\uFFFDb"},               // overlong NUL, not a cut text
        {"\xe0\x80\xaf", u"\uFFFD\uFFFD\uFFFD"},          // overlong '/'
        {"\xf0\x80\x80\xaf", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},          // encoded surrogate
        {"\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xe2\x82", u"\uFFFD\uFFFD"},                      // cut short
        {std::string("a\0b", 3), u"a\uFFFDb"},
        {"\xc3\xa9\xf0\x9f\x98\x80", u"\u00e9\U0001F600"},  // valid text passes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToWideReplacing(c.utf8), c.wide) << testing::PrintToString(c.utf8);
        std::u16string strict = u"kept";
        if (c.wide.find(u'\uFFFD') != std::u16string::npos) {
            EXPECT_FALSE(Utf8ToWide(c.utf8, &strict));
            EXPECT_EQ(strict, u"kept");
        }
    }
    const char16_t loneHigh[] = {u'a', 0xD83D, u'b', 0};
    const char16_t loneLow[] = {0xDE00, 0};
    const char16_t pair[] = {0xD83D, 0xDE00, 0};
    EXPECT_EQ(WideToUtf8Replacing(loneHigh), "a\xef\xbf\xbd" "b");
    EXPECT_EQ(WideToUtf8Replacing(loneLow), "\xef\xbf\xbd");
    EXPECT_EQ(WideToUtf8Replacing(pair), "\xf0\x9f\x98\x80");
}

}  // namespace
