#include <gtest/gtest.h>

#include <string>

#include "core/wide_test_util.h"
#include "host/host_core.h"

namespace {

TEST(WideText, LengthAndDup) {
    EXPECT_EQ(WideLength(u"ALOS PRISM"), 10);
    EXPECT_EQ(WideLength(u""), 0);
    EXPECT_EQ(WideLength(nullptr), 0);
    char16_t source[] = u"abc";
    char16_t* copy = WideDup(source);
    source[0] = u'x';
    EXPECT_EQ(Take(copy), u"abc");
    EXPECT_EQ(WideDup(nullptr), nullptr);
}

struct CompareCase {
    const char16_t* a;
    const char16_t* b;
    int32_t n;
    int32_t equal;
    int32_t prefix;
    int32_t contains;  // b in a
};

TEST(WideText, CaseInsensitiveComparisons) {
    const CompareCase cases[] = {
        {u"ALPSM", u"alpsm", 5, 1, 1, 1},
        {u"VOL-ALPSM01", u"alpsm", 5, 0, 0, 1},
        {u"ALAV2A", u"alav", 4, 0, 1, 1},
        {u"AL", u"ALAV", 4, 0, 0, 0},
        {u"AL", u"al", 4, 1, 1, 1},            // both end at the same place
        {u"abc", u"abd", 2, 0, 1, 0},
        {u"abc", u"abc", 0, 1, 1, 1},
        {u"\u00c9T\u00c9", u"\u00e9t\u00e9", 3, 1, 1, 1},
        {u"a[b", u"A{B", 3, 0, 0, 0},          // '[' and '{' are not letters
        {u"", u"", 1, 1, 1, 1},
        {u"abc", u"", 1, 0, 0, 1},
        {u"", u"a", 1, 0, 0, 0},
        {nullptr, u"a", 1, 0, 0, 0},
        {u"a", nullptr, 1, 0, 0, 0},
    };
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(WideEqualNoCase(c.a, c.b) != 0, c.equal != 0);
        EXPECT_EQ(WidePrefixEqualNoCase(c.a, c.b, c.n) != 0, c.prefix != 0);
        EXPECT_EQ(WideContainsNoCase(c.a, c.b) != 0, c.contains != 0);
    }
}

}  // namespace
