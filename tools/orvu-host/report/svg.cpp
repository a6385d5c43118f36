#include "report/svg.h"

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

namespace {

constexpr int kUtcBottom = 58;

// Where data lands on the canvas: the ranges after widening and the frame.
struct Canvas {
    Range xs, ys;
    int top = 0;
    double plotW = 0, plotH = 0;
    bool hasData = false;
    bool invertY = false;
    double px(double x) const { return kLeft + (x - xs.low) / (xs.high - xs.low) * plotW; }
    double py(double y) const {
        const double fromTop = invertY ? y - ys.low : ys.high - y;
        return top + fromTop / (ys.high - ys.low) * plotH;
    }
};

struct LegendEntry {
    const PlotSeries* series;
    int x, row;
};

bool Finite(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

// Legend entries in rows between the title and the frame, never over data.
std::vector<LegendEntry> LayOutLegend(const PlotSpec& spec, int* rows) {
    std::vector<LegendEntry> legend;
    int x = kLeft;
    *rows = 0;
    for (const auto& s : spec.series) {
        if (s.name.empty()) continue;
        const int width = 22 + static_cast<int>(s.name.size()) * 6;
        if (*rows == 0 || (x + width > spec.width - kRight && x > kLeft)) {
            ++*rows;
            x = kLeft;
        }
        legend.push_back(LegendEntry{&s, x, *rows - 1});
        x += width + 8;
    }
    return legend;
}

// Equal ground scale: one degree of longitude is cos(lat) of one of latitude.
void KeepGroundProportions(Canvas* c) {
    const double cosLat = std::max(std::cos((c->ys.low + c->ys.high) / 2 * kPi / 180), 0.05);
    const double xSpan = (c->xs.high - c->xs.low) * cosLat, ySpan = c->ys.high - c->ys.low;
    if (xSpan / c->plotW > ySpan / c->plotH) {
        const double grow = (xSpan / c->plotW * c->plotH - ySpan) / 2;
        c->ys.low -= grow;
        c->ys.high += grow;
    } else {
        const double grow = (ySpan / c->plotH * c->plotW / cosLat - (c->xs.high - c->xs.low)) / 2;
        c->xs.low -= grow;
        c->xs.high += grow;
    }
}

Canvas LayOutCanvas(const PlotSpec& spec, int legendRows) {
    Canvas c;
    for (const auto& s : spec.series) {
        const size_t n = std::min(s.x.size(), s.y.size());
        for (size_t i = 0; i < n; ++i) {
            if (!Finite(s.x[i], s.y[i])) continue;
            c.xs.add(s.x[i]);
            c.ys.add(s.y[i]);
        }
    }
    c.hasData = !c.xs.empty();
    c.invertY = spec.invertY;
    c.top = kTitle + legendRows * kLegendRow + 4;
    c.xs.widen();
    c.ys.widen();
    const int bottom = std::isfinite(spec.utcOrigin) ? kUtcBottom : kBottom;
    c.plotW = spec.width - kLeft - kRight;
    c.plotH = spec.height - c.top - bottom;
    if (spec.geographic && c.hasData) KeepGroundProportions(&c);
    return c;
}

std::string Text(double x, double y, const std::string& cssClass, const char* anchor,
                 const std::string& content, const std::string& extra = "") {
    return "<text class=\"" + cssClass + "\" x=\"" + Coord(x) + "\" y=\"" + Coord(y) +
           "\" text-anchor=\"" + anchor + "\"" + extra + ">" + content + "</text>";
}

// Tick text's width, at the 10 px of the page's tick style (about 6.2 px a
// character, a little more than the font's mean).
double TextWidth(const std::string& text) { return 6.4 * static_cast<double>(text.size()); }

// Where a label centred on its tick would leave the picture, it ends (or
// starts) at the tick instead, so it is never clipped.
const char* AnchorInside(double x, double width, double canvasWidth, double* start) {
    *start = x - width / 2;
    if (*start < 2) {
        *start = x;
        return "start";
    }
    if (*start + width > canvasWidth - 2) {
        *start = x - width;
        return "end";
    }
    return "middle";
}

std::string XTicks(const PlotSpec& spec, const Canvas& c) {
    const auto ticks = PlotTicks(c.xs.low, c.xs.high, 5);
    const int decimals = ticks.size() > 1 ? DecimalsFor(ticks[1] - ticks[0]) : 0;
    const bool utc = std::isfinite(spec.utcOrigin);
    std::string out;
    double lastEnd = -HUGE_VAL;  // the right edge of the last label drawn
    for (double t : ticks) {
        const double x = c.px(t);
        out += "<line x1=\"" + Coord(x) + "\" y1=\"" + std::to_string(c.top) + "\" x2=\"" +
               Coord(x) + "\" y2=\"" + Coord(c.top + c.plotH) + "\" stroke=\"#e2e2e2\"/>";
        const std::string main = utc ? UtcClock(spec.utcOrigin + t, decimals) : Number(t, decimals);
        const std::string below = utc ? Number(t, decimals) : "";
        const double width = std::max(TextWidth(main), TextWidth(below));
        double start = 0;
        const char* anchor = AnchorInside(x, width, spec.width, &start);
        // A label that would touch the one before it is left out; its line stays.
        if (start < lastEnd + 6) continue;
        lastEnd = start + width;
        const double y = c.top + c.plotH + 14;
        out += Text(x, y, utc ? "tick utc" : "tick", anchor, main);
        if (utc) out += Text(x, y + 13, "tick secondary", anchor, below);
    }
    return out;
}

std::string YTicks(const Canvas& c) {
    const auto ticks = PlotTicks(c.ys.low, c.ys.high, 5);
    const int decimals = ticks.size() > 1 ? DecimalsFor(ticks[1] - ticks[0]) : 0;
    std::string out;
    for (double t : ticks) {
        const std::string y = Coord(c.py(t));
        out.append("<line x1=\"").append(std::to_string(kLeft)).append("\" y1=\"").append(y);
        out.append("\" x2=\"").append(Coord(kLeft + c.plotW)).append("\" y2=\"").append(y);
        out.append("\" stroke=\"#e2e2e2\"/>");
        // A label at the frame's foot would meet the first x label: its line stays.
        if (c.py(t) > c.top + c.plotH - 9) continue;
        out += Text(kLeft - 4, c.py(t), "tick", "end", Number(t, decimals), " dy=\"0.35em\"");
    }
    return out;
}

std::string AxisLabels(const PlotSpec& spec, const Canvas& c) {
    std::string x = HtmlEscape(spec.xLabel);
    if (std::isfinite(spec.utcOrigin)) x = "UTC; below: " + x;
    std::string out = Text(kLeft + c.plotW / 2, spec.height - 6, "axis", "middle", x);
    out += "<text class=\"axis\" transform=\"translate(12 " + Coord(c.top + c.plotH / 2) +
           ") rotate(-90)\" text-anchor=\"middle\">" + HtmlEscape(spec.yLabel) + "</text>";
    return out;
}

std::string Series(const PlotSeries& s, const Canvas& c) {
    const size_t n = std::min(s.x.size(), s.y.size());
    std::string points, markers;
    size_t drawn = 0;
    for (size_t i = 0; i < n; ++i) {
        if (!Finite(s.x[i], s.y[i])) continue;
        const std::string x = Coord(c.px(s.x[i])), y = Coord(c.py(s.y[i]));
        if (drawn++ != 0) points += ' ';
        points.append(x).append(",").append(y);
        if (s.markers) {
            markers.append("<circle cx=\"").append(x).append("\" cy=\"").append(y);
            markers.append("\" r=\"2.6\" fill=\"").append(HtmlEscape(s.color)).append("\"/>");
        }
    }
    std::string out = "<g class=\"series\" data-series=\"" + HtmlEscape(s.name) +
                      "\" data-points=\"" + std::to_string(drawn) + "\">";
    if (s.line && drawn > 1) {
        out += std::string(s.closed ? "<polygon" : "<polyline") + " points=\"" + points +
               "\" fill=\"" + (s.closed ? "rgba(42,77,122,0.12)" : "none") + "\" stroke=\"" +
               HtmlEscape(s.color) + "\" stroke-width=\"1.6\"/>";
    }
    return out + markers + "</g>";
}

std::string Legend(const std::vector<LegendEntry>& legend) {
    std::string out;
    for (const auto& e : legend) {
        const int y = kTitle + e.row * kLegendRow + 10;
        out += "<rect x=\"" + std::to_string(e.x) + "\" y=\"" + std::to_string(y - 8) +
               "\" width=\"10\" height=\"10\" fill=\"" + HtmlEscape(e.series->color) + "\"/>" +
               Text(e.x + 14, y, "legend", "start", HtmlEscape(e.series->name));
    }
    return out;
}

// Point labels (a footprint's corners): labels whose points fall within a
// few pixels of each other (the corners of a scene one line long) are
// joined into one, "UL/LL"; each is placed beside its point on the side
// that keeps it inside the frame.
std::string Labels(const PlotSpec& spec, const Canvas& c) {
    struct Placed {
        double x, y;
        std::string text;
    };
    std::vector<Placed> placed;
    for (const auto& l : spec.labels) {
        if (!Finite(l.x, l.y)) continue;
        const double x = c.px(l.x), y = c.py(l.y);
        auto near = std::find_if(placed.begin(), placed.end(), [&](const Placed& p) {
            return std::hypot(p.x - x, p.y - y) < 14;
        });
        if (near != placed.end()) {
            near->text += "/" + l.text;
        } else {
            placed.push_back({x, y, l.text});
        }
    }
    std::string out;
    const double right = kLeft + c.plotW, bottom = c.top + c.plotH;
    for (const Placed& p : placed) {
        const double width = 7.5 * static_cast<double>(p.text.size());
        const bool left = p.x + 4 + width > right - 2;
        const bool below = p.y - 16 < c.top;
        const double y = below ? std::min(p.y + 14, bottom - 2) : p.y - 4;
        out += Text(left ? p.x - 4 : p.x + 4, y, "plabel", left ? "end" : "start", HtmlEscape(p.text));
    }
    return out;
}

// A round length of about a fifth of the frame's width, and a north arrow.
std::string MapFurniture(const Canvas& c) {
    const double midLat = (c.ys.low + c.ys.high) / 2 * kPi / 180;
    const double kmPerPixel = (c.xs.high - c.xs.low) / c.plotW * 111.32 * std::cos(midLat);
    if (!(kmPerPixel > 0) || !std::isfinite(kmPerPixel)) return "";
    const auto ticks = PlotTicks(0, kmPerPixel * c.plotW / 4, 2);
    if (ticks.size() < 2) return "";
    const double km = ticks[1];
    const double length = km / kmPerPixel;
    const double x0 = kLeft + 10, y0 = c.top + c.plotH - 12;
    std::string out = "<g class=\"scalebar\" data-km=\"" + Number(km, DecimalsFor(km)) + "\">";
    out += "<rect x=\"" + Coord(x0) + "\" y=\"" + Coord(y0 - 3) + "\" width=\"" +
           Coord(length) + "\" height=\"4\" fill=\"#111\"/>";
    out += Text(x0 + length / 2, y0 - 7, "scale", "middle", Number(km, DecimalsFor(km)) + " km");
    out += "</g>";
    const double nx = kLeft + c.plotW - 16, ny = c.top + 10;
    out += "<g class=\"north\"><polygon points=\"" + Coord(nx) + "," + Coord(ny) + " " +
           Coord(nx - 5) + "," + Coord(ny + 16) + " " + Coord(nx + 5) + "," + Coord(ny + 16) +
           "\" fill=\"#111\"/>" + Text(nx, ny + 28, "scale", "middle", "N") + "</g>";
    return out;
}

}  // namespace

std::string UtcClock(double secondsOfDay, int decimals) {
    if (!std::isfinite(secondsOfDay)) return "";
    decimals = std::clamp(decimals, 0, 6);
    double s = std::fmod(secondsOfDay, 86400.0);
    if (s < 0) s += 86400.0;
    // Round once, so 59.96 s never prints as "60.0".
    const double scale = std::pow(10.0, decimals);
    const long long units = std::llround(s * scale) % static_cast<long long>(86400.0 * scale);
    const long long whole = units / static_cast<long long>(scale);
    const double fraction = static_cast<double>(units % static_cast<long long>(scale)) / scale;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%0*.*f", whole / 3600, whole / 60 % 60,
                  decimals > 0 ? decimals + 3 : 2, decimals,
                  static_cast<double>(whole % 60) + fraction);
    return buffer;
}

std::string SvgPlot(const PlotSpec& spec) {
    int legendRows = 0;
    const std::vector<LegendEntry> legend = LayOutLegend(spec, &legendRows);
    const Canvas c = LayOutCanvas(spec, legendRows);
    const std::string w = std::to_string(spec.width), h = std::to_string(spec.height);
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"" + HtmlEscape(spec.id) +
                      "\" class=\"plot\" width=\"" + w + "\" height=\"" + h +
                      "\" viewBox=\"0 0 " + w + " " + h + "\" role=\"img\"><title>" +
                      HtmlEscape(spec.title) + "</title>";
    out += Text(spec.width / 2.0, 16, "ptitle", "middle", HtmlEscape(spec.title));
    out += "<rect class=\"frame\" x=\"" + std::to_string(kLeft) + "\" y=\"" +
           std::to_string(c.top) + "\" width=\"" + Coord(c.plotW) + "\" height=\"" +
           Coord(c.plotH) + "\" fill=\"#fff\" stroke=\"#888\"/>";
    out += XTicks(spec, c) + YTicks(c) + AxisLabels(spec, c);
    if (!c.hasData) {
        out += Text(kLeft + c.plotW / 2, c.top + c.plotH / 2, "note", "middle", "no data");
    }
    for (const auto& s : spec.series) out += Series(s, c);
    if (c.hasData) out += Labels(spec, c);
    if (c.hasData && spec.geographic && spec.mapFurniture) out += MapFurniture(c);
    return out + Legend(legend) + "</svg>";
}
