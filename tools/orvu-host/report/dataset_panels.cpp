#include "report/dataset_panels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "orbit/pushbroom_model.h"
#include "report/svg.h"

namespace {

std::string Cell(const std::string& text) { return "<td>" + HtmlEscape(text) + "</td>"; }

std::string Figure(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string List(const std::vector<std::string>& items) {
    std::string out = "<ul>";
    for (const auto& item : items) out += "<li>" + HtmlEscape(item) + "</li>";
    return out + "</ul>";
}

}  // namespace

std::string CompletenessBox(const std::vector<std::pair<std::string, std::string>>& sources,
                            const std::vector<std::string>& readerProblems) {
    std::string out = "<section class=\"report completeness\" id=\"completeness\"><h2>Where the "
                      "records came from</h2><table class=\"summary\" id=\"record-sources\">";
    out += "<tr><th>scene, ephemeris</th><td data-source=\"read\">read from the leader file</td></tr>";
    bool derived = false;
    for (const auto& s : sources) {
        const bool d = s.second.rfind("derived", 0) == 0;
        derived = derived || d;
        out += "<tr><th>" + HtmlEscape(s.first) + "</th><td data-source=\"" +
               (d ? "derived" : "read") + "\">" + HtmlEscape(s.second) + "</td></tr>";
    }
    out += "</table>";
    if (derived) {
        out += "<p class=\"derived\">Some records were derived, not read from the supplementary "
               "file: the model rests on the leader's geolocation and the instrument constants.</p>";
    }
    if (!readerProblems.empty()) {
        out += "<h3>What the reader found</h3><div id=\"reader-problems\">" + List(readerProblems) +
               "</div>";
    } else {
        out += "<p class=\"note\" id=\"reader-problems\">The reader found nothing wrong.</p>";
    }
    return out + "</section>\n";
}

std::string ImageFilesPanel(const std::vector<ImageFileRow>& images) {
    std::string out = "<section class=\"report\" id=\"image-files-section\"><h2>Image files</h2>"
                      "<table class=\"corners\" id=\"image-files\"><thead><tr><th>file</th>"
                      "<th>CCD or band</th><th>lines</th><th>pixels</th><th>bits</th>"
                      "<th>bytes</th><th>first line (UTC)</th></tr></thead><tbody>";
    for (const auto& r : images) {
        out += "<tr>" + Cell(r.name) + Cell(std::to_string(r.ccd)) + Cell(std::to_string(r.lines)) +
               Cell(std::to_string(r.pixels)) + Cell(std::to_string(r.bitsPerPixel)) +
               Cell(r.bytes < 0 ? "unknown" : std::to_string(r.bytes)) +
               Cell(UtcClock(r.firstLineSecondsOfDay, 6)) + "</tr>";
    }
    out += "</tbody></table>";
    if (images.empty()) out += "<p class=\"note\">No image file could be read.</p>";
    return out + "</section>\n";
}

std::vector<PlotSeries> FileSeams(const GenericPushbroomParams* params,
                                  const std::vector<ImageFileRow>& images) {
    constexpr int64_t kBorder = 16;
    std::vector<PlotSeries> out;
    PushbroomModel model;
    if (params == nullptr || images.size() < 2 || PushbroomModelInit(params, &model) != PUSHBROOM_OK)
        return out;
    int64_t width = 0;
    for (const auto& image : images) width += image.pixels - 2 * kBorder;
    if (width != params->numColumns) return out;
    double seam = 0;
    for (size_t k = 0; k + 1 < images.size(); ++k) {
        seam += static_cast<double>(images[k].pixels - 2 * kBorder);
        PlotSeries line{k == 0 ? "CCD file seams" : "", "#8e44ad", {}, {}, true, false, false};
        for (double row : {0.0, params->numRows - 1.0}) {
            double lat = 0, lon = 0;
            if (PushbroomImageToGround(&model, seam - 0.5, row, 0.0, &lat, &lon) != PUSHBROOM_OK) continue;
            line.x.push_back(lon);
            line.y.push_back(lat);
        }
        out.push_back(line);
    }
    return out;
}

GeolocationFigures CompareWithLeader(const GenericPushbroomParams* params,
                                     const std::vector<LeaderPoint>& grid,
                                     std::vector<double>* columnShift, std::vector<double>* rowShift) {
    GeolocationFigures f;
    PushbroomModel model;
    columnShift->assign(grid.size(), NAN);
    rowShift->assign(grid.size(), NAN);
    if (params == nullptr || PushbroomModelInit(params, &model) != PUSHBROOM_OK) return f;
    double sumMetres = 0, sumPixels = 0;
    for (size_t i = 0; i < grid.size(); ++i) {
        const LeaderPoint& p = grid[i];
        double lat = 0, lon = 0, u = 0, v = 0;
        if (PushbroomImageToGround(&model, p.column, p.row, 0.0, &lat, &lon) != PUSHBROOM_OK ||
            PushbroomGroundToImage(&model, p.latitude, p.longitude, 0.0, &u, &v, nullptr) != PUSHBROOM_OK)
            continue;
        double a[3], b[3];
        PushbroomEarthFixed(lat, lon, 0.0, a);
        PushbroomEarthFixed(p.latitude, p.longitude, 0.0, b);
        const double metres = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                                        (a[2] - b[2]) * (a[2] - b[2]));
        (*columnShift)[i] = u - p.column;
        (*rowShift)[i] = v - p.row;
        const double pixels = std::hypot(u - p.column, v - p.row);
        ++f.points;
        f.maxMetres = std::max(f.maxMetres, metres);
        f.maxPixels = std::max(f.maxPixels, pixels);
        sumMetres += metres * metres;
        sumPixels += pixels * pixels;
    }
    if (f.points > 0) {
        f.rmsMetres = std::sqrt(sumMetres / f.points);
        f.rmsPixels = std::sqrt(sumPixels / f.points);
    }
    return f;
}

// The largest round exaggeration (1, 2 or 5 times a power of ten, at
// least 1) that keeps every arrow within 0.4 of the grid's spacing along
// each axis.
double ArrowScale(const std::vector<LeaderPoint>& grid, const std::vector<double>& du,
                  const std::vector<double>& dv) {
    double columns = 0, rows = 0, biggestU = 0, biggestV = 0;
    size_t across = 1;
    for (size_t i = 0; i < grid.size(); ++i) {
        columns = std::max(columns, grid[i].column);
        rows = std::max(rows, grid[i].row);
        if (std::isfinite(du[i])) biggestU = std::max(biggestU, std::fabs(du[i]));
        if (std::isfinite(dv[i])) biggestV = std::max(biggestV, std::fabs(dv[i]));
    }
    while ((across + 1) * (across + 1) <= grid.size()) ++across;
    const double gaps = across > 1 ? static_cast<double>(across - 1) : 1.0;
    // The image's extent in pixels: a scene of one line is one pixel tall.
    const double room = std::min(biggestU > 0 ? 0.4 * (columns + 1) / gaps / biggestU : HUGE_VAL,
                                 biggestV > 0 ? 0.4 * (rows + 1) / gaps / biggestV : HUGE_VAL);
    if (!std::isfinite(room) || room < 1) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(room)));
    for (double step : {5.0, 2.0, 1.0}) {
        if (step * power <= room) return step * power;
    }
    return power;
}

std::string GeolocationPanel(const GenericPushbroomParams* params,
                             const std::vector<LeaderPoint>& grid) {
    std::vector<double> du, dv;
    const GeolocationFigures f = CompareWithLeader(params, grid, &du, &dv);
    // The exaggeration is a round 1, 2 or 5 times a power of ten that keeps
    // every arrow within two fifths of the grid's spacing along each axis,
    // so no arrow runs past its neighbours or out of the plot.
    const double scale = ArrowScale(grid, du, dv);
    PlotSpec spec;
    spec.id = "plot-geolocation";
    spec.title = "Leader polynomials less the model: arrows " + Figure("%.0f", scale) + " times their length";
    spec.xLabel = "column";
    spec.yLabel = "row (down)";
    spec.invertY = true;
    spec.width = 560;
    spec.height = 420;
    PlotSeries points{"grid points", "#2a4d7a", {}, {}, false, true, false};
    for (size_t i = 0; i < grid.size(); ++i) {
        if (!std::isfinite(du[i])) continue;
        points.x.push_back(grid[i].column);
        points.y.push_back(grid[i].row);
        spec.series.push_back(PlotSeries{"", "#c0392b", {grid[i].column, grid[i].column + scale * du[i]},
                                         {grid[i].row, grid[i].row + scale * dv[i]}, true, false, false});
    }
    spec.series.insert(spec.series.begin(), points);
    // The axes span the image itself, pixel edges included, so that arrows
    // are seen against the scene and not against their own length (an
    // empty plot still says "no data").
    double columns = 0, rows = 0;
    for (const auto& p : grid) {
        columns = std::max(columns, p.column);
        rows = std::max(rows, p.row);
    }
    if (f.points > 0) {
        spec.series.push_back(PlotSeries{"", "none", {-0.5, columns + 0.5}, {-0.5, rows + 0.5}, false, false, false});
    }
    std::string out = "<section class=\"report\" id=\"geolocation\"><h2>Model against the leader's "
                      "geolocation</h2><div class=\"plots\">" + SvgPlot(spec) + "</div>";
    out += "<table class=\"summary\" id=\"geolocation-figures\"><tr><th>points compared</th><td>" +
           std::to_string(f.points) + " of " + std::to_string(grid.size()) + "</td></tr>";
    if (f.points > 0) {
        out += "<tr><th>ground distance, max / RMS (m)</th><td>" + Figure("%.3f", f.maxMetres) +
               " / " + Figure("%.3f", f.rmsMetres) + "</td></tr><tr><th>image distance, max / RMS "
               "(px)</th><td>" + Figure("%.4f", f.maxPixels) + " / " + Figure("%.4f", f.rmsPixels) +
               "</td></tr>";
    }
    out += "</table><p class=\"note\">Each grid pixel's point from the leader's image-to-ground "
           "polynomial of its CCD or band, taken at height 0 above GRS80, against the model's "
           "ground point of that pixel at height 0, and projected back into the image; arrows "
           "drawn " + Figure("%.0f", scale) + " times their length (" + Figure("%.4f", f.maxPixels) +
           " px at most).</p></section>\n";
    return out;
}
