#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/host_alloc_testing.h"
#include "core/wide_test_util.h"
#include "host/host_core.h"

namespace {

std::u16string Ascii(const char* text) { return std::u16string(text, text + std::strlen(text)); }

TEST(WideFormat, KnownConversions) {
    HostError* e = nullptr;
    EXPECT_EQ(Take(WideFormat(u"%s-%d", &e, u"ab", 42)), u"ab-42");
    EXPECT_EQ(Take(WideFormat(u"%d|%d", &e, INT32_MIN, INT32_MAX)), u"-2147483648|2147483647");
    EXPECT_EQ(Take(WideFormat(u"%lf", &e, 1.5)), u"1.500000");
    EXPECT_EQ(Take(WideFormat(u"%lf", &e, -0.0)), u"-0.000000");
    EXPECT_EQ(Take(WideFormat(u"%.3lf", &e, 3.14159)), u"3.142");
    EXPECT_EQ(Take(WideFormat(u"%.0lf", &e, 2.5)), u"2");
    EXPECT_EQ(Take(WideFormat(u"100%%", &e)), u"100%");
    EXPECT_EQ(Take(WideFormat(u"%s", &e, static_cast<const char16_t*>(nullptr))), u"(null)");
    EXPECT_EQ(Take(WideFormat(u"\u00e9t\u00e9 %s", &e, u"\U0001F600")), u"\u00e9t\u00e9 \U0001F600");
    EXPECT_EQ(e, nullptr);
}

TEST(WideFormat, UnknownConversionsAreLiteralAndTakeNoArgument) {
    HostError* e = nullptr;
    EXPECT_EQ(Take(WideFormat(u"%x %d", &e, 7)), u"%x 7");
    EXPECT_EQ(Take(WideFormat(u"%q%s", &e, u"z")), u"%qz");
    EXPECT_EQ(Take(WideFormat(u"50%", &e)), u"50%");
    EXPECT_EQ(Take(WideFormat(u"%l", &e)), u"%l");
    EXPECT_EQ(Take(WideFormat(u"%.lf%d", &e, 3)), u"%.lf3");
    EXPECT_EQ(Take(WideFormat(u"%.123lf", &e)), u"%.123lf");
    EXPECT_EQ(e, nullptr);
}

TEST(WideFormat, LongOutputsAreWhole) {
    HostError* e = nullptr;
    std::u16string big(100000, u'w');
    std::u16string got = Take(WideFormat(u"[%s][%s]", &e, big.c_str(), big.c_str()));
    EXPECT_EQ(got, u"[" + big + u"][" + big + u"]");

    char expected[400];
    std::snprintf(expected, sizeof expected, "%lf", -1.0e300);
    EXPECT_EQ(Take(WideFormat(u"%lf", &e, -1.0e300)), Ascii(expected));
    EXPECT_EQ(Take(WideFormat(u"%.99lf", &e, 1.0e308)).size(), 309u + 1 + 99);
}

TEST(WideFormat, AllocationFailureLeavesAReport) {
    HostError* e = nullptr;
    HostAllocFailAt(1);
    char16_t* text = WideFormat(u"%d", &e, 5);
    HostAllocFailAt(0);
    EXPECT_EQ(text, nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(std::u16string(e->operation), u"WideFormat");
    EXPECT_EQ(e->severity, 2);
    ErrorDispose(&e);

    HostAllocFailAt(1);
    EXPECT_EQ(WideFormat(u"%d", nullptr, 5), nullptr);  // no holder: no crash
    HostAllocFailAt(0);
}

}  // namespace
