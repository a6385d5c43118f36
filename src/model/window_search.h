// The searches of the resampling: the start node among the attitude nodes,
// the centre node among the ephemeris nodes, and the five-node window.
#ifndef ORVU_MODEL_WINDOW_SEARCH_H
#define ORVU_MODEL_WINDOW_SEARCH_H

#include <cstdint>

#include "model/lagrange.h"
#include "orvu/records.h"

// Entries that may be read: min(record count, list count), 0 when absent.
int32_t UsableAttitudeNodes(const AttitudeRecord& attitude);
int32_t UsableEphemerisNodes(const EphemerisRecord& ephemeris);

// Index of the first attitude node with the sweep start's day, hour, minute
// and whole seconds; -1 when none.
int32_t FindStartNode(const AttitudeRecord& attitude, const UtcDateTime& sweepStart);

// Index of the first ephemeris node with the start time's day, hour and
// minute; -1 when none.
int32_t FindCentreNode(const EphemerisRecord& ephemeris, const UtcDateTime& startTime);

// First of the five window nodes around the centre, moved inward to stay
// within the usable nodes; -1 when there are fewer than five.
int32_t WindowFirstNode(int32_t centre, int32_t usableNodes);

// Seconds from 0h of the reference day (a CivilDayNumber) to the time.
double DayCountedSeconds(const UtcDateTime& time, int64_t referenceDay);
// The same from the time's seconds of day and its whole days after the
// reference day.
double DayCountedSeconds(double secondsOfDay, int64_t daysAfterReference);

// Fills the window's columns from nodes first..first+4 and prepares it;
// false when the matrix list lacks those indices, a node lacks its time, or
// two abscissae coincide (or one is not finite).
bool FillWindow(const EphemerisRecord& ephemeris, int32_t first, int64_t referenceDay,
                LagrangeWindow& window);

#endif
