#include "report/dataset_panels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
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

namespace {

// The box's word on the model against the leader's geolocation.
std::string AgreementPart(const LeaderAgreement& a) {
    if (a.points == 0) {
        return "<p class=\"note\" id=\"leader-agreement\">The model could not be compared with the "
               "leader's geolocation.</p>";
    }
    std::string out = "<table class=\"summary\" id=\"leader-agreement\"><tr><th>model against the "
                      "leader's geolocation, max / RMS</th><td>" +
                      Figure("%.4g", a.maxPixels) + " / " + Figure("%.4g", a.rmsPixels) + " px, " +
                      Figure("%.4g", a.maxMetres) + " / " + Figure("%.4g", a.rmsMetres) + " m</td></tr></table>";
    const std::vector<std::string> problems = AgreementProblems(a);
    if (!problems.empty()) out += "<div id=\"leader-problems\">" + List(problems) + "</div>";
    return out;
}

}  // namespace

std::string CompletenessBox(const std::vector<std::pair<std::string, std::string>>& sources,
                            const std::vector<std::string>& readerProblems, const LeaderAgreement& agreement) {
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
    return out + AgreementPart(agreement) + "</section>\n";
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

namespace {

std::string FilesTable(const LeaderAgreement& a) {
    std::string out = "<table class=\"corners\" id=\"geolocation-files\"><thead><tr><th>file</th><th>" +
                      std::string(a.bands ? "band" : "CCD") +
                      "</th><th>points</th><th>max (px)</th><th>RMS (px)</th><th>max (m)</th><th>RMS (m)</th>"
                      "<th>offset along (px)</th><th>offset across (px)</th></tr></thead><tbody>";
    for (const FileAgreement& f : a.files) {
        out += "<tr>" + Cell(f.name) + Cell(std::to_string(f.ccd)) + Cell(std::to_string(f.points));
        if (f.points > 0) {
            out += Cell(Figure("%.4f", f.maxPixels)) + Cell(Figure("%.4f", f.rmsPixels)) +
                   Cell(Figure("%.3f", f.maxMetres)) + Cell(Figure("%.3f", f.rmsMetres)) +
                   Cell(Figure("%+.4f", f.alongPixels)) + Cell(Figure("%+.4f", f.acrossPixels));
        }
        out += "</tr>";
    }
    return out + "</tbody></table>";
}

// The grid's spacing along one axis: the median gap between its distinct
// values (the files' grids meet closer at their seams), or `whole` when
// there is but one value (a scene of one line).
double TypicalGap(std::vector<double> values, double whole) {
    std::sort(values.begin(), values.end());
    std::vector<double> gaps;
    for (size_t i = 1; i < values.size(); ++i) {
        if (values[i] > values[i - 1]) gaps.push_back(values[i] - values[i - 1]);
    }
    if (gaps.empty()) return whole;
    const auto middle = gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2);
    std::nth_element(gaps.begin(), middle, gaps.end());
    return *middle;
}

// The largest round exaggeration (1, 2 or 5 times a power of ten, at
// least 1) that keeps every arrow within 0.4 of the grid's spacing along
// each axis, so no arrow runs past its neighbours or out of the plot.
double ArrowScale(const std::vector<LeaderGridPoint>& grid) {
    std::vector<double> columns, rows;
    double biggestU = 0, biggestV = 0, lastColumn = 0, lastRow = 0;
    for (const LeaderGridPoint& p : grid) {
        if (!p.compared) continue;
        columns.push_back(p.column);
        rows.push_back(p.row);
        lastColumn = std::max(lastColumn, p.column);
        lastRow = std::max(lastRow, p.row);
        biggestU = std::max(biggestU, std::fabs(p.columnShift));
        biggestV = std::max(biggestV, std::fabs(p.rowShift));
    }
    // A scene of one line is one pixel tall.
    const double room =
        std::min(biggestU > 0 ? 0.4 * TypicalGap(columns, lastColumn + 1) / biggestU : HUGE_VAL,
                 biggestV > 0 ? 0.4 * TypicalGap(rows, lastRow + 1) / biggestV : HUGE_VAL);
    if (!std::isfinite(room) || room < 1) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(room)));
    for (double step : {5.0, 2.0, 1.0}) {
        if (step * power <= room) return step * power;
    }
    return power;
}

}  // namespace

std::string GeolocationPanel(const LeaderAgreement& agreement) {
    std::vector<LeaderGridPoint> grid;
    for (const FileAgreement& f : agreement.files) grid.insert(grid.end(), f.grid.begin(), f.grid.end());
    const LeaderAgreement& f = agreement;
    const double scale = ArrowScale(grid);
    PlotSpec spec;
    spec.id = "plot-geolocation";
    spec.title = "Leader polynomials less the model: arrows " + Figure("%.0f", scale) + " times their length";
    spec.xLabel = "column";
    spec.yLabel = "row (down)";
    spec.invertY = true;
    spec.width = 560;
    spec.height = 420;
    PlotSeries points{"grid points", "#2a4d7a", {}, {}, false, true, false};
    for (const LeaderGridPoint& p : grid) {
        if (!p.compared) continue;
        points.x.push_back(p.column);
        points.y.push_back(p.row);
        spec.series.push_back(PlotSeries{"", "#c0392b", {p.column, p.column + scale * p.columnShift},
                                         {p.row, p.row + scale * p.rowShift}, true, false, false});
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
    out += "</table>" + FilesTable(agreement);
    out += "<p class=\"note\">Each image file's own image-to-ground polynomial (its CCD's or band's), on " +
           std::to_string(agreement.gridSize) + " x " + std::to_string(agreement.gridSize) +
           " points over the file's columns, taken at height " + Figure("%g", agreement.height) +
           " m above GRS80, against the model's ground point of that pixel at the same height, and "
           "projected back into the image; the offsets are the mean of where the model puts the "
           "polynomial's points less their pixels, along track in rows and across in columns; arrows "
           "drawn " + Figure("%.0f", scale) + " times their length (" + Figure("%.4f", f.maxPixels) +
           " px at most).</p></section>\n";
    return out;
}
