// Checks that need more than one file: each image file's CCD against its
// name and the others', and the orbit and attitude against the sweep the
// image files time. A failure that would make the model wrong refuses the
// part (its count becomes 0) with the reason; one the model does not use is
// listed and the value kept.
#include <cmath>
#include <string>

#include "ceos/ceos_bounds.h"
#include "ceos/ceos_calendar.h"
#include "ceos/ceos_reader_state.h"

namespace ceos {

namespace {

using bounds::Figure;

// The digit d of "IMG-0d-...", or -1 for a name of another form.
int32_t NameDigit(const std::u16string& name) {
    if (name.size() <= 6 || name[4] != u'0' || name[6] != u'-') return -1;
    const char16_t digit = name[5];
    return digit >= u'0' && digit <= u'9' ? int32_t(digit - u'0') : -1;
}

std::string Narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) out.push_back(c < 0x80 ? char(c) : '?');
    return out;
}

struct Sweep {
    double start = 0.0, end = 0.0;  // on the calendar's time line
};

// From the sweep start to its last line, when the lines and their interval
// are known; else the start alone.
Sweep SweepOf(const CeosReaderState& state) {
    Sweep s;
    s.start = s.end = SecondsOnTimeLine(state.sweepStart);
    const SceneHeaderData& scene = state.leader.scene;
    if (state.leader.map.scanRateSet && scene.rowsSet && scene.numRows > 1) {
        s.end = s.start + double(scene.numRows - 1) * state.leader.map.scanLineInterval;
    }
    return s;
}

void RefuseEphemeris(CeosReaderState* state, uint64_t offset, const std::string& what) {
    state->problem.RefuseRecord(state->files.leader.name, led::kPlatformPositionRecord, "platform position", offset,
                                what);
    state->leader.ephemeris.ok = false;
}

// Why an Earth-fixed state vector is no orbit of ALOS, or empty.
std::string OrbitDefect(const EphemerisPoint& p) {
    // hypot: a damaged 1e300 shows as itself, not as an overflow.
    const double radius = std::hypot(std::hypot(p.x, p.y), p.z);
    const double speed = std::hypot(std::hypot(p.vx, p.vy), p.vz);
    if (!(radius >= bounds::kMinOrbitRadius && radius <= bounds::kMaxOrbitRadius)) {
        return "orbit radius " + Figure(radius) + " m is outside 6.5e+06..8e+06 m";
    }
    if (!(speed >= bounds::kMinOrbitSpeed && speed <= bounds::kMaxOrbitSpeed)) {
        return "orbit speed " + Figure(speed) + " m/s is outside 6000..8500 m/s";
    }
    return std::string();
}

}  // namespace

void CheckImageCcds(CeosReaderState* state) {
    for (size_t i = 0; i < state->images.size() && i < state->files.images.size(); ++i) {
        const ImageData& image = state->images[i];
        const std::u16string& name = state->files.images[i].name;
        if (!image.ok) continue;
        const int32_t digit = NameDigit(name);
        if (digit >= 0 && digit != image.ccd) {
            state->problem.RefuseRecord(name, 2, "image record", img::kCcdNumber.offset,
                                        "CCD number " + std::to_string(image.ccd) + " where the file name says " +
                                            std::to_string(digit));
        }
        for (size_t j = 0; j < i; ++j) {
            if (!state->images[j].ok || state->images[j].ccd != image.ccd) continue;
            state->problem.RefuseRecord(name, 2, "image record", img::kCcdNumber.offset,
                                        "CCD number " + std::to_string(image.ccd) + " is " +
                                            Narrow(state->files.images[j].name) +
                                            "'s too: one image file per CCD or band");
        }
    }
}

void CheckSensorAgainstScene(CeosReaderState* state) {
    SensorData& sensor = state->sup.sensor;
    const SceneHeaderData& scene = state->leader.scene;
    if (!sensor.ok || state->provenance.layout != SupLayout::Ours || !scene.columnsSet) return;
    const double columns = scene.numColumns;
    if (sensor.columnOffset >= -columns && sensor.columnOffset <= 2.0 * columns) return;
    state->problem.RefuseRecord(state->files.supplement.name, sensor.recordNumber, "sensor", sup::kColumnOffset.offset,
                                "principal point column " + Figure(sensor.columnOffset) + " is outside " +
                                    Figure(-columns) + ".." + Figure(2.0 * columns) +
                                    " (the scene line widened by a line on either side)");
    sensor.ok = false;
}

void CheckEphemerisAgainstSweep(CeosReaderState* state) {
    EphemerisData& e = state->leader.ephemeris;
    if (!e.ok || !state->sweepSet || e.points.empty()) return;
    // The model interpolates five points around each of its samples.
    if (e.points.size() < size_t(bounds::kMinEphemerisPoints)) {
        return RefuseEphemeris(state, led::kPointCount.offset,
                               "fewer than 5 ephemeris points: the sweep cannot be interpolated");
    }
    const Sweep sweep = SweepOf(*state);
    const double first = SecondsOnTimeLine(e.points.front().time);
    const double last = SecondsOnTimeLine(e.points.back().time);
    if (sweep.start < first || sweep.end > last) {
        return RefuseEphemeris(state, led::kFirstSeconds.offset,
                               "the sweep lies outside the ephemeris span (the points begin " +
                                   Figure(first - sweep.start) + " s after the sweep start and end " +
                                   Figure(last - sweep.end) + " s after its last line)");
    }
    const double reach = bounds::kUsedPointReach * e.interval;
    for (size_t k = 0; k < e.points.size(); ++k) {
        const std::string defect = OrbitDefect(e.points[k]);
        if (defect.empty()) continue;
        const double t = SecondsOnTimeLine(e.points[k].time);
        const uint64_t at = led::kPointStart + k * led::kPointBytes;
        const std::string what = "point " + std::to_string(k) + " " + defect;
        if (t >= sweep.start - reach && t <= sweep.end + reach) return RefuseEphemeris(state, at, what);
        state->problem.NoteRecord(state->files.leader.name, led::kPlatformPositionRecord, "platform position", at,
                                  what + " (kept: the model interpolates no point that far from the sweep)");
    }
}

void CheckAttitudeAgainstSweep(CeosReaderState* state) {
    AttitudeData& a = state->sup.attitude;
    if (!a.ok || !state->sweepSet || state->provenance.layout != SupLayout::Ours) return;
    const Sweep sweep = SweepOf(*state);
    const double first = SecondsOnTimeLine(a.nodes.front().time);
    const double last = SecondsOnTimeLine(a.nodes.back().time);
    const uint64_t lastAt = sup::kAttNodeStart + (a.nodes.size() - 1) * sup::kAttNodeBytes + sup::kNodeSeconds.offset;
    const uint64_t firstAt = sup::kAttNodeStart + sup::kNodeSeconds.offset;
    std::string what;
    uint64_t at = sup::kAttCount.offset;
    if (a.nodes.size() < size_t(bounds::kMinAttitudeNodes)) {
        what = "count " + std::to_string(a.nodes.size()) + ": fewer than 5 nodes make no track over the sweep";
    } else if (first > sweep.start || first < sweep.start - bounds::kMaxAttitudeReach) {
        what = "the nodes begin " + Figure(first - sweep.start) +
               " s after the sweep start (they must begin at most 600 s before it, and not after)";
        at = firstAt;
    } else if (last < sweep.end || last > sweep.end + bounds::kMaxAttitudeReach) {
        what = "the nodes end " + Figure(last - sweep.end) +
               " s after the sweep's last line (they must end at most 600 s after it, and not before)";
        at = lastAt;
    } else {
        return;
    }
    state->problem.RefuseRecord(state->files.supplement.name, a.recordNumber, "attitude", at, what);
    a.ok = false;
}

}  // namespace ceos
