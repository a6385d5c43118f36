// Inline SVG line plots for the HTML report: axes with rounded ticks, one
// or more series drawn as lines and/or markers. No scripts, no network.
#ifndef ORVU_HOST_REPORT_SVG_H
#define ORVU_HOST_REPORT_SVG_H

#include <cmath>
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

// A text placed at a data point (e.g. a corner's name).
struct PlotLabel {
    double x = 0, y = 0;
    std::string text;
};

struct PlotSpec {
    std::string id;            // the svg element's id
    std::string title;
    std::string xLabel, yLabel;
    int width = 420, height = 260;
    // Scales the x axis by cos(mean y in degrees) so a longitude/latitude
    // plot keeps ground distances in proportion.
    bool geographic = false;
    // Geographic plots only: a scale bar in kilometres and a north arrow.
    bool mapFurniture = false;
    // Larger y further down, as image rows run.
    bool invertY = false;
    // When finite, x is seconds from an instant whose UTC time of day is
    // this many seconds: the ticks are labelled in UTC, with x below.
    double utcOrigin = HUGE_VAL;
    std::vector<PlotSeries> series;
    std::vector<PlotLabel> labels;
};

// "hh:mm:ss.s" of a time of day in seconds, wrapped into one day, with as
// many decimals as asked.
std::string UtcClock(double secondsOfDay, int decimals);

// Rounded tick values covering [low, high] (about `count` of them).
std::vector<double> PlotTicks(double low, double high, int count);

// The <svg> element; with no finite point it holds the axes and a note.
std::string SvgPlot(const PlotSpec& spec);

// Text with &, <, >, " escaped for HTML and SVG.
std::string HtmlEscape(const std::string& text);

#endif
