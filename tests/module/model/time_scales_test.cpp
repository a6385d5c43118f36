// Calendar, day counts and sidereal angle, asserted bit for bit.
#include <gtest/gtest.h>

#include <cmath>

#include "support/bits.h"
#include "model/time_scales.h"

namespace {

UtcDateTime Time(int32_t y, int32_t mo, int32_t d, int32_t h, int32_t mi, double s) {
    UtcDateTime t = {};
    t.year = y;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.minute = mi;
    t.seconds = s;
    return t;
}

TEST(DayOfYear, Table) {
    struct Case { uint16_t y, m, d, expected; };
    const Case cases[] = {
        {2000, 2, 28, 59}, {2000, 2, 29, 60}, {2000, 3, 1, 61}, {1900, 3, 1, 60},
        {2100, 3, 1, 60},  {2001, 3, 1, 60},  {2004, 12, 31, 366}, {2006, 12, 31, 365},
        {2006, 1, 17, 17}, {2006, 3, 0, 59},  {2000, 3, 0, 60},  {2006, 7, 15, 196},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DayOfYear(c.y, c.m, c.d), c.expected) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST(DayOfYear, MonthsOutsideTheCalendarStayInsideTheTable) {
    EXPECT_EQ(DayOfYear(2006, 0, 5), 5);
    EXPECT_EQ(DayOfYear(2006, 13, 1), 366);
    EXPECT_EQ(DayOfYear(2006, 65535, 1), 366);
}

TEST(JanuaryZeroDaysJ2000, Table) {
    struct Case { double year, expected; };
    const Case cases[] = {{2000, -1.5}, {1999, -366.5}, {2001, 364.5},
                          {2006, 2190.5}, {1900, -36525.5}, {2100, 36523.5}};
    for (const Case& c : cases) {
        EXPECT_EQ(Bits(JanuaryZeroDaysJ2000(c.year)), Bits(c.expected)) << c.year;
    }
}

TEST(SecondsOfDay, AddsTheSecondsLast) {
    EXPECT_EQ(Bits(SecondsOfDay(Time(2006, 7, 15, 10, 20, 30.0))), Bits(37230.0));
    EXPECT_EQ(Bits(SecondsOfDay(Time(2006, 7, 15, 10, 20, 30.75))), Bits(37230.75));
    const double s = 0.1 + 0.2;
    EXPECT_EQ(Bits(SecondsOfDay(Time(1, 1, 1, 23, 59, s))), Bits(86340.0 + s));
}

TEST(DaysSinceJ2000, Table) {
    struct Case { UtcDateTime t; double expected; };
    const Case cases[] = {
        {Time(2000, 1, 1, 12, 0, 0.0), 0.0},
        {Time(2000, 1, 1, 0, 0, 0.0), -0.5},
        {Time(1999, 12, 31, 0, 0, 0.0), -1.5},
        {Time(2006, 7, 15, 1, 23, 45.5), 2386.558165509259},
        {Time(2000, 3, 1, 6, 30, 15.25), 59.771009837962964},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Bits(DaysSinceJ2000(c.t)), Bits(c.expected)) << c.expected;
    }
}

TEST(GreenwichSiderealAngle, Table) {
    struct Case { double d, expected; };
    const Case cases[] = {{0.0, 4.894961212789146},
                          {-0.5, 1.744767163330613},
                          {2386.558165509259, 5.475184670730326}};
    for (const Case& c : cases) {
        EXPECT_EQ(Bits(GreenwichSiderealAngle(c.d)), Bits(c.expected)) << c.d;
    }
}

TEST(GreenwichSiderealAngle, DayBoundaries) {
    // At 0h the fraction is zero and T is that day's; one second before
    // midnight still uses the preceding 0h, so the angle keeps growing.
    const double midnight = DaysSinceJ2000(Time(2006, 7, 16, 0, 0, 0.0));
    const double before = DaysSinceJ2000(Time(2006, 7, 15, 23, 59, 59.0));
    const double u = midnight + 0.5;
    EXPECT_EQ(Bits(u - std::floor(u)), Bits(0.0));
    const double gMidnight = GreenwichSiderealAngle(midnight);
    const double gBefore = GreenwichSiderealAngle(before);
    const double step = gMidnight - gBefore;  // one sidereal second, modulo 2 pi
    const double wrapped = step < 0.0 ? step + 6.283185307179586 : step;
    EXPECT_NEAR(wrapped, 1.00273790934 * 6.283185307179586 / 86400.0, 1e-9);
}

TEST(GreenwichSiderealAngle, FarBeforeJ2000StaysInRange) {
    for (double d : {-200000.0, -73048.25, -36525.5, -1.0e6}) {
        const double g = GreenwichSiderealAngle(d);
        EXPECT_GE(g, 0.0) << d;
        EXPECT_LT(g, 6.283185307179586) << d;
    }
}

// One cache carried through a run of times, as an assembly carries it:
// dates change (midnight, a leap day, a year's end, back again) and the
// same date comes with many times of day; every angle must have the bits of
// the step-by-step form.
TEST(SiderealAngleOfTime, SharedDateWorkKeepsTheBits) {
    const UtcDateTime times[] = {
        Time(2006, 7, 15, 23, 59, 59.9), Time(2006, 7, 15, 23, 59, 59.999999),
        Time(2006, 7, 16, 0, 0, 0.0),    Time(2006, 7, 16, 0, 0, 0.1),
        Time(2006, 7, 16, 12, 0, 0.0),   Time(2006, 7, 15, 1, 23, 45.5),
        Time(2008, 2, 29, 23, 59, 59.5), Time(2008, 3, 1, 0, 0, 0.5),
        Time(2006, 12, 31, 23, 59, 59.9), Time(2007, 1, 1, 0, 0, 0.0),
        Time(2000, 1, 1, 12, 0, 0.0),    Time(1900, 3, 1, 6, 30, 15.25),
        Time(2006, 7, 16, 0, 0, 0.0)};
    SiderealDateCache cache;
    for (const UtcDateTime& t : times) {
        SCOPED_TRACE(::testing::Message() << t.year << "-" << t.month << "-" << t.day << " "
                                          << t.hour << ":" << t.minute << ":" << t.seconds);
        EXPECT_EQ(Bits(SiderealAngleOfTime(t, cache)),
                  Bits(GreenwichSiderealAngle(DaysSinceJ2000(t))));
    }
}

TEST(PositiveModulo, Table) {
    struct Case { double a, b, expected; };
    const Case cases[] = {{-10.0, 86400.0, 86390.0}, {259205.0, 86400.0, 5.0},
                          {-86400.0, 86400.0, 0.0},  {86399.5, 86400.0, 86399.5},
                          {7.5, 2.0, 1.5}};
    for (const Case& c : cases) {
        EXPECT_EQ(Bits(PositiveModulo(c.a, c.b)), Bits(c.expected)) << c.a;
    }
}

TEST(PositiveModulo, QuotientsBeyondInt32AreNotUndefined) {
    const double r = PositiveModulo(-1.0e300, 86400.0);
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 86400.0);
    EXPECT_TRUE(std::isnan(PositiveModulo(std::nan(""), 86400.0)));
}

TEST(CivilDayNumber, CountsWholeDays) {
    EXPECT_EQ(CivilDayNumber(1970, 1, 1), 0);
    EXPECT_EQ(CivilDayNumber(2000, 3, 1) - CivilDayNumber(2000, 2, 28), 2);
    EXPECT_EQ(CivilDayNumber(2001, 3, 1) - CivilDayNumber(2001, 2, 28), 1);
    EXPECT_EQ(CivilDayNumber(2007, 1, 1) - CivilDayNumber(2006, 12, 31), 1);
    EXPECT_EQ(CivilDayNumber(2000, 1, 1), 10957);
}

}  // namespace
