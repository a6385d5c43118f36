#include "report_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include "core/terminal_text.h"


namespace {

constexpr int kLeft = 78, kRight = 12, kTitle = 24, kLegendRow = 14, kBottom = 44;
constexpr double kPi = 3.14159265358979323846;

struct Range {
    double low = HUGE_VAL, high = -HUGE_VAL;
    bool empty() const { return !(low <= high); }
    void add(double v) {
        if (!std::isfinite(v)) return;
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // A flat or empty range grows so the axis still has a span.
    void widen() {
        if (empty()) { low = 0; high = 1; return; }
        double span = high - low;
        double pad = span > 0 ? span * 0.05 : std::max(std::fabs(low) * 1e-6, 1e-9);
        low -= pad;
        high += pad;
    }
};

std::string Number(double value, int decimals) {
    decimals = std::clamp(decimals, 0, 12);
    // No "-0.00": what rounds to zero prints as zero.
    if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

std::string Coord(double value) { return Number(value, 2); }

// Decimals that tell ticks `step` apart.
int DecimalsFor(double step) {
    if (!(step > 0)) return 0;
    int d = static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    return std::max(d, 0);
}

}  // namespace

// Controls from a dataset are shown in their visible form (terminal_text.h).
std::string HtmlEscape(const std::string& raw) {
    const std::string text = TerminalSafe(raw);
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

std::vector<double> PlotTicks(double low, double high, int count) {
    std::vector<double> ticks;
    if (!std::isfinite(low) || !std::isfinite(high) || !(high > low) || count < 2) return ticks;
    const double raw = (high - low) / count;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = magnitude;
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = factor * magnitude;
        if (step >= raw) break;
    }
    const double first = std::ceil(low / step - 1e-9);
    for (double k = first; k * step <= high + step * 1e-9 && ticks.size() < 50; k += 1) {
        ticks.push_back(k * step);
    }
    return ticks;
}

std::string SvgPlot(const PlotSpec& spec) {
    Range xs, ys;
    for (const auto& s : spec.series) {
        const size_t n = std::min(s.x.size(), s.y.size());
        for (size_t i = 0; i < n; ++i) {
            if (std::isfinite(s.x[i]) && std::isfinite(s.y[i])) {
                xs.add(s.x[i]);
                ys.add(s.y[i]);
            }
        }
    }
    const bool hasData = !xs.empty();
    // Legend entries in rows between the title and the frame, never over data.
    struct Entry { const PlotSeries* series; int x, row; };
    std::vector<Entry> legend;
    int legendX = kLeft, legendRows = 0;
    for (const auto& s : spec.series) {
        if (s.name.empty()) continue;
        const int width = 22 + static_cast<int>(s.name.size()) * 6;
        if (legendRows == 0 || (legendX + width > spec.width - kRight && legendX > kLeft)) {
            ++legendRows;
            legendX = kLeft;
        }
        legend.push_back(Entry{&s, legendX, legendRows - 1});
        legendX += width + 8;
    }
    const int kTop = kTitle + legendRows * kLegendRow + 4;
    xs.widen();
    ys.widen();
    const double plotW = spec.width - kLeft - kRight;
    const double plotH = spec.height - kTop - kBottom;
    if (spec.geographic && hasData) {
        // Equal ground scale: one degree of longitude is cos(lat) of one of latitude.
        const double c = std::max(std::cos((ys.low + ys.high) / 2 * kPi / 180), 0.05);
        const double xSpan = (xs.high - xs.low) * c, ySpan = ys.high - ys.low;
        if (xSpan / plotW > ySpan / plotH) {
            const double grow = (xSpan / plotW * plotH - ySpan) / 2;
            ys.low -= grow;
            ys.high += grow;
        } else {
            const double grow = (ySpan / plotH * plotW / c - (xs.high - xs.low)) / 2;
            xs.low -= grow;
            xs.high += grow;
        }
    }
    auto px = [&](double x) { return kLeft + (x - xs.low) / (xs.high - xs.low) * plotW; };
    auto py = [&](double y) { return kTop + (ys.high - y) / (ys.high - ys.low) * plotH; };

    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"" + HtmlEscape(spec.id) +
                      "\" class=\"plot\" width=\"" + std::to_string(spec.width) + "\" height=\"" +
                      std::to_string(spec.height) + "\" viewBox=\"0 0 " +
                      std::to_string(spec.width) + " " + std::to_string(spec.height) +
                      "\" role=\"img\"><title>" + HtmlEscape(spec.title) + "</title>";
    out += "<text class=\"ptitle\" x=\"" + std::to_string(spec.width / 2) +
           "\" y=\"16\" text-anchor=\"middle\">" + HtmlEscape(spec.title) + "</text>";
    out += "<rect class=\"frame\" x=\"" + std::to_string(kLeft) + "\" y=\"" +
           std::to_string(kTop) + "\" width=\"" + Coord(plotW) + "\" height=\"" + Coord(plotH) +
           "\" fill=\"#fff\" stroke=\"#888\"/>";
    const auto xTicks = PlotTicks(xs.low, xs.high, 5);
    const auto yTicks = PlotTicks(ys.low, ys.high, 5);
    const int xDecimals = xTicks.size() > 1 ? DecimalsFor(xTicks[1] - xTicks[0]) : 0;
    const int yDecimals = yTicks.size() > 1 ? DecimalsFor(yTicks[1] - yTicks[0]) : 0;
    for (double t : xTicks) {
        const std::string x = Coord(px(t));
        out += "<line x1=\"" + x + "\" y1=\"" + std::to_string(kTop) + "\" x2=\"" + x +
               "\" y2=\"" + Coord(kTop + plotH) + "\" stroke=\"#e2e2e2\"/>";
        out += "<text class=\"tick\" x=\"" + x + "\" y=\"" + Coord(kTop + plotH + 14) +
               "\" text-anchor=\"middle\">" + Number(t, xDecimals) + "</text>";
    }
    for (double t : yTicks) {
        const std::string y = Coord(py(t));
        out += "<line x1=\"" + std::to_string(kLeft) + "\" y1=\"" + y + "\" x2=\"" +
               Coord(kLeft + plotW) + "\" y2=\"" + y + "\" stroke=\"#e2e2e2\"/>";
        out += "<text class=\"tick\" x=\"" + std::to_string(kLeft - 4) + "\" y=\"" + y +
               "\" dy=\"0.35em\" text-anchor=\"end\">" + Number(t, yDecimals) + "</text>";
    }
    out += "<text class=\"axis\" x=\"" + Coord(kLeft + plotW / 2) + "\" y=\"" +
           std::to_string(spec.height - 6) + "\" text-anchor=\"middle\">" +
           HtmlEscape(spec.xLabel) + "</text>";
    out += "<text class=\"axis\" transform=\"translate(12 " + Coord(kTop + plotH / 2) +
           ") rotate(-90)\" text-anchor=\"middle\">" + HtmlEscape(spec.yLabel) + "</text>";
    if (!hasData) {
        out += "<text class=\"note\" x=\"" + Coord(kLeft + plotW / 2) + "\" y=\"" +
               Coord(kTop + plotH / 2) + "\" text-anchor=\"middle\">no data</text>";
    }
    for (const auto& s : spec.series) {
        const size_t n = std::min(s.x.size(), s.y.size());
        std::string points;
        size_t drawn = 0;
        for (size_t i = 0; i < n; ++i) {
            if (!std::isfinite(s.x[i]) || !std::isfinite(s.y[i])) continue;
            points += (drawn++ ? " " : "") + Coord(px(s.x[i])) + "," + Coord(py(s.y[i]));
        }
        const std::string name = HtmlEscape(s.name);
        out += "<g class=\"series\" data-series=\"" + name + "\" data-points=\"" +
               std::to_string(drawn) + "\">";
        if (s.line && drawn > 1) {
            out += std::string(s.closed ? "<polygon" : "<polyline") + " points=\"" + points +
                   "\" fill=\"" + (s.closed ? "rgba(42,77,122,0.12)" : "none") + "\" stroke=\"" +
                   HtmlEscape(s.color) + "\" stroke-width=\"1.6\"/>";
        }
        if (s.markers) {
            for (size_t i = 0; i < n; ++i) {
                if (!std::isfinite(s.x[i]) || !std::isfinite(s.y[i])) continue;
                out += "<circle cx=\"" + Coord(px(s.x[i])) + "\" cy=\"" + Coord(py(s.y[i])) +
                       "\" r=\"2.6\" fill=\"" + HtmlEscape(s.color) + "\"/>";
            }
        }
        out += "</g>";
    }
    for (const auto& e : legend) {
        const int y = kTitle + e.row * kLegendRow + 10;
        out += "<rect x=\"" + std::to_string(e.x) + "\" y=\"" + std::to_string(y - 8) +
               "\" width=\"10\" height=\"10\" fill=\"" + HtmlEscape(e.series->color) +
               "\"/><text class=\"legend\" x=\"" + std::to_string(e.x + 14) + "\" y=\"" +
               std::to_string(y) + "\">" + HtmlEscape(e.series->name) + "</text>";
    }
    out += "</svg>";
    return out;
}
