// Instants as whole microseconds since 1970-01-01 0h, UTC taken as UT1:
// every time the writer puts into a file (lines, nodes, points) is a whole
// number of microseconds, so no rounding creeps into the grids.
#ifndef ORVU_SYNTH_TIME_H
#define ORVU_SYNTH_TIME_H

#include <cstdint>
#include <optional>
#include <string>

namespace synth {

using Instant = int64_t;
constexpr int64_t kMicrosPerSecond = 1000000;
constexpr int64_t kMicrosPerDay = 86400 * kMicrosPerSecond;

struct CivilDate {
    int year;
    int month;
    int day;
};

struct CivilTime {
    CivilDate date;
    int hour;
    int minute;
    int64_t microsOfMinute;
    double Seconds() const { return static_cast<double>(microsOfMinute) / 1e6; }
};

int64_t DaysFromCivil(const CivilDate& date);
CivilDate CivilFromDays(int64_t days);
int DayOfYear(const CivilDate& date);
bool IsValidDate(const CivilDate& date);

int64_t DayOf(Instant t);
int64_t MicrosOfDay(Instant t);
double SecondsOfDay(Instant t);
CivilTime ToCivil(Instant t);
Instant FromCivil(const CivilDate& date, int64_t microsOfDay);

// "YYYY-MM-DDThh:mm:ss.sss" (fraction optional, up to 6 digits).
std::optional<Instant> ParseInstant(const std::string& text);
// "YYYY-MM-DDThh:mm:ss.ffffff"
std::string FormatIso(Instant t);
// "YYYYMMDD hh:mm:ss.ffffff", the leader's scene centre time.
std::string FormatCompact(Instant t);

// Greenwich mean sidereal angle in radians, [0, 2pi): the IAU 1982
// expression at the preceding 0h plus the sidereal advance since then.
double GreenwichMeanSiderealAngle(Instant t);
// Its rate, radians per second.
double SiderealRate();

}  // namespace synth

#endif
