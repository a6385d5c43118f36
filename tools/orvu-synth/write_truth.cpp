// truth.json beside the dataset: what the writer put into the files and
// the geometry it computed, for other tests to compare against. ASCII
// numbers appear as the values of the texts written.
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "ground_pattern.h"
#include "synth_writers.h"

namespace synth {
namespace {

using nlohmann::json;

double Written(const std::string& text) { return std::strtod(text.c_str(), nullptr); }
double F16(double v) { return Written(FixedText(v, 16)); }
double E22(double v) { return Written(ExponentText(v, 22)); }

json TimeJson(Instant t) {
    const int64_t micros = MicrosOfDay(t);
    return {{"iso", FormatIso(t)}, {"secondsOfDay", SecondsOfDay(t)}, {"msOfDay", micros / 1000},
            {"usOfMs", micros % 1000}};
}

json PointJson(const GroundPoint& p) {
    return {{"column", p.column}, {"row", p.row}, {"time", TimeJson(p.time)},
            {"lat", p.geodetic.latitude}, {"lon", p.geodetic.longitude},
            {"latWritten", F16(p.geodetic.latitude)}, {"lonWritten", F16(p.geodetic.longitude)}};
}

json EphemerisJson(const Scene& s) {
    json points = json::array();
    for (const EphemerisPoint& p : s.ephemeris) {
        const State& e = p.earthFixed;
        points.push_back({{"time", TimeJson(p.time)},
                          {"written", {E22(e.position[0]), E22(e.position[1]), E22(e.position[2]),
                                       E22(e.velocity[0]), E22(e.velocity[1]), E22(e.velocity[2])}}});
    }
    return {{"interval", s.ephemerisInterval}, {"points", points}};
}

json AttitudeJson(const Scene& s) {
    json nodes = json::array();
    for (const AttitudeNode& n : s.attitude)
        nodes.push_back({{"time", FormatIso(n.time)}, {"secondsOfDay", SecondsOfDay(n.time)},
                         {"q", {n.q.q1, n.q.q2, n.q.q3, n.q.q4}}, {"rate", n.rate}});
    return {{"interval", s.attitudeInterval}, {"nodes", nodes}};
}

// A 9 x 9 grid of the scene, rows on whole line times, for accuracy checks.
json GridJson(const Scene& s) {
    json grid = json::array();
    const int64_t lastRow = s.numRows - 1;
    for (int i = 0; i <= 8; ++i) {
        const int64_t row = lastRow * i / 8;
        for (int j = 0; j <= 8; ++j)
            grid.push_back(PointJson(LocatePixel(s, (s.numColumns - 1) * j / 8.0,
                                                 LineTime(s, static_cast<double>(row)), static_cast<double>(row))));
    }
    return grid;
}

// The Keplerian elements in full, so that a check of its own can fly the
// orbit again: inertial frame I, the body frame the local vertical one.
json OrbitJson(const Orbit& o) {
    return {{"semiMajorAxis", o.semiMajorAxis}, {"eccentricity", o.eccentricity},
            {"inclinationDegrees", o.inclination / kDeg}, {"inclination", o.inclination},
            {"ascendingNode", o.ascendingNode}, {"argumentOfPerigee", o.argumentOfPerigee},
            {"meanAnomalyAtEpoch", o.meanAnomalyAtEpoch}, {"gravitationalParameter", kEarthMu},
            {"epoch", FormatIso(o.epoch)}, {"angles", "radians, I = Rz(node) Rx(inclination) Rz(perigee)"},
            {"bodyFrame", "z toward the Earth centre, y against the orbit normal r x v, x = y x z"}};
}

json SceneJson(const Scene& s) {
    json corners = json::array();
    for (const GroundPoint& c : s.corners) corners.push_back(PointJson(c));
    return {{"sensor", s.options.sensor == Sensor::Prism ? "prism" : "avnir2"},
            {"sceneId", s.sceneId}, {"productId", s.productId},
            {"numRows", s.numRows}, {"numColumns", s.numColumns}, {"filePixels", s.filePixels},
            {"imageFiles", s.imageFiles}, {"firstCcd", s.firstCcd}, {"bitsPerPixel", s.bitsPerPixel},
            {"lineInterval", s.lineInterval}, {"scanRateWritten", F16(s.scanRate)},
            {"sweepStart", TimeJson(s.sweepStart)}, {"centreTime", TimeJson(s.centreTime)},
            {"sunElevation", s.sunElevation}, {"sunAzimuth", s.sunAzimuth},
            {"cornerOrder", "upper-left, upper-right, lower-right, lower-left"},
            {"corners", corners}, {"centre", PointJson(s.centre)}, {"grid", GridJson(s)}};
}

}  // namespace

json PixelsJson(const Scene& s) {
    json targets = json::array();
    for (const GroundTarget& t : s.targets)
        targets.push_back({{"lat", t.latitude}, {"lon", t.longitude}, {"radiusMetres", t.radius},
                           {"column", t.column}, {"row", t.row}});
    return {{"written", s.options.pixels}, {"checkerDegrees", kCheckerDegrees},
            {"targetValue", kTargetValue}, {"targets", targets},
            {"fileColumns", "scene column = file index x (filePixels - 2 x fileBorder) + file column - fileBorder"},
            {"fileBorder", s.filesSideBySide ? s.fileBorder : 0}, {"filesSideBySide", s.filesSideBySide}};
}

std::string WriteTruth(const Scene& s) {
    const char* layouts[] = {"ours", "none", "foreign"};
    json files = {{"volume", s.names.volume}, {"leader", s.names.leader}, {"trailer", s.names.trailer},
                  {"supplement", s.options.supplement == Supplement::None ? json(nullptr) : json(s.names.supplement)},
                  {"supplementLayout", layouts[static_cast<int>(s.options.supplement)]},
                  {"images", s.names.images}};
    const Camera& c = s.camera;
    json doc = {{"files", files}, {"scene", SceneJson(s)}, {"pixels", PixelsJson(s)}, {"ephemeris", EphemerisJson(s)},
                {"attitude", AttitudeJson(s)},
                {"firstMatrix", Transpose(s.precessionNutation)}, {"secondMatrix", s.precessionNutation},
                {"sensor", {{"matrix", c.alignment}, {"focalLength", c.focalLength},
                            {"pixelSize", c.pixelPitch}, {"columnOffset", c.columnOffset},
                            {"rowOffset", c.rowOffset}, {"viewTiltDegrees", s.viewTilt / kDeg}}},
                {"orbit", OrbitJson(s.orbit)}};
    std::string path = PathIn(s, "truth.json");
    std::ofstream out(NativePath(path), std::ios::binary | std::ios::trunc);  // "\n" on Windows too
    out << doc.dump(1) << '\n';
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
    return path;
}

}  // namespace synth
