// Calendar checks and day arithmetic for the times the files carry.
#ifndef ORVU_PLATFORM_CEOS_CALENDAR_H
#define ORVU_PLATFORM_CEOS_CALENDAR_H

#include <cstdint>

#include "orvu/records.h"

namespace ceos {

bool ValidDate(int64_t year, int64_t month, int64_t day);
// Moves a valid date by days (any sign), across month and year ends.
void AddDays(int32_t* year, int32_t* month, int32_t* day, int64_t days);
// A time from a valid date and seconds of that day; seconds outside
// [0, 86400) carry whole days. False when the seconds are not finite or
// carry more than a year.
bool MakeUtc(int32_t year, int32_t month, int32_t day, double secondsOfDay, UtcDateTime* out);

// Seconds on one time line for any valid date: differences between two
// times, also across days, months and years.
double SecondsOnTimeLine(const UtcDateTime& time);

}  // namespace ceos

#endif
