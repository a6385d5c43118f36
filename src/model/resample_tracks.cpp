// Resampling of the ephemeris onto the attitude epochs from the sweep start.
#include "model/resample_tracks.h"

#include "host/host_core.h"
#include "metadata/metadata_records.h"
#include "model/time_scales.h"
#include "model/window_search.h"

const float kAttitudeTrackInterval = 0.1f;
const double kEphemerisTrackInterval = static_cast<double>(0.1f);

TrackStep TrackStepOf(const AttitudeRecord* source) {
    const float own = source != nullptr ? source->interval : kAttitudeTrackInterval;
    if (!(own > 0.0f && own <= 1.0f) || own == kAttitudeTrackInterval) {
        return {kAttitudeTrackInterval, kEphemerisTrackInterval};
    }
    return {own, static_cast<double>(own)};
}

namespace {

NodeList* CreateList(size_t nodeSize) {
    auto* list = static_cast<NodeList*>(HostAlloc(1, sizeof(NodeList)));
    if (list == nullptr) return nullptr;
    list->nodes = HostAlloc(kTrackCapacity, nodeSize);
    if (list->nodes == nullptr) {
        HostFree(list);
        return nullptr;
    }
    list->count = kTrackCapacity;
    return list;
}

bool CreateTrackLists(EphemerisRecord& ephemerisTrack, AttitudeRecord& attitudeTrack) {
    ephemerisTrack.nodes = CreateList(sizeof(EphemerisNode));
    ephemerisTrack.matrixNodes = CreateList(sizeof(EphemerisMatrixNode));
    attitudeTrack.nodes = CreateList(sizeof(AttitudeNode));
    return ephemerisTrack.nodes != nullptr && ephemerisTrack.matrixNodes != nullptr && attitudeTrack.nodes != nullptr;
}

// One sample from the attitude node at abscissa t; false when out of memory.
bool FillSample(const AttitudeNode& node, double t, const LagrangeWindow& window,
                WindowEvaluator evaluate, int32_t i, EphemerisRecord& ephemerisTrack, AttitudeRecord& attitudeTrack) {
    EphemerisNode& en = static_cast<EphemerisNode*>(ephemerisTrack.nodes->nodes)[i];
    EphemerisMatrixNode& mn = static_cast<EphemerisMatrixNode*>(ephemerisTrack.matrixNodes->nodes)[i];
    AttitudeNode& an = static_cast<AttitudeNode*>(attitudeTrack.nodes->nodes)[i];
    en.time = CopyUtcDateTime(node.time);
    an.time = CopyUtcDateTime(node.time);
    if (en.time == nullptr || an.time == nullptr) return false;
    double values[kWindowOrdinates];
    evaluate(window, t, values);
    en.x = values[0];
    en.y = values[1];
    en.z = values[2];
    en.vx = values[3];
    en.vy = values[4];
    en.vz = values[5];
    for (int k = 0; k < 9; ++k) {
        mn.firstMatrix[k] = values[6 + k];
        mn.secondMatrix[k] = values[15 + k];
    }
    an.q1 = node.q1;
    an.q2 = node.q2;
    an.q3 = node.q3;
    an.q4 = node.q4;
    an.x = node.x;
    an.y = node.y;
    an.z = node.z;
    return true;
}

// Samples from attitude node first on; -1 when out of memory.
int32_t FillSamples(const AttitudeRecord& attitude, int32_t first, int64_t referenceDay,
                    const LagrangeWindow& window, WindowEvaluator evaluate, EphemerisRecord& ephemerisTrack,
                    AttitudeRecord& attitudeTrack) {
    const int32_t usable = UsableAttitudeNodes(attitude);
    const auto* nodes = static_cast<const AttitudeNode*>(attitude.nodes->nodes);
    int32_t n = 0;
    while (n < kTrackCapacity && first + n < usable) {
        const AttitudeNode& node = nodes[first + n];
        if (node.time == nullptr) break;
        const double t = DayCountedSeconds(*node.time, referenceDay);
        if (!FillSample(node, t, window, evaluate, n, ephemerisTrack, attitudeTrack)) return -1;
        if (n == 0) {
            ephemerisTrack.startUtc = static_cast<EphemerisNode*>(ephemerisTrack.nodes->nodes)[0].time;
            attitudeTrack.startUtc = static_cast<AttitudeNode*>(attitudeTrack.nodes->nodes)[0].time;
        }
        ++n;
    }
    return n;
}

// The start node and a prepared window, or -1 when there is no window.
int32_t PlaceWindow(const EphemerisRecord& ephemeris, const AttitudeRecord& attitude,
                    const UtcDateTime& sweepStart, LagrangeWindow& window, int64_t& referenceDay) {
    const int32_t s = FindStartNode(attitude, sweepStart);
    if (s < 0) return -1;
    const UtcDateTime& startTime = *static_cast<const AttitudeNode*>(attitude.nodes->nodes)[s].time;
    const int32_t centre = FindCentreNode(ephemeris, startTime);
    const int32_t first = WindowFirstNode(centre, UsableEphemerisNodes(ephemeris));
    referenceDay = CivilDayNumber(startTime.year, startTime.month, startTime.day);
    if (!FillWindow(ephemeris, first, referenceDay, window)) return -1;
    return s;
}

}  // namespace

void ResampleTracksWith(const EphemerisRecord* ephemeris, const AttitudeRecord* attitude,
                        const UtcDateTime* sweepStart, EphemerisRecord* ephemerisTrack,
                        AttitudeRecord* attitudeTrack, WindowEvaluator evaluate) {
    if (ephemerisTrack == nullptr || attitudeTrack == nullptr) return;
    EphemerisRecord& e = *ephemerisTrack;
    AttitudeRecord& a = *attitudeTrack;
    e.count = 0;
    a.count = 0;
    const TrackStep step = TrackStepOf(attitude);
    e.interval = step.ephemeris;
    a.interval = step.attitude;
    auto* window = static_cast<LagrangeWindow*>(HostAlloc(1, sizeof(LagrangeWindow)));
    int32_t s = -1;
    int64_t referenceDay = 0;
    if (window != nullptr && ephemeris != nullptr && attitude != nullptr && sweepStart != nullptr &&
        evaluate != nullptr) {
        s = PlaceWindow(*ephemeris, *attitude, *sweepStart, *window, referenceDay);
    }
    int32_t n = 0;
    if (window == nullptr || !CreateTrackLists(e, a)) {
        n = -1;
    } else if (s >= 0) {
        n = FillSamples(*attitude, s, referenceDay, *window, evaluate, e, a);
    }
    HostFree(window);
    if (n < 0) {
        ClearEphemerisTrack(e);
        ClearAttitudeTrack(a);
        return;
    }
    e.count = n;
    a.count = n;
}

int32_t ResampleEpochs(const EphemerisRecord* ephemeris, const AttitudeRecord* attitude,
                       const UtcDateTime* sweepStart, WindowEvaluator evaluate,
                       ResampledEpoch* out) {
    if (ephemeris == nullptr || attitude == nullptr || sweepStart == nullptr || evaluate == nullptr ||
        out == nullptr) {
        return 0;
    }
    LagrangeWindow window{};
    int64_t referenceDay = 0;
    const int32_t s = PlaceWindow(*ephemeris, *attitude, *sweepStart, window, referenceDay);
    if (s < 0) return 0;
    // The loop of FillSamples, writing epochs instead of track entries; the
    // day count of DayCountedSeconds is taken once per date.
    const int32_t usable = UsableAttitudeNodes(*attitude);
    const auto* nodes = static_cast<const AttitudeNode*>(attitude->nodes->nodes);
    int32_t n = 0;
    int32_t year = 0, month = 0, day = 0;
    int64_t days = 0;
    while (n < kTrackCapacity && s + n < usable) {
        const AttitudeNode& node = nodes[s + n];
        if (node.time == nullptr) break;
        const UtcDateTime& time = *node.time;
        if (n == 0 || time.year != year || time.month != month || time.day != day) {
            year = time.year;
            month = time.month;
            day = time.day;
            days = CivilDayNumber(year, month, day) - referenceDay;
        }
        out[n].node = &node;
        evaluate(window, DayCountedSeconds(SecondsOfDay(time), days), out[n].values);
        ++n;
    }
    return n;
}

void ResampleTracks(const EphemerisRecord* ephemeris, const AttitudeRecord* attitude,
                    const UtcDateTime* sweepStart, EphemerisRecord* ephemerisTrack,
                    AttitudeRecord* attitudeTrack) {
    ResampleTracksWith(ephemeris, attitude, sweepStart, ephemerisTrack, attitudeTrack,
                       EvaluateLagrangeWindow);
}
