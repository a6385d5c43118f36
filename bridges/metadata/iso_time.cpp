#include "bridges/metadata/iso_time.h"

#include <cmath>
#include <cstdio>

namespace {

bool Leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && Leap(year) ? 29 : kDays[month - 1];
}

// value in exactly width decimal digits, leading zeros kept.
void Digits(char* at, int width, int value) {
    for (int i = width - 1; i >= 0; --i, value /= 10) at[i] = static_cast<char>('0' + value % 10);
}

}  // namespace

std::string IsoUtc(int year, int month, int day, int hour, int minute, double seconds) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return "";
    if (day < 1 || day > DaysInMonth(year, month)) return "";
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return "";
    if (!(seconds >= 0.0 && seconds < 61.0)) return "";
    // Whole microseconds, rounded once, so 45.4999996 does not print as 45.500000
    // in one place and 45.499999 in another.
    long long micro = std::llround(seconds * 1e6);
    const long long whole = micro / 1000000;
    micro %= 1000000;
    // Written digit by digit: the metadata prints one of these for every
    // node's time, and a formatted print costs ten times as much. Every
    // field is in range here, so each has exactly its width.
    char text[] = "YYYY-MM-DDThh:mm:ss.ffffffZ";
    Digits(text, 4, year);
    Digits(text + 5, 2, month);
    Digits(text + 8, 2, day);
    Digits(text + 11, 2, hour);
    Digits(text + 14, 2, minute);
    Digits(text + 17, 2, static_cast<int>(whole));
    Digits(text + 20, 6, static_cast<int>(micro));
    return std::string(text, sizeof text - 1);
}

std::string IsoUtcFromDayText(const std::string& dayText, double secondsOfDay) {
    int year = 0, month = 0, day = 0;
    char tail = 0;
    if (std::sscanf(dayText.c_str(), "%d:%d:%d%c", &year, &month, &day, &tail) != 3) return "";
    if (!(secondsOfDay >= 0.0 && secondsOfDay <= 86400.0)) return "";
    const int hour = static_cast<int>(secondsOfDay / 3600.0);
    const double rest = secondsOfDay - hour * 3600.0;
    const int minute = static_cast<int>(rest / 60.0);
    if (hour > 23) return IsoUtc(year, month, day, 23, 59, 60.0);  // the leap second's end
    return IsoUtc(year, month, day, hour, minute, rest - minute * 60.0);
}
