// Start node, centre node and window placement.
#include "model/window_search.h"

#include <cmath>

#include "model/time_scales.h"

namespace {

int32_t UsableCount(int32_t recordCount, const NodeList* list) {
    if (recordCount <= 0 || list == nullptr || list->nodes == nullptr || list->count <= 0) return 0;
    return recordCount < list->count ? recordCount : list->count;
}

// Whole seconds truncated toward zero; false for values no int32 holds.
bool WholeSeconds(double seconds, int32_t& whole) {
    if (!(seconds > -2147483649.0 && seconds < 2147483648.0)) return false;
    whole = static_cast<int32_t>(seconds);
    return true;
}

bool SameMinute(const UtcDateTime& a, const UtcDateTime& b) {
    return a.day == b.day && a.hour == b.hour && a.minute == b.minute;
}

bool SameWholeSecond(const UtcDateTime& a, const UtcDateTime& b) {
    int32_t wa = 0, wb = 0;
    return WholeSeconds(a.seconds, wa) && WholeSeconds(b.seconds, wb) && wa == wb;
}

}  // namespace

int32_t UsableAttitudeNodes(const AttitudeRecord& attitude) {
    return UsableCount(attitude.count, attitude.nodes);
}

int32_t UsableEphemerisNodes(const EphemerisRecord& ephemeris) {
    return UsableCount(ephemeris.count, ephemeris.nodes);
}

int32_t FindStartNode(const AttitudeRecord& attitude, const UtcDateTime& sweepStart) {
    const int32_t usable = UsableAttitudeNodes(attitude);
    const auto* nodes = static_cast<const AttitudeNode*>(usable > 0 ? attitude.nodes->nodes : nullptr);
    for (int32_t i = 0; i < usable; ++i) {
        const UtcDateTime* time = nodes[i].time;
        if (time != nullptr && SameMinute(*time, sweepStart) && SameWholeSecond(*time, sweepStart)) {
            return i;
        }
    }
    return -1;
}

int32_t FindCentreNode(const EphemerisRecord& ephemeris, const UtcDateTime& startTime) {
    const int32_t usable = UsableEphemerisNodes(ephemeris);
    const auto* nodes = static_cast<const EphemerisNode*>(usable > 0 ? ephemeris.nodes->nodes : nullptr);
    for (int32_t i = 0; i < usable; ++i) {
        if (nodes[i].time != nullptr && SameMinute(*nodes[i].time, startTime)) return i;
    }
    return -1;
}

int32_t WindowFirstNode(int32_t centre, int32_t usableNodes) {
    if (centre < 0 || usableNodes < kWindowNodes || centre >= usableNodes) return -1;
    int32_t first = centre - 2;
    if (first < 0) first = 0;
    if (first > usableNodes - kWindowNodes) first = usableNodes - kWindowNodes;
    return first;
}

double DayCountedSeconds(const UtcDateTime& time, int64_t referenceDay) {
    return DayCountedSeconds(SecondsOfDay(time),
                             CivilDayNumber(time.year, time.month, time.day) - referenceDay);
}

double DayCountedSeconds(double secondsOfDay, int64_t daysAfterReference) {
    if (daysAfterReference == 0) return secondsOfDay;
    return static_cast<double>(daysAfterReference) * 86400.0 + secondsOfDay;
}

bool FillWindow(const EphemerisRecord& ephemeris, int32_t first, int64_t referenceDay,
                LagrangeWindow& window) {
    const NodeList* matrixList = ephemeris.matrixNodes;
    if (first < 0 || matrixList == nullptr || matrixList->nodes == nullptr ||
        matrixList->count < first + kWindowNodes) {
        return false;
    }
    const auto* nodes = static_cast<const EphemerisNode*>(ephemeris.nodes->nodes);
    const auto* matrices = static_cast<const EphemerisMatrixNode*>(matrixList->nodes);
    for (int32_t k = 0; k < kWindowNodes; ++k) {
        const EphemerisNode& node = nodes[first + k];
        const EphemerisMatrixNode& matrix = matrices[first + k];
        if (node.time == nullptr) return false;
        window.columns[0][k] = DayCountedSeconds(*node.time, referenceDay);
        const double values[6] = {node.x, node.y, node.z, node.vx, node.vy, node.vz};
        for (int v = 0; v < 6; ++v) window.columns[1 + v][k] = values[v];
        for (int v = 0; v < 9; ++v) {
            window.columns[7 + v][k] = matrix.firstMatrix[v];
            window.columns[16 + v][k] = matrix.secondMatrix[v];
        }
    }
    LagrangeWindowPrepare(window);
    // Two nodes at one time (or a non-finite time) give no polynomial: a
    // zero or non-finite denominator would hand the caller inf or NaN.
    for (int32_t k = 0; k < kWindowNodes; ++k) {
        const double den = window.denominators[k];
        if (den == 0.0 || !std::isfinite(den)) return false;
    }
    return true;
}
