// Seconds of the day, day of the year and days since J2000.0, step by step.
#include <cmath>

#include "model/time_scales.h"

namespace {

const uint8_t kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool IsLeapYear(uint16_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

}  // namespace

double SecondsOfDay(const UtcDateTime& time) {
    const double minute = static_cast<double>(time.minute);
    const double hour = static_cast<double>(time.hour);
    return (minute * 60.0 + hour * 3600.0) + time.seconds;
}

uint16_t DayOfYear(uint16_t year, uint16_t month, uint16_t day) {
    uint16_t sum = 0;
    const uint16_t before = month > 12 ? 12 : (month == 0 ? 0 : month - 1);
    for (uint16_t k = 0; k < before; ++k) sum = static_cast<uint16_t>(sum + kMonthLengths[k]);
    sum = static_cast<uint16_t>(sum + day);
    if (IsLeapYear(year) && month > 2) sum = static_cast<uint16_t>(sum + 1);
    return sum;
}

double JanuaryZeroDaysJ2000(double year) {
    const double y = year + (-1.0);
    const int32_t a = static_cast<int32_t>(std::floor(y / 100.0));
    const double b = std::floor(static_cast<double>(a) * 0.25);
    const double c0 = b + static_cast<double>(2 - a);
    const double c = static_cast<double>(static_cast<int32_t>(c0));
    const double e = std::floor(y * 365.25);
    return (c + ((e + 428.0) + 1720994.5)) - 2451545.0;
}

double DaysSinceJ2000(const UtcDateTime& time) {
    const double n = static_cast<double>(DayOfYear(static_cast<uint16_t>(time.year),
                                                   static_cast<uint16_t>(time.month),
                                                   static_cast<uint16_t>(time.day)));
    const double minute = static_cast<double>(time.minute);
    const double hour = static_cast<double>(time.hour);
    const double f = ((time.seconds / 60.0 + minute) / 60.0 + hour) / 24.0;
    return (n + f) + JanuaryZeroDaysJ2000(static_cast<double>(time.year));
}

int64_t CivilDayNumber(int32_t year, int32_t month, int32_t day) {
    // Days from civil: March-based years so the leap day ends a year.
    const int64_t m = month;
    const int64_t y = static_cast<int64_t>(year) - (m <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t mp = (m + 9) % 12;
    const int64_t doy = (153 * (mp < 0 ? mp + 12 : mp) + 2) / 5 + static_cast<int64_t>(day) - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}
