#include "synth_time.h"

#include <cmath>
#include <cstdio>

#include "synth_math.h"

namespace synth {
namespace {

int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int MonthLength(int year, int month) {
    static const int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return kLengths[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0);
}

}  // namespace

// Days from 1970-01-01 in the proleptic Gregorian calendar (era arithmetic).
int64_t DaysFromCivil(const CivilDate& date) {
    const int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t mp = (date.month + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDate CivilFromDays(int64_t days) {
    const int64_t z = days + 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

int DayOfYear(const CivilDate& date) {
    return static_cast<int>(DaysFromCivil(date) - DaysFromCivil({date.year, 1, 1})) + 1;
}

bool IsValidDate(const CivilDate& date) {
    return date.year >= 1900 && date.year <= 2199 && date.month >= 1 && date.month <= 12 &&
           date.day >= 1 && date.day <= MonthLength(date.year, date.month);
}

int64_t DayOf(Instant t) { return FloorDiv(t, kMicrosPerDay); }
int64_t MicrosOfDay(Instant t) { return t - DayOf(t) * kMicrosPerDay; }
double SecondsOfDay(Instant t) { return static_cast<double>(MicrosOfDay(t)) / 1e6; }

CivilTime ToCivil(Instant t) {
    const int64_t micros = MicrosOfDay(t);
    const int64_t minuteMicros = 60 * kMicrosPerSecond;
    CivilTime c{};
    c.date = CivilFromDays(DayOf(t));
    c.hour = static_cast<int>(micros / (60 * minuteMicros));
    c.minute = static_cast<int>((micros / minuteMicros) % 60);
    c.microsOfMinute = micros % minuteMicros;
    return c;
}

Instant FromCivil(const CivilDate& date, int64_t microsOfDay) {
    return DaysFromCivil(date) * kMicrosPerDay + microsOfDay;
}

std::optional<Instant> ParseInstant(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
    if (text.size() > 26) return std::nullopt;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6 ||
        used != 19)
        return std::nullopt;
    int64_t fraction = 0;
    size_t pos = 19;
    if (pos < text.size()) {
        if (text[pos] != '.' || text.size() == pos + 1) return std::nullopt;
        int64_t scale = 100000;
        for (++pos; pos < text.size(); ++pos, scale /= 10) {
            if (text[pos] < '0' || text[pos] > '9' || scale == 0) return std::nullopt;
            fraction += (text[pos] - '0') * scale;
        }
    }
    const CivilDate date{y, mo, d};
    if (!IsValidDate(date) || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0) return std::nullopt;
    return FromCivil(date, ((h * 60 + mi) * 60 + s) * kMicrosPerSecond + fraction);
}

std::string FormatIso(Instant t) {
    const CivilTime c = ToCivil(t);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%06d", c.date.year, c.date.month,
                  c.date.day, c.hour, c.minute, static_cast<int>(c.microsOfMinute / kMicrosPerSecond),
                  static_cast<int>(c.microsOfMinute % kMicrosPerSecond));
    return text;
}

std::string FormatCompact(Instant t) {
    const CivilTime c = ToCivil(t);
    char text[40];
    std::snprintf(text, sizeof text, "%04d%02d%02d %02d:%02d:%02d.%06d", c.date.year, c.date.month,
                  c.date.day, c.hour, c.minute, static_cast<int>(c.microsOfMinute / kMicrosPerSecond),
                  static_cast<int>(c.microsOfMinute % kMicrosPerSecond));
    return text;
}

namespace {
constexpr double kSiderealPerSolar = 1.00273790935;
}

double GreenwichMeanSiderealAngle(Instant t) {
    const int64_t j2000Day = DaysFromCivil({2000, 1, 1});
    // Julian centuries from J2000.0 to the 0h that begins the instant's day.
    const double centuries = (static_cast<double>(DayOf(t) - j2000Day) - 0.5) / 36525.0;
    double seconds = 24110.54841 +
                     centuries * (8640184.812866 + centuries * (0.093104 - 6.2e-6 * centuries));
    seconds += kSiderealPerSolar * SecondsOfDay(t);
    double turns = std::fmod(seconds, 86400.0) / 86400.0;
    if (turns < 0.0) turns += 1.0;
    return turns * 2.0 * kPi;
}

double SiderealRate() { return kSiderealPerSolar * 2.0 * kPi / 86400.0; }

}  // namespace synth
