// Calendar arithmetic and Greenwich mean sidereal time. Pure functions: no
// state, no I/O, no error reports. Every floating-point step happens in a
// fixed order, each rounded on its own, so results agree bit for bit across
// builds (the code is compiled with -ffp-contract=off).
//
// Identities these functions guarantee, bit for bit:
//   SecondsOfDay(h:m:s)           == (m * 60.0 + h * 3600.0) + s
//   DaysSinceJ2000(2000-01-01 12:00:00) == 0.0 exactly
//   DaysSinceJ2000(2000-01-01 00:00:00) == -0.5 exactly
//   JanuaryZeroDaysJ2000(2000.0)  == -1.5, (2006.0) == 2190.5
//   GreenwichSiderealAngle(0.0)   == 4.894961212789146
//   PositiveModulo(a, b) lies in [0, b) for finite a and b > 0 whenever
//     a / b fits a signed 32-bit integer.
// UTC is taken as universal time: no leap seconds, no UT1 or TT correction.
#ifndef ORVU_MODEL_TIME_SCALES_H
#define ORVU_MODEL_TIME_SCALES_H

#include <cstdint>

#include "orvu/records.h"

// Seconds since 0h of the time's own day; year, month and day do not enter.
double SecondsOfDay(const UtcDateTime& time);

// Day of the year, 1 January is 1. Arithmetic is modulo 2^16. Months outside
// 1..12 are no calendar dates; to keep the table read in bounds, month 0
// counts no month lengths and months above 12 count all twelve.
uint16_t DayOfYear(uint16_t year, uint16_t month, uint16_t day);

// Julian day of 0 January, 0h, of the year, minus 2451545.0.
double JanuaryZeroDaysJ2000(double year);

// Days from J2000.0 (2000-01-01 12:00:00) to the instant.
double DaysSinceJ2000(const UtcDateTime& time);

// Greenwich mean sidereal time of the instant, in radians, from 0 up to 2 pi.
double GreenwichSiderealAngle(double daysSinceJ2000);

// The sidereal angle of a node's time with the work that depends on the
// date alone (day of year, 0 January, the polynomial at 0h) done once for
// every sample of that date; bit for bit
// GreenwichSiderealAngle(DaysSinceJ2000(time)). Start each assembly with a
// value-initialised cache.
struct SiderealDateCache {
    bool dateSet = false;
    int32_t year = 0, month = 0, day = 0;
    double dayNumber = 0.0, januaryZero = 0.0;
    bool polynomialSet = false;
    uint64_t d0Bits = 0;
    double atZeroHours = 0.0;
};
double SiderealAngleOfTime(const UtcDateTime& time, SiderealDateCache& cache);

// a - trunc(a / b) * b, moved into [0, b) when negative.
double PositiveModulo(double a, double b);

// Days from 1970-01-01 to the proleptic Gregorian date (negative before it).
// Used only to count whole days between two records; any int32 input works.
int64_t CivilDayNumber(int32_t year, int32_t month, int32_t day);

#endif
