// Strict parsing of the ASCII fields and the calendar arithmetic.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ceos/ceos_calendar.h"
#include "ceos/ceos_fields.h"
#include "ceos/ceos_parsers.h"
#include "ceos/reader_run.h"

namespace {

using ceos::Ascii;
using ceostest::Bits;

const uint8_t* U(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

TEST(CeosFields, RealsParseStrictly) {
    struct Case { std::string text; Ascii result; double value; };
    const Case cases[] = {
        {"  1.5   ", Ascii::Ok, 1.5},
        {"6.000000000000000D+01", Ascii::Ok, 60.0},
        {"-2.5E-3", Ascii::Ok, -2.5e-3},
        {"+3", Ascii::Ok, 3.0},
        {".5", Ascii::Ok, 0.5},
        {"5.", Ascii::Ok, 5.0},
        {"        ", Ascii::Blank, 0.0},
        {"1.5x", Ascii::Bad, 0.0},
        {"1 5", Ascii::Bad, 0.0},
        {"E5", Ascii::Bad, 0.0},
        {"1E", Ascii::Bad, 0.0},
        {"NaN", Ascii::Bad, 0.0},
        {"inf", Ascii::Bad, 0.0},
        {"1E999", Ascii::Bad, 0.0},
        {"--1", Ascii::Bad, 0.0},
        // Around the length where the mended copy leaves the stack.
        {"1." + std::string(62, '0'), Ascii::Ok, 1.0},
        {"2.5" + std::string(62, '0') + "D+1", Ascii::Ok, 25.0},
        {"2.5" + std::string(62, '0') + "D+", Ascii::Bad, 0.0},
    };
    for (const Case& c : cases) {
        double v = 0.0;
        EXPECT_EQ(ceos::ParseAsciiReal(U(c.text), c.text.size(), &v), c.result) << c.text;
        if (c.result == Ascii::Ok) {
            EXPECT_EQ(Bits(v), Bits(c.value)) << c.text;
        }
    }
}

TEST(CeosFields, IntegersParseStrictly) {
    struct Case { std::string text; Ascii result; int64_t value; };
    const Case cases[] = {
        {"  28", Ascii::Ok, 28}, {"-1  ", Ascii::Ok, -1}, {"    ", Ascii::Blank, 0},
        {"2 8", Ascii::Bad, 0},  {"1.0", Ascii::Bad, 0},  {"-", Ascii::Bad, 0},
        {"1234567890123456789", Ascii::Bad, 0},
    };
    for (const Case& c : cases) {
        int64_t v = 0;
        EXPECT_EQ(ceos::ParseAsciiInt(U(c.text), c.text.size(), &v), c.result) << c.text;
        if (c.result == Ascii::Ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(CeosFields, BigEndianBinary) {
    const uint8_t b[8] = {0x3F, 0xF8, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bits(ceos::BigF64(b)), Bits(1.5));
    const uint8_t n[4] = {0xFF, 0xFF, 0xFF, 0xFE};
    EXPECT_EQ(ceos::BigI32(n), -2);
    EXPECT_EQ(ceos::BigU16(b), 0x3FF8);
}

TEST(CeosCalendar, CarriesAcrossDayMonthAndYearEnds) {
    struct Case { int32_t y, m, d; double s; int32_t ey, em, ed, eh, emi; double es; };
    const Case cases[] = {
        {2008, 2, 28, 86400.0 + 61.5, 2008, 2, 29, 0, 1, 1.5},
        {2007, 2, 28, 86400.0, 2007, 3, 1, 0, 0, 0.0},
        {2007, 12, 31, 86430.25, 2008, 1, 1, 0, 0, 30.25},
        {2008, 3, 1, -5.0, 2008, 2, 29, 23, 59, 55.0},
        {2008, 1, 1, -0.5, 2007, 12, 31, 23, 59, 59.5},
        {2008, 4, 30, 45296.75, 2008, 4, 30, 12, 34, 56.75},
    };
    for (const Case& c : cases) {
        UtcDateTime t;
        ASSERT_TRUE(ceos::MakeUtc(c.y, c.m, c.d, c.s, &t));
        EXPECT_EQ(t.year, c.ey);
        EXPECT_EQ(t.month, c.em);
        EXPECT_EQ(t.day, c.ed);
        EXPECT_EQ(t.hour, c.eh);
        EXPECT_EQ(t.minute, c.emi);
        EXPECT_EQ(Bits(t.seconds), Bits(c.es)) << c.s;
        EXPECT_EQ(t.padding, 0);
    }
    UtcDateTime t;
    EXPECT_FALSE(ceos::MakeUtc(2008, 1, 1, 1e300, &t));
}

TEST(CeosCalendar, ValidDates) {
    EXPECT_TRUE(ceos::ValidDate(2008, 2, 29));
    EXPECT_FALSE(ceos::ValidDate(2007, 2, 29));
    EXPECT_FALSE(ceos::ValidDate(1900, 2, 29));
    EXPECT_TRUE(ceos::ValidDate(2000, 2, 29));
    EXPECT_FALSE(ceos::ValidDate(2008, 13, 1));
    EXPECT_FALSE(ceos::ValidDate(2008, 4, 31));
    EXPECT_FALSE(ceos::ValidDate(2008, 0, 1));
}

TEST(CeosCenterTime, BothFormsAndTheirLimits) {
    struct Case { std::string text; bool ok; int32_t h, mi; double s, sod; };
    const Case cases[] = {
        {"20080301 00:00:05.250000", true, 0, 0, 5.25, 5.25},
        {"20080301235958123456", true, 23, 59, 58.123456, 86398.123456},
        {"20080301 12:30:60", true, 12, 30, 60.0, 45060.0},
        {"20081301 00:00:05.25", false, 0, 0, 0, 0},
        {"20080230 00:00:05.25", false, 0, 0, 0, 0},
        {"20080301 24:00:00.0", false, 0, 0, 0, 0},
        {"20080301 23:60:00.0", false, 0, 0, 0, 0},
        {"20080301 23:59:61.0", false, 0, 0, 0, 0},
        {"20080301 23:59:5x", false, 0, 0, 0, 0},
        {"2008030", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        UtcDateTime t{};
        double sod = 0.0;
        EXPECT_EQ(ceos::ParseCenterTime(c.text, &t, &sod), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(t.hour, c.h);
        EXPECT_EQ(t.minute, c.mi);
        EXPECT_EQ(Bits(t.seconds), Bits(c.s)) << c.text;
        EXPECT_EQ(Bits(sod), Bits(double(c.h) * 3600.0 + double(c.mi) * 60.0 + c.s)) << c.text;
    }
}

}  // namespace
