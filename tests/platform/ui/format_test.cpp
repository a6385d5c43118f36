#include "ui/ui_format.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct CellCase {
    double value;
    const char16_t* format;
    const char* shown;
};

TEST(UiFormat, CellFormatsGroupThousandsAndFixDecimals) {
    const CellCase cases[] = {
        {1234567.5, u"#,##0.0000", "1,234,567.5000"},
        {-7012345.123456789, u"#,##0.000000000000", "-7,012,345.123456789181"},
        {-1234.56789, u"#,##0.00", "-1,234.57"},
        {999.99996, u"#,##0.0000", "1,000.0000"},
        {123.0, u"#,##0.0000", "123.0000"},
        {0.25, u"0", "0"},
        {12345.0, u"0.0", "12345.0"},
        {-0.0, u"#,##0.0", "-0.0"},
        {0.12345, u"#,##0.00000", "0.12345"},
        {NAN, u"#,##0.0000", "nan"},
        {-INFINITY, u"#,##0.0000", "-inf"},
    };
    for (const CellCase& c : cases) {
        UiCellFormat format;
        ASSERT_TRUE(UiParseCellFormat(c.format, &format));
        EXPECT_EQ(UiFormatCell(c.value, format), c.shown);
    }
}

TEST(UiFormat, RefusesFormatsOutsideTheFamily) {
    const char16_t* bad[] = {u"", u"#,##", u"0.0#", u"%f", u"x0.00", u"0.000000000000000000000"};
    UiCellFormat format;
    for (const char16_t* f : bad) EXPECT_FALSE(UiParseCellFormat(f, &format));
    EXPECT_TRUE(UiParseCellFormat(u"0.00000000000000000000", &format));
    EXPECT_EQ(format.decimals, 20);
}

TEST(UiFormat, NumbersReadBackToTheSameBits) {
    EXPECT_EQ(UiFormatNumber(static_cast<double>(0.1f)), "0.10000000149011612");
    EXPECT_EQ(UiFormatNumber(60.0), "60");
    EXPECT_EQ(UiFormatNumber(0.1), "0.1");
    EXPECT_EQ(UiFormatNumber(-139.8125), "-139.8125");
    EXPECT_EQ(UiFormatNumber(1e300), "1e+300");
    EXPECT_EQ(UiFormatNumber(6e-5), "0.00006");
    EXPECT_EQ(UiFormatNumber(7000000.0), "7000000");
    for (double v : {0.1 + 0.2, 1.0 / 3.0, 6378137.123456789, 5e-324, 1234567890123456.0, 2e-5}) {
        EXPECT_EQ(std::strtod(UiFormatNumber(v).c_str(), nullptr), v);
    }
}

}  // namespace

#include "ui/ui_registry.h"

namespace {

// Script and display texts go through the platform's one codec: an
// overlong NUL (C0 80) must not decode to U+0000 and cut the text short.
TEST(UiText, OverlongFormsShowAsReplacementsNotAsTheirValue) {
    EXPECT_EQ(UiWideFromUtf8("a\xc0\x80" "b"), u"a\uFFFD\uFFFDb");
    EXPECT_EQ(UiWideFromUtf8("\xe0\x80\xaf"), u"\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(UiWideFromUtf8("\xed\xa0\x80"), u"\uFFFD\uFFFD\uFFFD");
    const char16_t lone[] = {u'x', 0xDC00, 0};
    EXPECT_EQ(UiUtf8FromWide(lone), "x\xef\xbf\xbd");
}

}  // namespace
