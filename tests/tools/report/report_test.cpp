// The report's pieces on records built here: plots, geodesy, time
// differences, the page's contents and the terminal-only progress line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "report/attitude.h"
#include "report/dataset_panels.h"
#include "report/orbit_fit.h"
#include "report/page.h"
#include "output/progress.h"
#include "report/svg.h"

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
    for (const char* id : {"plot-footprint", "plot-omega", "plot-phi", "plot-kappa", "plot-roll",
                           "plot-pitch", "plot-yaw", "plot-x", "plot-y", "plot-z", "plot-vx",
                           "plot-vy", "plot-vz", "plot-orbit-residual"}) {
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
    // Sweep start 01:23:45.5; nodes at whole minutes from 01:10. The five
    // nearest to the samples (-0.2 s .. 0.7 s) are 01:22 .. 01:26.
    EXPECT_NE(page.find("Nodes shown: 5 of 30"), std::string::npos);
    EXPECT_EQ(Count(page, "data-series=\"ephemeris nodes of the window\" data-points=\"5\""), 6u);
    EXPECT_NE(page.find("<td>01:22:00.000</td><td>-105.500</td>"), std::string::npos);
    EXPECT_NE(page.find("<td>01:26:00.000</td><td>134.500</td>"), std::string::npos);
    // Time axes in UTC, with seconds from the sweep start below.
    EXPECT_NE(page.find(">01:23:45.5</text>"), std::string::npos);
    EXPECT_NE(page.find("UTC; below: seconds from the sweep start"), std::string::npos);
    // The footprint names its corners and carries a scale and north.
    for (const char* corner : {">UL</text>", ">UR</text>", ">LR</text>", ">LL</text>"}) {
        EXPECT_EQ(Count(page, corner), 1u) << corner;
    }
    EXPECT_NE(page.find("class=\"scalebar\""), std::string::npos);
    EXPECT_NE(page.find("class=\"north\""), std::string::npos);
    EXPECT_NE(page.find("Ascending pass (northbound)."), std::string::npos);
    EXPECT_NE(page.find("The upper-left corner (UL, first line, first column) lies east of UR."),
              std::string::npos);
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
    EXPECT_EQ(Count(page, "class=\"plot\""), 15u);
    EXPECT_EQ(Count(page, ">no data</text>"), 15u);
    EXPECT_NE(page.find("No image file could be read."), std::string::npos);
    EXPECT_NE(page.find("points compared</th><td>0 of 0"), std::string::npos);
    EXPECT_NE(page.find("unknown: no usable model or orbit samples"), std::string::npos);
    EXPECT_NE(page.find("The metadata window was not shown."), std::string::npos);
    EXPECT_NE(page.find("no parameter record"), std::string::npos);
}

TEST(ReportPlot, UtcClockRoundsOnceAndWrapsTheDay) {
    const struct {
        double seconds;
        int decimals;
        const char* text;
    } cases[] = {{5025.5, 1, "01:23:45.5"}, {3661.0, 0, "01:01:01"}, {59.96, 1, "00:01:00.0"},
                 {86399.96, 1, "00:00:00.0"}, {-1.0, 0, "23:59:59"}, {0.0625, 3, "00:00:00.063"}};
    for (const auto& c : cases) EXPECT_EQ(UtcClock(c.seconds, c.decimals), c.text) << c.seconds;
    EXPECT_EQ(UtcClock(NAN, 1), "");
}

// Rows of a 3 x 3 matrix product, written out here.
void Product(const double a[9], const double b[9], double out[9]) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[3 * r + c] = a[3 * r] * b[c] + a[3 * r + 1] * b[3 + c] + a[3 * r + 2] * b[6 + c];
}

// A sample whose body stands at roll, pitch, yaw against its orbital frame:
// the frame made by hand, P = O^T Rz Ry Rx, and omega, phi, kappa read
// from P by the mode-1 formulas.
OrbitSample SampleAt(double roll, double pitch, double yaw) {
    OrbitSample s{};
    s.x = 4.1e6, s.y = 2.2e6, s.z = 5.0e6;
    s.vx = -5200, s.vy = 4900, s.vz = 2100;
    const double r[3] = {s.x, s.y, s.z}, v[3] = {s.vx, s.vy, s.vz};
    const double rn = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    const double z[3] = {-r[0] / rn, -r[1] / rn, -r[2] / rn};
    double h[3] = {r[1] * v[2] - r[2] * v[1], r[2] * v[0] - r[0] * v[2], r[0] * v[1] - r[1] * v[0]};
    const double hn = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
    const double y[3] = {-h[0] / hn, -h[1] / hn, -h[2] / hn};
    const double x[3] = {y[1] * z[2] - y[2] * z[1], y[2] * z[0] - y[0] * z[2],
                         y[0] * z[1] - y[1] * z[0]};
    const double ot[9] = {x[0], y[0], z[0], x[1], y[1], z[1], x[2], y[2], z[2]};
    const double cr = std::cos(roll), sr = std::sin(roll), cp = std::cos(pitch),
                 sp = std::sin(pitch), cy = std::cos(yaw), sy = std::sin(yaw);
    const double rz[9] = {cy, -sy, 0, sy, cy, 0, 0, 0, 1};
    const double ry[9] = {cp, 0, sp, 0, 1, 0, -sp, 0, cp};
    const double rx[9] = {1, 0, 0, 0, cr, -sr, 0, sr, cr};
    double zy[9], m[9], p[9];
    Product(rz, ry, zy);
    Product(zy, rx, m);
    Product(ot, m, p);
    s.phi = std::asin(p[2]);
    s.omega = std::atan2(-p[5], p[8]);
    s.kappa = std::atan2(-p[1], p[0]);
    return s;
}

TEST(ReportAttitude, RecoversRollPitchYawAgainstTheOrbitalFrame) {
    const double cases[][3] = {{0, 0, 0}, {1e-5, -2e-5, 3e-5}, {0.1, -0.2, 0.3},
                               {-0.05, 0.4189, -0.0385}, {0.02, -0.4189, 3.0}};
    for (const auto& c : cases) {
        OrbitalAngles a;
        ASSERT_TRUE(SampleOrbitalAngles(SampleAt(c[0], c[1], c[2]), &a));
        EXPECT_NEAR(a.roll, c[0], 1e-12);
        EXPECT_NEAR(a.pitch, c[1], 1e-12);
        EXPECT_NEAR(a.yaw, c[2], 1e-12);
    }
    OrbitSample still = SampleAt(0, 0, 0);
    still.vx = still.vy = still.vz = 0;  // no velocity, no frame
    OrbitalAngles a;
    EXPECT_FALSE(SampleOrbitalAngles(still, &a));
}

TEST(ReportAttitude, LookAnglesNameTheView) {
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // Pixel size 7 um, the centre column 7000 on the boresight, focal 2 m.
    const double p = 7e-6, io[6] = {p, 0, -7000 * p, 0, -p, 0};
    const double tilt = 24 * 3.14159265358979323846 / 180;
    const struct {
        double roll, pitch;
        const char* view;
    } cases[] = {{0, tilt, "forward"}, {0, 0, "nadir"}, {0, -tilt, "backward"}, {0.05, 0, "nadir"}};
    for (const auto& c : cases) {
        LookAngles look;
        ASSERT_TRUE(PixelLookAngles(SampleAt(c.roll, c.pitch, 0), identity, io, 2.0, 7000, &look));
        EXPECT_NEAR(look.alongTrack, c.pitch, 1e-12);
        EXPECT_NEAR(look.acrossTrack, -c.roll, 1e-12);
        EXPECT_NEAR(look.offNadir, std::fabs(c.pitch) + std::fabs(c.roll), 1e-12);
        EXPECT_STREQ(ViewOfTilt(look.alongTrack), c.view);
    }
    // A pixel 1000 columns off the centre looks across the track by its
    // focal-plane angle.
    LookAngles side;
    ASSERT_TRUE(PixelLookAngles(SampleAt(0, 0, 0), identity, io, 2.0, 8000, &side));
    EXPECT_NEAR(std::tan(std::fabs(side.acrossTrack)), 0.0, 1e-12);
    EXPECT_NEAR(side.alongTrack, std::atan2(1000 * p, 2.0), 1e-12);
}

TEST(ReportOrbitFit, LagrangeAndChebyshevReproduceAPolynomial) {
    std::vector<FitNode> nodes;
    auto value = [](int k, double t) { return 1e6 * k + 3.5 * t - 0.002 * t * t + 1e-6 * t * t * t; };
    for (int i = 0; i < 11; ++i) {
        FitNode n{};
        n.t = -300 + 60.0 * i;
        for (int k = 0; k < 6; ++k) n.value[k] = value(k, n.t);
        nodes.push_back(n);
    }
    const auto window = NearestNodes(nodes, 10.0, 5);
    EXPECT_EQ(window, (std::vector<std::size_t>{3, 4, 5, 6, 7}));
    const ChebyshevFit fit = FitAllNodes(nodes, 11);
    EXPECT_EQ(fit.degree, 8);
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(LagrangeAt(nodes, window, k, 7.3), value(k, 7.3), 1e-6) << k;
        EXPECT_NEAR(ChebyshevAt(fit, k, 7.3), value(k, 7.3), 1e-6) << k;
    }
    std::vector<FitNode> few(nodes.begin(), nodes.begin() + 7);
    EXPECT_EQ(FitAllNodes(few, 11).degree, -1);
    std::vector<FitNode> same(9, nodes[0]);
    EXPECT_EQ(FitAllNodes(same, 11).degree, -1);
    EXPECT_TRUE(std::isnan(ChebyshevAt(FitAllNodes(few, 11), 0, 0.0)));
}

TEST(ReportDataset, TheBoxMarksDerivedPartsAndListsTheReadersFindings) {
    const std::string read = CompletenessBox({{"attitude", "SUP-X record 2"}}, {}, LeaderAgreement{});
    EXPECT_NE(read.find("<th>attitude</th><td data-source=\"read\">SUP-X record 2</td>"),
              std::string::npos);
    EXPECT_EQ(read.find("class=\"derived\""), std::string::npos);
    EXPECT_NE(read.find("The reader found nothing wrong."), std::string::npos);
    const std::string derived = CompletenessBox(
        {{"attitude", "derived (SUP-X is missing): Wahba fit"}, {"sensor record", "SUP-X record 4"}},
        {"LED-X: record 3 <bad>", "TRL-X: file is missing"}, LeaderAgreement{});
    EXPECT_NE(derived.find("<td data-source=\"derived\">derived (SUP-X is missing): Wahba fit</td>"),
              std::string::npos);
    EXPECT_NE(derived.find("<td data-source=\"read\">SUP-X record 4</td>"), std::string::npos);
    EXPECT_NE(derived.find("class=\"derived\""), std::string::npos);
    EXPECT_NE(derived.find("<li>LED-X: record 3 &lt;bad&gt;</li><li>TRL-X: file is missing</li>"),
              std::string::npos);
}

TEST(ReportDataset, ImageFilesAreTabledWithTheirFirstLineInUtc) {
    ImageFileRow a;
    a.name = "IMG-01-<A>";
    a.bytes = 8544720;
    a.lines = 1600;
    a.pixels = 4928;
    a.ccd = 1;
    a.bitsPerPixel = 8;
    a.firstLineSecondsOfDay = 5025.5;
    ImageFileRow b = a;
    b.name = "IMG-02-A";
    b.ccd = 2;
    b.bytes = -1;
    const std::string panel = ImageFilesPanel({a, b});
    EXPECT_NE(panel.find("<tr><td>IMG-01-&lt;A&gt;</td><td>1</td><td>1600</td><td>4928</td><td>8</td>"
                         "<td>8544720</td><td>01:23:45.500000</td></tr>"),
              std::string::npos);
    EXPECT_NE(panel.find("<td>IMG-02-A</td><td>2</td>"), std::string::npos);
    EXPECT_NE(panel.find("<td>unknown</td>"), std::string::npos);
    EXPECT_EQ(panel.find("No image file could be read."), std::string::npos);
}

// Two files, one within the bound and one 26.8 px off: the box names the
// one off with its figure, the panel tables both with their offsets and
// draws only the points compared.
LeaderAgreement TwoFiles() {
    LeaderAgreement a;
    a.read = true;
    a.gridSize = 9;
    FileAgreement near;
    near.name = "IMG-01-<A>";
    near.ccd = 1;
    near.usable = true;
    near.points = 1;
    near.maxPixels = near.rmsPixels = 0.03;
    near.maxMetres = near.rmsMetres = 0.075;
    near.alongPixels = 0.029;
    near.grid = {{0, 0, 54.3, 142.5, true, 0.004, 0.029}, {10, 10, 54.31, 142.49, false, 0, 0}};
    FileAgreement off = near;
    off.name = "IMG-02-A";
    off.ccd = 2;
    off.maxPixels = off.rmsPixels = 26.8;
    off.maxMetres = off.rmsMetres = 67.8;
    off.alongPixels = -26.784;
    off.acrossPixels = 1.038;
    a.files = {near, off};
    a.points = 2;
    a.maxPixels = 26.8;
    a.rmsPixels = 18.95;
    a.maxMetres = 67.8;
    a.rmsMetres = 47.9;
    return a;
}

TEST(ReportDataset, TheBoxAndThePanelShowTheModelAgainstEachFile) {
    const LeaderAgreement a = TwoFiles();
    const std::string box = CompletenessBox({}, {}, a);
    EXPECT_NE(box.find("26.8 / 18.95 px, 67.8 / 47.9 m"), std::string::npos) << box;
    EXPECT_NE(box.find("<li>IMG-02-A: the model lies 26.8 px (67.8 m) off the leader's geolocation "
                       "polynomial of CCD 2"),
              std::string::npos)
        << box;
    EXPECT_EQ(box.find("IMG-01-&lt;A&gt;: the model lies"), std::string::npos);
    const std::string panel = GeolocationPanel(a);
    EXPECT_NE(panel.find("points compared</th><td>2 of 4"), std::string::npos);
    EXPECT_NE(panel.find("<tr><td>IMG-02-A</td><td>2</td><td>1</td><td>26.8000</td><td>26.8000</td>"
                         "<td>67.800</td><td>67.800</td><td>-26.7840</td><td>+1.0380</td></tr>"),
              std::string::npos)
        << panel;
    EXPECT_NE(panel.find("<td>IMG-01-&lt;A&gt;</td>"), std::string::npos);
    const std::string none = CompletenessBox({}, {}, LeaderAgreement{});
    EXPECT_NE(none.find("could not be compared"), std::string::npos);
    EXPECT_NE(GeolocationPanel(LeaderAgreement{}).find("points compared</th><td>0 of 0"), std::string::npos);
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
