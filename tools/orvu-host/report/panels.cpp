/*
 * Builds the attitude and orbit panels and supplies the time of day their plots start from. The
 * attitude panel works from the orbit samples alone, apart from the scene ID and clock. The orbit
 * panel first gathers samples, usable ephemeris nodes and a window of five nodes into one
 * OrbitView, which its plots and table then read. Samples and nodes are both plotted in seconds
 * from the sweep start, so they share an axis. Absent records become empty lists, and the panels
 * are still drawn with empty plots or a note.
 */
#include "report/panels.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "orbit/pushbroom_model.h"
#include "report/attitude.h"
#include "report/orbit_fit.h"
#include "report/page.h"
#include "report/svg.h"

namespace {

constexpr double kDeg = 180.0 / 3.14159265358979323846;
constexpr int32_t kMaxNodes = 100000;

std::string Degrees(double radians, int decimals) {
    if (!std::isfinite(radians)) return "unknown";
    double value = radians * kDeg;
    // No "-0.0000": what rounds to zero prints as zero.
    if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// Returns a copy, empty when there is nothing to read, so the functions below need no null checks.
// The count is cut to ORVU_MAX_ORBIT_SAMPLES.
std::vector<OrbitSample> SamplesOf(const GenericPushbroomParams* params) {
    if (params == nullptr || params->samples == nullptr || params->sampleCount <= 0) return {};
    const int32_t n = std::min<int32_t>(params->sampleCount, ORVU_MAX_ORBIT_SAMPLES);
    return std::vector<OrbitSample>(params->samples, params->samples + n);
}

PlotSpec TimePlot(const char* id, const std::string& title, const std::string& yLabel,
                  double clock) {
    PlotSpec spec;
    spec.id = id;
    spec.title = title;
    spec.xLabel = "seconds from the sweep start";
    spec.yLabel = yLabel;
    spec.utcOrigin = clock;
    spec.height = 280;
    return spec;
}

// Arc-seconds when an angle stays within 0.05 degrees, else degrees.
bool SmallAngle(const std::vector<OrbitalAngles>& angles, double OrbitalAngles::*member) {
    // One finite value above the limit puts the whole axis in degrees. Values that are not finite
    // have no say, and an empty list gives arc-seconds.
    for (const auto& a : angles) {
        const double v = a.*member;
        if (std::isfinite(v) && std::fabs(v * kDeg) > 0.05) return false;
    }
    return true;
}

std::string AnglePlots(const std::vector<OrbitSample>& samples, double clock) {
    std::vector<OrbitalAngles> angles(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) SampleOrbitalAngles(samples[i], &angles[i]);
    struct Axis { const char* id; const char* name; double OrbitalAngles::*member; };
    const Axis axes[3] = {{"plot-roll", "roll", &OrbitalAngles::roll},
                          {"plot-pitch", "pitch", &OrbitalAngles::pitch},
                          {"plot-yaw", "yaw", &OrbitalAngles::yaw}};
    std::string out;
    for (const auto& axis : axes) {
        // Decided axis by axis, so roll may be in arc-seconds while yaw is in degrees; the axis
        // label changes with the scale. An angle of 0.0001 rad is plotted as about 20.6 arcsec.
        const bool arcsec = SmallAngle(angles, axis.member);
        const double scale = arcsec ? kDeg * 3600.0 : kDeg;
        PlotSpec spec = TimePlot(axis.id, axis.name,
                                 std::string(axis.name) + (arcsec ? " (arcsec)" : " (deg)"), clock);
        PlotSeries series{"body against the orbital frame", "#8e44ad", {}, {}, true, true, false};
        for (size_t i = 0; i < samples.size(); ++i) {
            series.x.push_back(samples[i].time);
            series.y.push_back(angles[i].*axis.member * scale);
        }
        spec.series.push_back(series);
        out += SvgPlot(spec);
    }
    return out;
}

// The sample nearest to the scene's centre line.
const OrbitSample* CentreSample(const std::vector<OrbitSample>& samples,
                                const GenericPushbroomParams& params) {
    // Rows count from 0, so the middle is half of numRows - 1: 5 rows at 0.01 s give 0.02 s, the
    // time of row 2.
    const double t = 0.5 * (params.numRows - 1) * params.scanLineInterval;
    const OrbitSample* best = nullptr;
    for (const auto& s : samples) {
        // The strict comparison keeps the earlier entry on a tie. The result points into the
        // caller's vector, which must outlive it, and is null when there are no samples.
        if (best == nullptr || std::fabs(s.time - t) < std::fabs(best->time - t)) best = &s;
    }
    return best;
}

std::string Row(const std::string& label, const std::string& value) {
    return "<tr><th>" + HtmlEscape(label) + "</th><td>" + HtmlEscape(value) + "</td></tr>";
}

// The view letter of a PRISM scene ID ("ALPSMB..."), or "".
std::string ViewLetter(const SensorMetaData* metadata) {
    if (metadata == nullptr || metadata->scene == nullptr || metadata->scene->sceneId == nullptr)
        return "";
    const char16_t* id = metadata->scene->sceneId;
    const char16_t prefix[] = u"ALPSM";
    // A shorter ID differs at its terminator at the latest, so the loop returns before reading
    // past the end. Once all five match, id[5] is at worst the terminator, which gives "".
    for (int i = 0; i < 5; ++i) {
        if (id[i] != prefix[i]) return "";
    }
    const char16_t v = id[5];
    return v == u'F' || v == u'N' || v == u'B' ? std::string(1, static_cast<char>(v)) : "";
}

std::string LookTable(const SensorMetaData* metadata, const std::vector<OrbitSample>& samples,
                      const GenericPushbroomParams* params) {
    PushbroomModel model;
    LookAngles look;
    const OrbitSample* centre = params != nullptr ? CentreSample(samples, *params) : nullptr;
    // The order of the tests matters: a centre sample exists only when params is not null, and the
    // model is read only after its set-up succeeded. The last argument is the middle column
    // counted from 0, so 5 columns give 2.
    const bool known = centre != nullptr && PushbroomModelInit(params, &model) == PUSHBROOM_OK &&
                       PixelLookAngles(*centre, model.alignment, model.interiorOrientation,
                                       model.focalLength, 0.5 * (params->numColumns - 1), &look);
    std::string out = "<table class=\"summary\" id=\"look-angles\">";
    if (!known) {
        return out + Row("look angles", "unknown: no usable model or orbit samples") + "</table>";
    }
    const std::string tilt = Degrees(std::fabs(look.alongTrack), 1);
    // Tests the printed text, so the side agrees with the number beside it: a tilt of 0.04 degrees
    // shows as 0.0 and gets no side, while 0.06 shows as 0.1 with fore or aft.
    const std::string side = tilt == "0.0" ? "" : look.alongTrack > 0 ? " fore" : " aft";
    out += Row("view (from the look angles)",
               std::string(ViewOfTilt(look.alongTrack)) + ", " + tilt + " deg" + side);
    // Shown next to the view worked out from the angles, so a reader can compare the two.
    const std::string letter = ViewLetter(metadata);
    if (!letter.empty()) out += Row("view letter in the scene ID", letter);
    out += Row("off-nadir angle at the scene centre (deg)", Degrees(look.offNadir, 4));
    out += Row("along-track tilt, forward positive (deg)", Degrees(look.alongTrack, 4));
    out += Row("across-track tilt, right of track positive (deg)", Degrees(look.acrossTrack, 4));
    return out + "</table>";
}

std::vector<FitNode> EphemerisNodes(const SensorMetaData* metadata) {
    std::vector<FitNode> out;
    // The scene record is needed as well as the ephemeris, because node times are counted from its
    // sweep start.
    if (metadata == nullptr || metadata->ephemeris == nullptr || metadata->scene == nullptr)
        return out;
    const EphemerisRecord& e = *metadata->ephemeris;
    if (e.nodes == nullptr || e.nodes->nodes == nullptr) return out;
    const int32_t n = std::min({e.count, e.nodes->count, kMaxNodes});
    const auto* nodes = static_cast<const EphemerisNode*>(e.nodes->nodes);
    for (int32_t i = 0; i < n; ++i) {
        FitNode node{};
        // A node without a usable time is skipped. If the sweep start itself is unusable, this
        // drops every node and the list comes back empty.
        if (!SecondsBetween(metadata->scene->sweepStartUtc, nodes[i].time, &node.t)) continue;
        const double v[6] = {nodes[i].x, nodes[i].y, nodes[i].z,
                             nodes[i].vx, nodes[i].vy, nodes[i].vz};
        bool finite = true;
        // Stores and tests in one step. After the first value that is not finite the rest are no
        // longer copied, which does no harm because the node is then discarded.
        for (int k = 0; k < 6; ++k) finite = finite && std::isfinite(node.value[k] = v[k]);
        if (finite) out.push_back(node);
    }
    std::sort(out.begin(), out.end(), [](const FitNode& a, const FitNode& b) { return a.t < b.t; });
    return out;
}

// The window holds indices into nodes, so nodes must not be sorted or trimmed once the window is
// set.
struct OrbitView {
    std::vector<OrbitSample> samples;
    std::vector<FitNode> nodes;
    std::vector<size_t> window;   // the five nodes nearest the imaging interval
    // NAN stands for no finite sample time, and ViewOfOrbit then leaves the window empty.
    double first = NAN, last = NAN;  // the samples' span
    double clock = HUGE_VAL;
};

OrbitView ViewOfOrbit(const SensorMetaData* metadata, const GenericPushbroomParams* params) {
    OrbitView v;
    v.samples = SamplesOf(params);
    v.nodes = EphemerisNodes(metadata);
    v.clock = SweepStartClock(metadata);
    for (const auto& s : v.samples) {
        if (!std::isfinite(s.time)) continue;
        // The first finite time replaces the NAN; after that the span only widens. The samples
        // need not be in order.
        v.first = std::isfinite(v.first) ? std::min(v.first, s.time) : s.time;
        v.last = std::isfinite(v.last) ? std::max(v.last, s.time) : s.time;
    }
    // Nearness is measured from the middle of the samples' span. With samples from 2 to 8 s and
    // nodes each 60 s around 0, the middle is 5 and the window runs from -120 to 120 s.
    if (std::isfinite(v.first)) v.window = NearestNodes(v.nodes, 0.5 * (v.first + v.last), 5);
    return v;
}

struct Component {
    const char* id;
    const char* name;
    const char* unit;
    double OrbitSample::*sample;
    double scale;
};

// The order must match the array v in EphemerisNodes, because ComponentPlot uses the same k here
// and in FitNode::value. Positions are scaled from metres to kilometres; velocities stay as they
// are.
constexpr Component kComponents[6] = {
    {"plot-x", "x", "km", &OrbitSample::x, 1e-3},    {"plot-y", "y", "km", &OrbitSample::y, 1e-3},
    {"plot-z", "z", "km", &OrbitSample::z, 1e-3},    {"plot-vx", "vx", "m/s", &OrbitSample::vx, 1},
    {"plot-vy", "vy", "m/s", &OrbitSample::vy, 1},   {"plot-vz", "vz", "m/s", &OrbitSample::vz, 1}};

std::string ComponentPlot(const OrbitView& v, int k) {
    const Component& c = kComponents[k];
    PlotSpec spec = TimePlot(c.id, c.name, std::string(c.name) + " (" + c.unit + ")", v.clock);
    spec.height = 260;
    PlotSeries nodes{"ephemeris nodes of the window", "#2a4d7a", {}, {}, false, true, false};
    PlotSeries curve{"five-point Lagrange curve", "#7f8c8d", {}, {}, true, false, false};
    PlotSeries samples{"orbit samples", "#e67e22", {}, {}, false, true, false};
    for (size_t i : v.window) {
        nodes.x.push_back(v.nodes[i].t);
        nodes.y.push_back(v.nodes[i].value[k] * c.scale);
    }
    // With fewer than five nodes the curve stays empty, as its name would be untrue, but the nodes
    // found are still marked. NearestNodes returns time order, so front and back are the window's
    // ends.
    if (v.window.size() == 5) {
        const double a = v.nodes[v.window.front()].t, b = v.nodes[v.window.back()].t;
        for (int i = 0; i <= 80; ++i) {
            const double t = a + (b - a) * i / 80.0;
            curve.x.push_back(t);
            curve.y.push_back(LagrangeAt(v.nodes, v.window, k, t) * c.scale);
        }
    }
    for (const auto& s : v.samples) {
        samples.x.push_back(s.time);
        samples.y.push_back(s.*c.sample * c.scale);
    }
    // The curve goes first so that the markers are drawn over it.
    spec.series = {curve, nodes, samples};
    return SvgPlot(spec);
}

// The five-point curve less the fit of all nodes, in metres of position,
// over the samples' span.
std::string ResidualPlot(const OrbitView& v, std::string* note) {
    PlotSpec spec = TimePlot("plot-orbit-residual", "Interpolation against a fit of all nodes",
                             "position difference (m)", v.clock);
    spec.width = 560;
    // Degree 11 takes at least 14 nodes; FitAllNodes lowers it for fewer, so 10 nodes give degree
    // 7. The note prints the degree really used.
    const ChebyshevFit fit = FitAllNodes(v.nodes, 11);
    // A full window also means that the samples' span is finite, so first and last can be used
    // below.
    if (fit.degree < 0 || v.window.size() < 5) {
        *note = "No residual: a fit of all nodes needs at least 8 nodes with distinct times, "
                "and the window five.";
        return SvgPlot(spec);
    }
    const char* names[3] = {"x", "y", "z"};
    const char* colors[3] = {"#c0392b", "#27ae60", "#2a4d7a"};
    double worst = 0;
    for (int k = 0; k < 3; ++k) {
        PlotSeries s{names[k], colors[k], {}, {}, true, false, false};
        for (int i = 0; i <= 60; ++i) {
            const double t = v.first + (v.last - v.first) * i / 60.0;
            const double d = LagrangeAt(v.nodes, v.window, k, t) - ChebyshevAt(fit, k, t);
            s.x.push_back(t);
            s.y.push_back(d);
            // The largest difference on any one axis, not the length of the difference in space.
            worst = std::max(worst, std::fabs(d));
        }
        spec.series.push_back(s);
    }
    char buffer[200];
    std::snprintf(buffer, sizeof buffer,
                  "Five-point Lagrange curve less a least-squares Chebyshev fit of degree %d over "
                  "all %zu nodes, over the samples' span: largest difference %.3f m.",
                  fit.degree, v.nodes.size(), worst);
    *note = buffer;
    return SvgPlot(spec);
}

std::string WindowTable(const OrbitView& v) {
    std::string out = "<table class=\"corners\" id=\"window-nodes\"><thead><tr><th>UTC</th>"
                      "<th>from sweep start (s)</th><th>x (m)</th><th>y (m)</th><th>z (m)</th>"
                      "</tr></thead><tbody>";
    for (size_t i : v.window) {
        const FitNode& n = v.nodes[i];
        char row[256];
        // Rows exist only when the sweep start was a usable date, so the clock added here is
        // finite whenever this line runs.
        std::snprintf(row, sizeof row, "<tr><td>%s</td><td>%.3f</td><td>%.3f</td><td>%.3f</td>"
                      "<td>%.3f</td></tr>", UtcClock(v.clock + n.t, 3).c_str(), n.t,
                      n.value[0], n.value[1], n.value[2]);
        out += row;
    }
    return out + "</tbody></table>";
}

}  // namespace

double SweepStartClock(const SensorMetaData* metadata) {
    if (metadata == nullptr || metadata->scene == nullptr) return HUGE_VAL;
    const UtcDateTime* t = metadata->scene->sweepStartUtc;
    double zero = 0;
    // Measuring the time against itself serves only to test that it is a plausible date; the zero
    // is not used.
    if (t == nullptr || !SecondsBetween(t, t, &zero)) return HUGE_VAL;
    // Seconds of the day, not since 1970: 01:30:15 gives 5415.
    return t->hour * 3600.0 + t->minute * 60.0 + t->seconds;
}

std::string AttitudePanel(const SensorMetaData* metadata, const GenericPushbroomParams* params) {
    const std::vector<OrbitSample> samples = SamplesOf(params);
    return "<section class=\"report\" id=\"attitude\"><h2>Attitude against the local orbital "
           "frame</h2>" + LookTable(metadata, samples, params) + "<div class=\"plots\">" +
           AnglePlots(samples, SweepStartClock(metadata)) +
           "</div><p class=\"note\">Roll, pitch and yaw of the satellite body against the local "
           "orbital frame of each orbit sample (z to the Earth's centre, y against the orbit "
           "normal of the Earth-fixed position and velocity, x close to the flight direction); "
           "the body turns into that frame by yaw, then pitch, then roll read right to left: "
           "Rz(yaw) Ry(pitch) Rx(roll). A body that keeps to the inertial orbit shows the Earth's "
           "rotation under it as a yaw of a few degrees. Look angles of the centre pixel at the orbit sample "
           "nearest to the centre line.</p></section>\n";
}

std::string OrbitPanel(const SensorMetaData* metadata, const GenericPushbroomParams* params) {
    // Built once, so the plots, the table and the counts below describe the same nodes and
    // samples.
    const OrbitView v = ViewOfOrbit(metadata, params);
    std::string out = "<section class=\"report\" id=\"orbit\"><h2>Orbit around the imaging "
                      "interval</h2><div class=\"plots\">";
    for (int k = 0; k < 6; ++k) out += ComponentPlot(v, k);
    std::string residualNote;
    // ResidualPlot also fills the note, so it must run before the closing paragraph is put
    // together.
    out += ResidualPlot(v, &residualNote) + "</div>";
    out += "<h2>Ephemeris nodes of the window</h2>" + WindowTable(v);
    char counts[160];
    std::snprintf(counts, sizeof counts, "Nodes shown: %zu of %zu (the five nearest to the "
                  "imaging interval); orbit samples: %zu. Earth-fixed coordinates. ",
                  v.window.size(), v.nodes.size(), v.samples.size());
    return out + "<p class=\"note\">" + counts + HtmlEscape(residualNote) + "</p></section>\n";
}
