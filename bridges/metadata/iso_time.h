// ISO 8601 texts beside the split time objects of the JSON output, for
// readers that want one field; the split members stay the exact values.
#ifndef ORVU_BRIDGES_METADATA_ISO_TIME_H
#define ORVU_BRIDGES_METADATA_ISO_TIME_H

#include <string>

// "YYYY-MM-DDThh:mm:ss.ffffffZ" (microseconds), or "" when the members do
// not make a date and time: year 1 to 9999, month 1 to 12, the day within
// its month, hour below 24, minute below 60, seconds in [0, 61).
std::string IsoUtc(int year, int month, int day, int hour, int minute, double seconds);

// The same from a "year:month:day" text and seconds of that day, [0, 86400].
std::string IsoUtcFromDayText(const std::string& dayText, double secondsOfDay);

#endif
