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

std::string GeolocationPanel(const GenericPushbroomParams* params,
                             const std::vector<LeaderPoint>& grid) {
    std::vector<double> du, dv;
    const GeolocationFigures f = CompareWithLeader(params, grid, &du, &dv);
    PlotSpec spec;
    spec.id = "plot-geolocation";
    spec.title = "Leader polynomials less the model, in pixels";
    spec.xLabel = "column";
    spec.yLabel = "row (down)";
    spec.invertY = true;
    spec.width = 560;
    spec.height = 420;
    // Arrows long enough to see: the largest a fifth of the grid spacing.
    double span = 1;
    for (const auto& p : grid) span = std::max({span, p.column, p.row});
    const double scale = f.maxPixels > 0 ? span / 40.0 / f.maxPixels : 1.0;
    PlotSeries points{"grid points", "#2a4d7a", {}, {}, false, true, false};
    for (size_t i = 0; i < grid.size(); ++i) {
        if (!std::isfinite(du[i])) continue;
        points.x.push_back(grid[i].column);
        points.y.push_back(grid[i].row);
        spec.series.push_back(PlotSeries{"", "#c0392b", {grid[i].column, grid[i].column + scale * du[i]},
                                         {grid[i].row, grid[i].row + scale * dv[i]}, true, false, false});
    }
    spec.series.insert(spec.series.begin(), points);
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
           "drawn " + Figure("%.3g", scale) + " times their length.</p></section>\n";
    return out;
}
