#include "ceos/ceos_calendar.h"

#include <cmath>

namespace ceos {

namespace {

bool Leap(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int32_t DaysInMonth(int64_t year, int64_t month) {
    static const int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && Leap(year) ? 29 : kDays[month - 1];
}

void NextDay(int32_t* year, int32_t* month, int32_t* day) {
    if (++*day <= DaysInMonth(*year, *month)) return;
    *day = 1;
    if (++*month <= 12) return;
    *month = 1;
    ++*year;
}

void PreviousDay(int32_t* year, int32_t* month, int32_t* day) {
    if (--*day >= 1) return;
    if (--*month < 1) {
        *month = 12;
        --*year;
    }
    *day = DaysInMonth(*year, *month);
}

}  // namespace

bool ValidDate(int64_t year, int64_t month, int64_t day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
    return day >= 1 && day <= DaysInMonth(year, month);
}

void AddDays(int32_t* year, int32_t* month, int32_t* day, int64_t days) {
    for (; days > 0; --days) NextDay(year, month, day);
    for (; days < 0; ++days) PreviousDay(year, month, day);
}

bool MakeUtc(int32_t year, int32_t month, int32_t day, double secondsOfDay, UtcDateTime* out) {
    if (!std::isfinite(secondsOfDay) || std::fabs(secondsOfDay) > 366.0 * 86400.0) return false;
    int64_t days = int64_t(std::floor(secondsOfDay / 86400.0));
    double rest = secondsOfDay - double(days) * 86400.0;
    if (rest >= 86400.0) {  // rounding at the very end of a day
        rest = 0.0;
        ++days;
    }
    AddDays(&year, &month, &day, days);
    const int32_t hour = int32_t(rest / 3600.0);
    const double inHour = rest - double(hour) * 3600.0;
    const int32_t minute = int32_t(inHour / 60.0);
    *out = UtcDateTime{};
    out->year = year;
    out->month = month;
    out->day = day;
    out->hour = hour;
    out->minute = minute;
    out->seconds = inHour - double(minute) * 60.0;
    return true;
}

double SecondsOnTimeLine(const UtcDateTime& t) {
    // Days from 1 March of year 0 (civil calendar), so that leap days fall
    // at the end of a year.
    const int64_t y = int64_t(t.year) - (t.month <= 2 ? 1 : 0);
    const int64_t m = t.month;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + t.day - 1;
    const int64_t days = y * 365 + y / 4 - y / 100 + y / 400 + doy;
    return double(days) * 86400.0 + t.hour * 3600.0 + t.minute * 60.0 + t.seconds;
}

}  // namespace ceos
