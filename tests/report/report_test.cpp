// The report's pieces on records built here: plots, geodesy, time
// differences, the page's contents and the terminal-only progress line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "report_page.h"
#include "report_progress.h"
#include "report_svg.h"

namespace {

constexpr double kA = 6378137.0;
constexpr double kF = 1.0 / 298.257222101;
constexpr double kDeg = 3.14159265358979323846 / 180.0;

// Forward GRS80 conversion, written out here independently of the report.
void Forward(double latDeg, double lonDeg, double h, double out[3]) {
    const double e2 = kF * (2 - kF);
    const double lat = latDeg * kDeg, lon = lonDeg * kDeg;
    const double n = kA / std::sqrt(1 - e2 * std::sin(lat) * std::sin(lat));
    out[0] = (n + h) * std::cos(lat) * std::cos(lon);
    out[1] = (n + h) * std::cos(lat) * std::sin(lon);
    out[2] = (n * (1 - e2) + h) * std::sin(lat);
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(ReportGeodesy, RecoversLatitudeLongitudeAndHeight) {
    const double cases[][3] = {{54.367, 141.79, 691650.0}, {-33.5, -70.25, 0.0},
                               {0.0, 180.0, 1000.0}, {81.9, 12.0, 700000.0}};
    for (const auto& c : cases) {
        double p[3];
        Forward(c[0], c[1], c[2], p);
        double lat = 0, lon = 0, h = 0;
        ASSERT_TRUE(EarthFixedToLatLon(p, &lat, &lon, &h));
        EXPECT_NEAR(lat, c[0], 1e-9);
        EXPECT_NEAR(std::remainder(lon - c[1], 360.0), 0.0, 1e-9);
        EXPECT_NEAR(h, c[2], 1e-4);
    }
    const double equator[3] = {kA, 0, 0};
    double lat = 1, lon = 1, h = 1;
    ASSERT_TRUE(EarthFixedToLatLon(equator, &lat, &lon, &h));
    EXPECT_EQ(lat, 0.0);
    EXPECT_EQ(lon, 0.0);
    EXPECT_NEAR(h, 0.0, 1e-6);
    const double centre[3] = {0, 0, 0};
    const double bad[3] = {NAN, 1, 1};
    EXPECT_FALSE(EarthFixedToLatLon(centre, &lat, &lon, &h));
    EXPECT_FALSE(EarthFixedToLatLon(bad, &lat, &lon, &h));
}

TEST(ReportTime, DifferencesAcrossDayMonthAndYear) {
    UtcDateTime a{2006, 12, 31, 23, 59, 0, 50.25};
    UtcDateTime b{2007, 1, 1, 0, 0, 0, 10.0};
    double s = 0;
    ASSERT_TRUE(SecondsBetween(&a, &b, &s));
    EXPECT_DOUBLE_EQ(s, 19.75);
    UtcDateTime leapDay{2008, 2, 28, 12, 0, 0, 0.0};
    UtcDateTime march{2008, 3, 1, 12, 0, 0, 0.0};
    ASSERT_TRUE(SecondsBetween(&leapDay, &march, &s));
    EXPECT_DOUBLE_EQ(s, 2 * 86400.0);
    ASSERT_TRUE(SecondsBetween(&march, &leapDay, &s));
    EXPECT_DOUBLE_EQ(s, -2 * 86400.0);
    UtcDateTime zero{};
    EXPECT_FALSE(SecondsBetween(nullptr, &b, &s));
    EXPECT_FALSE(SecondsBetween(&zero, &b, &s));  // month 0 is no date
}

TEST(ReportPlot, TicksAreRoundAndCoverTheRange) {
    const auto ticks = PlotTicks(-0.23, 0.71, 5);
    ASSERT_EQ(ticks.size(), 5u);
    EXPECT_NEAR(ticks.front(), -0.2, 1e-12);
    EXPECT_NEAR(ticks.back(), 0.6, 1e-12);
    // A span of 650 in about five steps: steps of 200, not 100 or 500.
    const auto big = PlotTicks(5400.0, 6050.0, 5);
    ASSERT_EQ(big.size(), 4u);
    EXPECT_DOUBLE_EQ(big.front(), 5400.0);
    EXPECT_DOUBLE_EQ(big.back(), 6000.0);
    EXPECT_TRUE(PlotTicks(1.0, 1.0, 5).empty());
    EXPECT_TRUE(PlotTicks(0.0, NAN, 5).empty());
}

TEST(ReportPlot, DrawsFinitePointsOnlyAndEscapesNames) {
    PlotSpec spec;
    spec.id = "plot-test";
    spec.title = "a <title>";
    spec.series.push_back(PlotSeries{"nodes & more", "#123456", {0, 1, 2, NAN}, {5, 6, 7, 8},
                                     true, true, false});
    const std::string svg = SvgPlot(spec);
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find("id=\"plot-test\""), std::string::npos);
    EXPECT_NE(svg.find("data-points=\"3\""), std::string::npos);
    EXPECT_EQ(Count(svg, "<circle"), 3u);
    EXPECT_NE(svg.find("nodes &amp; more"), std::string::npos);
    EXPECT_NE(svg.find("a &lt;title&gt;"), std::string::npos);
    EXPECT_EQ(svg.find("<title>a <title>"), std::string::npos);
    EXPECT_EQ(svg.find("no data"), std::string::npos);

    PlotSpec empty;
    empty.id = "plot-empty";
    empty.series.push_back(PlotSeries{"none", "#000", {NAN}, {1}, true, true, false});
    const std::string none = SvgPlot(empty);
    EXPECT_NE(none.find("no data"), std::string::npos);
    EXPECT_NE(none.find("data-points=\"0\""), std::string::npos);
}

TEST(ReportPage, BodyOfAToolkitPage) {
    std::string style;
    EXPECT_EQ(PageBody("<html><head><style>b{x}</style></head><body>\n<p>w</p></body></html>",
                       &style),
              "\n<p>w</p>");
    EXPECT_EQ(style, "b{x}");
    EXPECT_EQ(PageBody("no page", &style), "");
    EXPECT_EQ(style, "");
}

// A small record family of the report's own making.
struct Records {
    UtcDateTime sweep{2006, 7, 15, 1, 23, 0, 45.5};
    std::vector<UtcDateTime> times;
    std::vector<EphemerisNode> nodes;
    NodeList list{};
    EphemerisRecord ephemeris{};
    SceneRecord scene{};
    SensorMetaData metadata{};
    std::vector<OrbitSample> samples;
    GenericPushbroomParams params{};
    std::u16string id = u"ALPS<&>01";

    Records() {
        for (int i = 0; i < 30; ++i) times.push_back(UtcDateTime{2006, 7, 15, 1, 10 + i, 0, 0.0});
        for (int i = 0; i < 30; ++i) {
            nodes.push_back(EphemerisNode{&times[static_cast<size_t>(i)], 1e6 + i, 2e6, 6e6,
                                          -5000, 5000, 2000});
        }
        list.count = 30;
        list.nodes = nodes.data();
        ephemeris.count = 30;
        ephemeris.interval = 60;
        ephemeris.nodes = &list;
        scene.sceneId = &id[0];
        scene.sweepStartUtc = &sweep;
        const double corners[4][2] = {{142.07, 54.34}, {141.52, 54.42}, {141.51, 54.39},
                                      {142.05, 54.31}};
        for (int i = 0; i < 4; ++i) scene.corners[i] = CornerPoint{corners[i][0], corners[i][1], 0};
        scene.sceneCenterLon = 141.790335773698;
        scene.sceneCenterLat = 54.367749408744;
        metadata.scene = &scene;
        metadata.ephemeris = &ephemeris;
        for (int i = 0; i < 10; ++i) {
            OrbitSample s{};
            s.time = -0.2 + 0.1 * i;
            double p[3];
            Forward(54.3 + 0.01 * i, 141.8, 690000.0, p);
            s.x = p[0];
            s.y = p[1];
            s.z = p[2];
            s.omega = 0.1;
            samples.push_back(s);
        }
        params.sampleCount = 10;
        params.samples = samples.data();
    }
};

TEST(ReportPage, HoldsEveryPlotTheSceneAndItsCorners) {
    Records r;
    ReportInput input;
    input.datasetPath = "/data/VOL-A";
    input.metadata = &r.metadata;
    input.params = &r.params;
    input.windowPage = "<html><head><style>.w{}</style></head><body><p id=\"win\">window</p></body>"
                       "</html>";
    const std::string page = ReportPage(input);
    for (const char* id : {"plot-footprint", "plot-omega", "plot-phi", "plot-kappa", "plot-x",
                           "plot-y", "plot-z", "plot-vx", "plot-vy", "plot-vz"}) {
        EXPECT_EQ(Count(page, std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"") + id +
                                  "\""),
                  1u)
            << id;
    }
    EXPECT_NE(page.find("<span id=\"scene-id\">ALPS&lt;&amp;&gt;01</span>"), std::string::npos);
    EXPECT_NE(page.find("<td>141.790336</td><td>54.367749</td>"), std::string::npos);
    EXPECT_NE(page.find("<td>142.070000</td><td>54.340000</td>"), std::string::npos);
    EXPECT_NE(page.find("<p id=\"win\">window</p>"), std::string::npos);
    EXPECT_NE(page.find(".w{}"), std::string::npos);
    // Sweep start 01:23:45.5; nodes at whole minutes from 01:10. Within two
    // intervals of the samples (-0.2 s .. 0.7 s): 01:22 .. 01:25, four nodes.
    EXPECT_NE(page.find("Nodes shown: 4 of 30"), std::string::npos);
    EXPECT_EQ(Count(page, "data-series=\"ephemeris nodes\" data-points=\"4\""), 6u);
    EXPECT_EQ(Count(page, "data-series=\"orbit samples\" data-points=\"10\""), 9u);
    EXPECT_NE(page.find("data-series=\"orbit samples (sub-satellite points)\" data-points=\"10\""),
              std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    // No address but the SVG namespace name: nothing is fetched.
    EXPECT_EQ(Count(page, "http"), Count(page, "xmlns=\"http://www.w3.org/2000/svg\""));
    EXPECT_EQ(page.find("src="), std::string::npos);
}

TEST(ReportPage, AbsentRecordsGiveAPageWithEmptyPlots) {
    ReportInput input;
    const std::string page = ReportPage(input);
    EXPECT_EQ(Count(page, "class=\"plot\""), 10u);
    EXPECT_EQ(Count(page, ">no data</text>"), 10u);
    EXPECT_NE(page.find("The metadata window was not shown."), std::string::npos);
    EXPECT_NE(page.find("no parameter record"), std::string::npos);
}

std::string Written(bool enabled) {
    std::FILE* file = std::tmpfile();
    if (file == nullptr) return "no temporary file";
    {
        Progress progress(enabled, file);
        progress.Step(1, 3, "reading");
        progress.Step(2, 3, std::string(100, 'p'));
    }
    std::rewind(file);
    std::string text;
    char buffer[512];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    std::fclose(file);
    return text;
}

// Written as it goes (the window's sections straight into the file), the
// page has the very bytes of the page made whole, and a failed write of the
// window is a failed page.
TEST(ReportPage, WrittenAsItGoesIsTheSamePage) {
    Records r;
    ReportInput whole;
    whole.datasetPath = "d/VOL-1";
    whole.hostVersion = "9.9";
    whole.metadata = &r.metadata;
    whole.params = &r.params;
    whole.sensorShown = "ALOS PRISM";
    whole.windowPage = "<!DOCTYPE html><html><head><style>w{x}</style></head><body>\n"
                       "<section>rows</section>\n</body></html>\n";
    ReportInput streamed = whole;
    streamed.windowPage.clear();
    streamed.windowStyle = "w{x}";
    streamed.writeWindow = [](std::FILE* file) {
        return std::fputs("\n<section>rows</section>\n", file) >= 0;
    };
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(WriteReportPage(streamed, file));
    std::string written(static_cast<size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    ASSERT_EQ(std::fread(&written[0], 1, written.size(), file), written.size());
    std::fclose(file);
    EXPECT_EQ(written, ReportPage(whole));
    EXPECT_NE(written.find("<section>rows</section>"), std::string::npos);

    streamed.writeWindow = [](std::FILE*) { return false; };
    std::FILE* failing = std::tmpfile();
    ASSERT_NE(failing, nullptr);
    EXPECT_FALSE(WriteReportPage(streamed, failing));
    std::fclose(failing);
}

TEST(ReportProgress, WritesOnlyWhenEnabledAndClearsItsLine) {
    EXPECT_EQ(Written(false), "");
    const std::string text = Written(true);
    EXPECT_NE(text.find("[1/3] reading"), std::string::npos);
    EXPECT_NE(text.find("[2/3] ..." + std::string(57, 'p')), std::string::npos);
    EXPECT_EQ(text.find(std::string(58, 'p')), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 4), "\r\033[K");
}

}  // namespace
