// Inline SVG line plots for the HTML report: axes with rounded ticks, one
// or more series drawn as lines and/or markers. No scripts, no network.
#ifndef ORVU_HOST_REPORT_SVG_H
#define ORVU_HOST_REPORT_SVG_H

#include <string>
#include <vector>

struct PlotSeries {
    std::string name;          // shown in the legend
    std::string color;         // a CSS colour
    std::vector<double> x, y;  // same length; non-finite points are skipped
    bool line = true;
    bool markers = false;
    bool closed = false;       // joins the last point to the first (a polygon)
};

struct PlotSpec {
    std::string id;            // the svg element's id
    std::string title;
    std::string xLabel, yLabel;
    int width = 420, height = 260;
    // Scales the x axis by cos(mean y in degrees) so a longitude/latitude
    // plot keeps ground distances in proportion.
    bool geographic = false;
    std::vector<PlotSeries> series;
};

// Rounded tick values covering [low, high] (about `count` of them).
std::vector<double> PlotTicks(double low, double high, int count);

// The <svg> element; with no finite point it holds the axes and a note.
std::string SvgPlot(const PlotSpec& spec);

// Text with &, <, >, " escaped for HTML and SVG.
std::string HtmlEscape(const std::string& text);

#endif
