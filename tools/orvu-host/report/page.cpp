/*
 * Builds the HTML report of one dataset: a head of panels, then the metadata window, then a short
 * tail. PageHead turns the records into tables and plots and calls the other panel builders; a
 * null record becomes a word such as "absent", a blank or an empty plot, and the page is still
 * made. ReportPage joins the three pieces in memory, while WriteReportPage can stream the window
 * between head and tail. The head leaves its last section open and the tail closes it, so the
 * three must be written in that order.
 */
#include "report/page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/native_file.h"
#include "report/dataset_panels.h"
#include "report/panels.h"
#include "report/svg.h"

namespace {

// Metres, so points given to EarthFixedToLatLon must be in metres too.
constexpr double kSemiMajor = 6378137.0;
constexpr double kFlattening = 1.0 / 298.257222101;
constexpr double kPi = 3.14159265358979323846;
// Node lists beyond this are not plotted; no real pass has so many.
constexpr int32_t kMaxPlottedNodes = 100000;

// PageHead appends this after the window's own style sheet, so where two rules have equal
// specificity the one here wins.
const char kStyle[] =
    "body{font-family:sans-serif;margin:1em;background:#f4f4f4;color:#111}"
    "header.report{background:#2a4d7a;color:#fff;padding:0.6em 1em;margin-bottom:1em}"
    "header.report h1{margin:0;font-size:1.4em;background:none;padding:0}"
    "section.report{background:#fff;border:1px solid #999;padding:0.5em 1em;margin-bottom:1em}"
    "section.report h2{font-size:1.1em;margin:0.3em 0 0.6em}"
    "table.summary td,table.summary th{text-align:left;padding:1px 1em 1px 0}"
    "table.summary th{font-weight:normal;color:#444}"
    "table.corners{border-collapse:collapse;font-family:monospace}"
    "table.corners td,table.corners th{border:1px solid #ddd;padding:1px 0.6em;text-align:right}"
    "div.plots{display:flex;flex-wrap:wrap;gap:0.6em}"
    "svg.plot{background:#fafafa;border:1px solid #ccc;font-size:11px}"
    "svg.plot .ptitle{font-size:13px;font-weight:bold}"
    "p.note{color:#555;font-size:0.9em}"
    "section.problems{border:2px solid #b00;background:#fff4f4}"
    "section.report{overflow-x:auto}svg.plot{max-width:100%;height:auto}"
    "svg.plot .plabel{font-size:12px;font-weight:bold;fill:#2a4d7a}"
    "svg.plot .secondary{fill:#777}"
    "@media (max-width:820px){body{margin:0.3em}section.report{padding:0.4em}}"
    "@media print{body{background:#fff}div.cells{max-height:none;overflow:visible}"
    "section.report{break-inside:avoid;border:none}header.report{color:#000;background:none}}";

// A null string and a failed conversion both give "", which leaves a blank cell instead of
// stopping the page.
std::string Text(const char16_t* wide) {
    std::string out;
    if (wide == nullptr || !WideToUtf8(wide, &out)) return "";
    return out;
}

std::string Fixed(double value, int decimals) {
    // Spelled out because the text printf gives for infinities and NaN differs between platforms.
    if (!std::isfinite(value)) return "not a number";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

std::string TimeText(const UtcDateTime* t) {
    if (t == nullptr) return "absent";
    char buffer[96];
    // The width of 9 counts the point and six decimals, so 5.25 seconds prints as 05.250000 and
    // the columns line up.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%09.6f", t->year, t->month,
                  t->day, t->hour, t->minute, t->seconds);
    return buffer;
}

// Days from 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(long long y, long long m, long long d) {
    // The year is counted from 1 March, so January and February belong to the year before and a
    // leap day falls at the very end. For 1970-01-01 this gives y = 1969, era 4, yoe 369, doy 306
    // and doe 135080; 4 * 146097 + 135080 - 719468 is 0, the epoch.
    y -= m <= 2;
    // Integer division rounds towards zero; taking 399 off a negative year first makes it round
    // down, so yoe stays within 0 to 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    // The month term counts from March as 0, and (153 * month + 2) / 5 gives the days before it:
    // April is 1, and 155 / 5 = 31.
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Checks ranges, not the calendar: 30 February passes, and SecondsOf then counts it as 2 March in
// a common year. Seconds may reach a whole day in either direction, since SecondsOf simply adds
// them on. The finite check keeps NaN out of the differences taken later.
bool Plausible(const UtcDateTime& t) {
    return t.year >= 1900 && t.year <= 2200 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= 31 && t.hour >= 0 && t.hour <= 24 && t.minute >= 0 && t.minute <= 60 &&
           std::isfinite(t.seconds) && std::fabs(t.seconds) <= 86400;
}

double SecondsOf(const UtcDateTime& t) {
    // Each day counts as 86400 s, so leap seconds are not seen. Near 1e9 s a double still resolves
    // about 1e-7 s, which bounds how fine a difference of two such values can be.
    return static_cast<double>(DaysFromCivil(t.year, t.month, t.day)) * 86400.0 +
           t.hour * 3600.0 + t.minute * 60.0 + t.seconds;
}

struct Row {
    std::string label, value;
};

std::string SummaryTable(const std::vector<Row>& rows) {
    std::string out = "<table class=\"summary\" id=\"summary\">";
    for (const auto& r : rows) {
        // Labels and values are escaped here, so callers pass plain text; escaping it beforehand
        // would show the entities on the page.
        out += "<tr><th>" + HtmlEscape(r.label) + "</th><td>" + HtmlEscape(r.value) + "</td></tr>";
    }
    return out + "</table>";
}

std::string CornerTable(const SceneRecord& scene) {
    // The names follow the index order of scene.corners. FootprintPlot and PassNote rely on the
    // same order, with 0 as upper left and 1 as upper right, so a change must be made in all
    // three.
    static const char* const kNames[4] = {"upper left", "upper right", "lower right", "lower left"};
    std::string out =
        "<table class=\"corners\" id=\"corners\"><thead><tr><th>point</th><th>longitude (deg)</th>"
        "<th>latitude (deg)</th></tr></thead><tbody>";
    for (int i = 0; i < 4; ++i) {
        out += std::string("<tr><th>") + kNames[i] + "</th><td>" + Fixed(scene.corners[i].lon, 6) +
               "</td><td>" + Fixed(scene.corners[i].lat, 6) + "</td></tr>";
    }
    out += "<tr><th>centre</th><td>" + Fixed(scene.sceneCenterLon, 6) + "</td><td>" +
           Fixed(scene.sceneCenterLat, 6) + "</td></tr></tbody></table>";
    return out;
}

const OrbitSample* Samples(const GenericPushbroomParams* params, int32_t* count) {
    *count = 0;
    // The count is already 0 on this path, so callers can loop on it without testing the pointer.
    // Otherwise it is cut to ORVU_MAX_ORBIT_SAMPLES, whatever the record claims.
    if (params == nullptr || params->samples == nullptr || params->sampleCount <= 0) return nullptr;
    *count = std::min<int32_t>(params->sampleCount, ORVU_MAX_ORBIT_SAMPLES);
    return params->samples;
}

const EphemerisNode* Nodes(const SensorMetaData* metadata, int32_t* count) {
    *count = 0;
    if (metadata == nullptr || metadata->ephemeris == nullptr) return nullptr;
    // The record and its node table each carry a count. The smaller one is used, so the loops stay
    // within both.
    const EphemerisRecord& e = *metadata->ephemeris;
    if (e.nodes == nullptr || e.nodes->nodes == nullptr || e.count <= 0) return nullptr;
    *count = std::min({e.count, e.nodes->count, kMaxPlottedNodes});
    return static_cast<const EphemerisNode*>(e.nodes->nodes);
}

// Layers the plot in the order the series are pushed: footprint, track, seams, scene centre.
// Without a scene record the footprint, its corner labels and the centre drop out, but the track
// is still added.
std::string FootprintPlot(const SensorMetaData* metadata, const GenericPushbroomParams* params,
                          const std::vector<ImageFileRow>& images) {
    PlotSpec spec;
    spec.id = "plot-footprint";
    spec.title = "Scene footprint and ground track";
    spec.xLabel = "longitude (deg)";
    spec.yLabel = "latitude (deg)";
    spec.geographic = true;
    spec.mapFurniture = true;
    spec.width = 560;
    spec.height = 420;
    if (metadata != nullptr && metadata->scene != nullptr) {
        static const char* const kCornerNames[4] = {"UL", "UR", "LR", "LL"};
        const SceneRecord& s = *metadata->scene;
        PlotSeries footprint{"footprint (UL, UR, LR, LL)", "#2a4d7a", {}, {}, true, true, true};
        for (int i = 0; i < 4; ++i) {
            footprint.x.push_back(s.corners[i].lon);
            footprint.y.push_back(s.corners[i].lat);
            spec.labels.push_back(PlotLabel{s.corners[i].lon, s.corners[i].lat, kCornerNames[i]});
        }
        spec.series.push_back(footprint);
    }
    int32_t count = 0;
    const OrbitSample* samples = Samples(params, &count);
    PlotSeries track{"orbit samples (sub-satellite points)", "#27ae60", {}, {}, true, true, false};
    for (int32_t i = 0; i < count; ++i) {
        const double p[3] = {samples[i].x, samples[i].y, samples[i].z};
        double lat = 0, lon = 0, h = 0;
        // A sample that has no latitude and longitude is left out, so the track can have fewer
        // points than the sample count shown in the summary.
        if (EarthFixedToLatLon(p, &lat, &lon, &h)) {
            track.x.push_back(lon);
            track.y.push_back(lat);
        }
    }
    spec.series.push_back(track);
    for (auto& seam : FileSeams(params, images)) spec.series.push_back(std::move(seam));
    // Drawn last, so the track does not hide it.
    if (metadata != nullptr && metadata->scene != nullptr) {
        const SceneRecord& s = *metadata->scene;
        spec.series.push_back(PlotSeries{"scene centre", "#c0392b", {s.sceneCenterLon},
                                         {s.sceneCenterLat}, false, true, false});
    }
    return SvgPlot(spec);
}

// Which way the samples run over the ground, and where that puts the
// first line's corners: on a descending pass the upper-left lies east.
std::string PassNote(const SensorMetaData* metadata, const GenericPushbroomParams* params) {
    int32_t count = 0;
    const OrbitSample* samples = Samples(params, &count);
    // One sample gives no direction. The empty result also drops the sentence on north and the
    // scale bar.
    if (count < 2) return "";
    double latA = 0, lonA = 0, hA = 0, latB = 0, lonB = 0, hB = 0;
    const double a[3] = {samples[0].x, samples[0].y, samples[0].z};
    // Direction is judged from the first and last sample, over the whole span, and not from a
    // velocity. The samples are taken to be in time order.
    const double b[3] = {samples[count - 1].x, samples[count - 1].y, samples[count - 1].z};
    if (!EarthFixedToLatLon(a, &latA, &lonA, &hA) || !EarthFixedToLatLon(b, &latB, &lonB, &hB))
        return "";
    // Equal latitudes count as ascending.
    std::string note = latB < latA ? "Descending pass (southbound)." : "Ascending pass (northbound).";
    if (metadata != nullptr && metadata->scene != nullptr) {
        const SceneRecord& s = *metadata->scene;
        note += s.corners[0].lon > s.corners[1].lon
                    ? " The upper-left corner (UL, first line, first column) lies east of UR."
                    : " The upper-left corner (UL, first line, first column) lies west of UR.";
    }
    return note + " North is up; the bar gives the ground scale.";
}

// The pointer to member lets one function draw omega, phi and kappa. With no samples the series is
// empty and the plot is still drawn, so the page keeps its layout.
std::string AnglePlot(const char* id, const char* name, double OrbitSample::*member,
                      const GenericPushbroomParams* params, double clock) {
    PlotSpec spec;
    spec.id = id;
    spec.title = name;
    spec.xLabel = "seconds from the sweep start";
    spec.yLabel = std::string(name) + " (deg)";
    spec.utcOrigin = clock;
    spec.height = 280;
    int32_t count = 0;
    const OrbitSample* samples = Samples(params, &count);
    PlotSeries series{"orbit samples", "#8e44ad", {}, {}, true, true, false};
    for (int32_t i = 0; i < count; ++i) {
        series.x.push_back(samples[i].time);
        // The samples hold radians: 0.5 is plotted as about 28.65 degrees.
        series.y.push_back(samples[i].*member * 180.0 / kPi);
    }
    spec.series.push_back(series);
    return SvgPlot(spec);
}

}  // namespace

bool EarthFixedToLatLon(const double point[3], double* latitudeDeg, double* longitudeDeg,
                        double* height) {
    const double x = point[0], y = point[1], z = point[2];
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return false;
    const double p = std::hypot(x, y);
    // The centre has no direction, so no latitude can be given. On this and the other false return
    // the outputs are left as they were.
    if (p == 0 && z == 0) return false;
    const double e2 = kFlattening * (2 - kFlattening);
    // This start is already exact for a point on the ellipsoid itself; the loop corrects it for
    // height.
    double lat = std::atan2(z, p * (1 - e2));
    // A fixed number of rounds with no convergence test. At or above the surface each round cuts
    // the error by a factor of about e2, 0.0067, or better, so eight go beyond what a double can
    // hold.
    for (int i = 0; i < 8; ++i) {
        const double s = std::sin(lat);
        const double n = kSemiMajor / std::sqrt(1 - e2 * s * s);
        lat = std::atan2(z + e2 * n * s, p);
    }
    // The latitude has changed since the last round, so its sine is taken again. The height
    // formula has no division by the cosine, so it holds at the poles, where p / cos(lat) would
    // break down.
    const double s = std::sin(lat);
    *height = p * std::cos(lat) + z * s - kSemiMajor * std::sqrt(1 - e2 * s * s);
    *latitudeDeg = lat * 180.0 / kPi;
    *longitudeDeg = std::atan2(y, x) * 180.0 / kPi;
    return true;
}

bool SecondsBetween(const UtcDateTime* from, const UtcDateTime* to, double* seconds) {
    // The null tests must come first, as Plausible takes references. On false the output is not
    // written; on true it is negative when `to` is the earlier time.
    if (from == nullptr || to == nullptr || !Plausible(*from) || !Plausible(*to)) return false;
    *seconds = SecondsOf(*to) - SecondsOf(*from);
    return true;
}

// Searches for exact tags and does not parse HTML: a body tag with attributes is not found, and
// the page then counts as having no body. A missing style block alone is no failure and just
// leaves the style empty.
std::string PageBody(const std::string& page, std::string* style) {
    style->clear();
    const size_t styleOpen = page.find("<style>");
    const size_t styleClose = page.find("</style>");
    if (styleOpen != std::string::npos && styleClose != std::string::npos &&
        styleClose > styleOpen) {
        *style = page.substr(styleOpen + 7, styleClose - styleOpen - 7);
    }
    const size_t bodyOpen = page.find("<body>");
    // Searched from the end, so the same text occurring earlier inside the body does not cut it
    // short.
    const size_t bodyClose = page.rfind("</body>");
    if (bodyOpen == std::string::npos || bodyClose == std::string::npos || bodyClose < bodyOpen) {
        // Style and body are given together or not at all, so the report does not take on the
        // rules of a window it does not show.
        style->clear();
        return "";
    }
    // The 6 is the length of "<body>", as the 7 above is that of "<style>"; both must change if
    // the tags searched for do.
    return page.substr(bodyOpen + 6, bodyClose - bodyOpen - 6);
}

namespace {

// A page built from a dataset read in part says so first, before any
// figure on it can be taken for a measurement.
std::string ProblemBox(const std::vector<std::string>& problems) {
    // With nothing to report the whole section is left out, heading included.
    if (problems.empty()) return "";
    std::string out = "<section class=\"report problems\" id=\"problems\"><h2>Incomplete report"
                      "</h2><p>Parts of this dataset could not be read; figures they feed are "
                      "missing or zero.</p><ul>";
    for (const std::string& problem : problems) out += "<li>" + HtmlEscape(problem) + "</li>";
    return out + "</ul></section>\n";
}

// Everything before the window's sections.
std::string PageHead(const ReportInput& input, const std::string& windowStyle) {
    const SensorMetaData* m = input.metadata;
    const SceneRecord* scene = m != nullptr ? m->scene : nullptr;
    const std::string sceneId = scene != nullptr ? Text(scene->sceneId) : "";

    // The style sheets go in unescaped because a style element holds raw text: an escaped ">" in a
    // selector would no longer match. The scene ID in the title is text and is escaped.
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" +
                      HtmlEscape("orvu report " + sceneId) + "</title><style>" + windowStyle +
                      kStyle + "</style></head><body>\n";
    out += "<header class=\"report\"><h1>Scene <span id=\"scene-id\">" + HtmlEscape(sceneId) +
           "</span></h1><div>" + HtmlEscape(input.datasetPath) + "</div></header>\n";
    out += ProblemBox(input.problems);
    out += CompletenessBox(input.recordSources, input.facts.readerProblems, input.leader);

    std::vector<Row> rows;
    // Keeps two cases apart: no metadata at all, and metadata whose data does not bear out a
    // sensor type.
    rows.push_back({"sensor", m == nullptr                 ? "absent"
                              : input.sensorShown.empty() ? "not known from the data"
                                                          : input.sensorShown});
    rows.push_back({"volume file", m != nullptr ? Text(m->sourceFileName) : ""});
    rows.push_back({"support file", m != nullptr ? Text(m->supportFileName) : ""});
    for (const auto& source : input.recordSources) rows.push_back({source.first, source.second});
    // Without a scene record these rows are left out, not shown as zeros that could be read as
    // measurements.
    if (scene != nullptr) {
        rows.push_back({"observation mode", Text(scene->observationMode)});
        rows.push_back({"rows x columns", std::to_string(scene->numRows) + " x " +
                                              std::to_string(scene->numColumns)});
        rows.push_back({"sweep start (UTC)", TimeText(scene->sweepStartUtc)});
        rows.push_back({"scene centre (UTC)", TimeText(scene->sceneCenterUtc)});
        rows.push_back({"scan line interval (s)", Fixed(scene->scanLineInterval, 9)});
    }
    int32_t nodeCount = 0, sampleCount = 0;
    // Called for the counts alone; the returned pointers are not needed here. Both counts are the
    // clipped ones, so they match what can be plotted and not what the record claims.
    Nodes(m, &nodeCount);
    Samples(input.params, &sampleCount);
    rows.push_back({"ephemeris nodes", std::to_string(nodeCount)});
    rows.push_back({"attitude nodes", m != nullptr && m->attitude != nullptr
                                          ? std::to_string(m->attitude->count) : "absent"});
    // Tells a missing parameter record from one that is there but holds no samples, which shows 0.
    rows.push_back({"orbit samples", input.params != nullptr ? std::to_string(sampleCount)
                                                             : "no parameter record"});
    out += "<section class=\"report\" id=\"scene\"><h2>Scene</h2>" + SummaryTable(rows);
    if (scene != nullptr) out += "<h2>Corners and centre</h2>" + CornerTable(*scene);
    out += "</section>\n";

    out += "<section class=\"report\" id=\"geometry\"><h2>Footprint and ground track</h2>"
           "<div class=\"plots\">" + FootprintPlot(m, input.params, input.facts.images) + "</div>"
           "<p class=\"note\">Corner and centre points from the scene record; the track is "
           "each orbit sample's Earth-fixed position as GRS80 latitude and longitude. " +
           HtmlEscape(PassNote(m, input.params)) + "</p>"
           "</section>\n";
    out += ImageFilesPanel(input.facts.images);
    // Taken once, so the three angle plots share one time origin. It is HUGE_VAL when the sweep
    // start is absent or not a date.
    const double clock = SweepStartClock(m);
    out += "<section class=\"report\" id=\"angles\"><h2>Omega, phi, kappa of the orbit samples"
           " (body to Earth-fixed)</h2><div class=\"plots\">" +
           AnglePlot("plot-omega", "omega", &OrbitSample::omega, input.params, clock) +
           AnglePlot("plot-phi", "phi", &OrbitSample::phi, input.params, clock) +
           AnglePlot("plot-kappa", "kappa", &OrbitSample::kappa, input.params, clock) +
           "</div></section>\n";
    out += AttitudePanel(m, input.params);
    out += OrbitPanel(m, input.params);
    out += GeolocationPanel(input.leader);

    // The section stays open for the window's markup; PageTail begins with the closing tag.
    out += "<section class=\"report\" id=\"window\"><h2>Metadata window</h2>";
    return out;
}

std::string PageTail(const ReportInput& input) {
    return "</section>\n<p class=\"note\">Written by orvu-host " + HtmlEscape(input.hostVersion) +
           ".</p></body></html>\n";
}

const char kNoWindow[] = "<p class=\"note\">The metadata window was not shown.</p>";

bool Put(const std::string& text, std::FILE* file) {
    // Empty text succeeds, as fwrite then returns 0 and the size is 0 as well.
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

}  // namespace

std::string ReportPage(const ReportInput& input) {
    std::string windowStyle;
    const std::string window = PageBody(input.windowPage, &windowStyle);
    // An empty window, whether none was given or its page had no usable body, is replaced by the
    // note, so the section is not left blank.
    return PageHead(input, windowStyle) + (window.empty() ? kNoWindow : window) + PageTail(input);
}

bool WriteReportPage(const ReportInput& input, std::FILE* file) {
    // The two ways take different fields: without a writer the window and its style come from
    // windowPage, and with one from windowStyle and writeWindow, while windowPage is ignored.
    if (!input.writeWindow) return Put(ReportPage(input), file);
    bool ok = Put(PageHead(input, input.windowStyle), file);
    // The first failure stops the rest, leaving a partial file for the caller to deal with. As
    // fwrite may only buffer, an error can also appear as late as the caller's flush or close.
    ok = ok && input.writeWindow(file);
    return ok && Put(PageTail(input), file);
}
