// orvu-host project: pixels to the ground and ground points to pixels
// through the pushbroom model built from the plug-in's parameters. By
// default the four corners and the centre, beside those the leader states.
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

#include "command_line.h"
#include "commands.h"
#include "dataset/check.h"
#include "dataset/session.h"
#include "diagnostics.h"
#include "host/orbit_math.h"
#include "output/json_numbers.h"
#include "orbit/pushbroom_model.h"
#include "plugin_scope.h"
#include "output/printer.h"
#include "output/text.h"

namespace {

using Json = nlohmann::ordered_json;

// Filled by the command line parser before RunProject runs. The point arguments stay as raw text
// here, and ParseRequest turns them into numbers. height goes with the pixels alone, since a
// ground point carries its own.
struct ProjectRequest {
    std::string dataset;
    std::vector<std::string> pixels;
    std::vector<std::string> grounds;
    double height = 0.0;
};

// What the leader says of the scene, kept once the metadata is released.
struct LeaderScene {
    // Longitude comes first in each pair, while GroundPoint and the model's calls take latitude
    // first.
    double lonLat[5][2];  // UL, UR, LR, LL, centre
};

// One index k runs through these names, LeaderScene::lonLat and the pixel table in SceneCorners,
// so the three must keep the same order.
const char* const kPointNames[5] = {"upper-left", "upper-right", "lower-right", "lower-left",
                                    "centre"};

// "a,b" or "a,b,c": finite numbers only, at most `most` of them.
bool ParseNumbers(const std::string& text, int least, int most, std::vector<double>* out) {
    // p walks the text one number at a time. With least and most both 2, "5" ends the loop with
    // one value and fails on the count, while "1,2,3" leaves p on the 3 once two values are in and
    // fails because text remains.
    out->clear();
    const char* p = text.c_str();
    while (static_cast<int>(out->size()) < most) {
        char* end = nullptr;
        const double value = std::strtod(p, &end);
        // strtod leaves end at p when no number starts there, as with empty text or a letter. It
        // also accepts "nan" and "inf", and turns 1e999 into infinity, so the finite test is
        // needed as well.
        if (end == p || !std::isfinite(value)) return false;
        out->push_back(value);
        p = end;
        if (*p == '\0') break;
        if (*p != ',') return false;
        ++p;
    }
    return *p == '\0' && static_cast<int>(out->size()) >= least;
}

// Reads all that the command needs from the dataset, so that the session and the metadata record
// can go before any projecting starts. On true the caller owns *params and must pass it to
// ReleaseGenericParams; on false there is nothing to release.
bool FetchScene(HostOptions& options, const OrvuPlugin& plugin, const std::string& argument,
                LeaderScene* leader, GenericPushbroomParams** params, std::string* path) {
    DatasetSession session;
    SensorMetaData* metadata = MetadataForCommand(options, plugin, argument, &session, path);
    if (metadata == nullptr) return false;
    if (metadata->scene == nullptr) {
        // The message below is built from *path and not from the record, so the record can be
        // freed first.
        plugin.freeSensorMetaData(metadata);
        ReportDiagnostic(options, ReaderDiagnostic(*path, "the plug-in extracted no scene from " + *path),
                         kExitNegative);
        return false;
    }
    const SceneRecord& scene = *metadata->scene;
    // Values are copied, not referenced, because scene points into the record freed below.
    for (int k = 0; k < 4; ++k) {
        leader->lonLat[k][0] = scene.corners[k].lon;
        leader->lonLat[k][1] = scene.corners[k].lat;
    }
    leader->lonLat[4][0] = scene.sceneCenterLon;
    leader->lonLat[4][1] = scene.sceneCenterLat;
    *params = ParamsForCommand(options, plugin, *path, metadata);
    // Must come after ParamsForCommand, which takes the record, and after the last use of scene.
    plugin.freeSensorMetaData(metadata);
    return *params != nullptr;
}

// The input pixel and height are echoed beside the status. The coordinates are left out when the
// model gives no solution, so the zeros they start from are never printed as a position.
// ScenePoint and ProjectRequested read the "status" member back and compare it with "ok".
Json PixelToGround(const PushbroomModel& model, double column, double row, double height) {
    double lat = 0.0, lon = 0.0;
    const int32_t status = PushbroomImageToGround(&model, column, row, height, &lat, &lon);
    Json point{{"pixel", Json::array({JsonDouble(column), JsonDouble(row)})},
               {"height", JsonDouble(height)},
               {"status", PushbroomStatusText(status)}};
    if (status == PUSHBROOM_OK) {
        point["latitude"] = JsonDouble(lat);
        point["longitude"] = JsonDouble(lon);
    }
    return point;
}

// True when the pixel lies on the image: its centres run from 0 to the last
// column and row, each pixel half a pixel either side.
bool OnImage(const PushbroomModel& model, double column, double row) {
    // With 100 columns this accepts -0.5 to 99.5, both ends included.
    return column >= -0.5 && column <= model.numColumns - 0.5 && row >= -0.5 && row <= model.numRows - 0.5;
}

// A point the model solves but that falls off the image is "outside", with
// the pixel it would have.
Json GroundToPixel(const PushbroomModel& model, double lat, double lon, double height) {
    double column = 0.0, row = 0.0;
    int32_t iterations = 0;
    const int32_t status =
        PushbroomGroundToImage(&model, lat, lon, height, &column, &row, &iterations);
    const bool solved = status == PUSHBROOM_OK;
    // The pixel is looked at only after a solution. A failed solve therefore keeps the model's own
    // status text and is not reported as "outside".
    const bool inside = solved && OnImage(model, column, row);
    Json point{{"latitude", JsonDouble(lat)},
               {"longitude", JsonDouble(lon)},
               {"height", JsonDouble(height)},
               {"status", solved && !inside ? "outside" : PushbroomStatusText(status)},
               {"iterations", iterations}};
    if (solved) point["pixel"] = Json::array({JsonDouble(column), JsonDouble(row)});
    return point;
}

// Straight-line distance between two earth-fixed positions at height 0, not the distance along the
// surface: points 100 km apart come out about a metre short. Working in metres on three axes
// avoids the jump in longitude at 180 degrees and the shrinking of a degree towards the poles.
double MetresApart(double latA, double lonA, double latB, double lonB) {
    double a[3], b[3];
    PushbroomEarthFixed(latA, lonA, 0.0, a);
    PushbroomEarthFixed(latB, lonB, 0.0, b);
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// One scene point: the model's ground point of the pixel, the leader's
// ground point, how far apart they are on the ground, and where the
// leader's point falls in the image relative to the pixel.
Json ScenePoint(const PushbroomModel& model, int k, double column, double row,
                const LeaderScene& leader, bool* solved) {
    // The pair is stored longitude first, and the calls below want latitude first.
    const double leaderLon = leader.lonLat[k][0], leaderLat = leader.lonLat[k][1];
    Json point{{"name", kPointNames[k]}};
    point.update(PixelToGround(model, column, row, 0.0));
    point["leader"] = Json{{"latitude", JsonDouble(leaderLat)}, {"longitude", JsonDouble(leaderLon)}};
    double u = 0.0, v = 0.0;
    int32_t iterations = 0;
    // Forward and back are solved independently, so a point can show one difference without the
    // other, but *solved stays true only if both succeed. The leader's pixel is not tested against
    // the image edges: a leader corner just off the image still counts as solved, unlike an
    // "outside" --ground point.
    const bool forward = point["status"] == "ok";
    const bool back = PushbroomGroundToImage(&model, leaderLat, leaderLon, 0.0, &u, &v,
                                             &iterations) == PUSHBROOM_OK;
    *solved = *solved && forward && back;
    if (forward) {
        // PixelToGround returns only JSON, so the coordinates are read back from it instead of
        // solving the pixel again.
        double lat = 0.0, lon = 0.0;
        DoubleFromJson(point["latitude"], &lat);
        DoubleFromJson(point["longitude"], &lon);
        point["differenceMetres"] = JsonDouble(MetresApart(lat, lon, leaderLat, leaderLon));
    }
    if (back) {
        point["leaderPixel"] = Json::array({JsonDouble(u), JsonDouble(v)});
        // Straight-line distance in the image: a leader point at (3, 4) against the pixel (0, 0)
        // gives 5.
        point["differencePixels"] = JsonDouble(std::hypot(u - column, v - row));
    }
    return point;
}

Json SceneCorners(const PushbroomModel& model, const LeaderScene& leader, bool* solved) {
    // Pixel centres count from 0, so an image of 100 by 50 has its last centre at (99, 49) and its
    // middle at (49.5, 24.5). Subtracting 1.0 also keeps the halving below in floating point.
    const double lastColumn = model.numColumns - 1.0, lastRow = model.numRows - 1.0;
    const double pixel[5][2] = {{0.0, 0.0}, {lastColumn, 0.0}, {lastColumn, lastRow},
                                {0.0, lastRow}, {lastColumn / 2.0, lastRow / 2.0}};
    Json points = Json::array();
    for (int k = 0; k < 5; ++k)
        points.push_back(ScenePoint(model, k, pixel[k][0], pixel[k][1], leader, solved));
    return points;
}

// Degrees and metres, in the order in which --ground takes them.
struct GroundPoint {
    double lat, lon, height;
};

// The --pixel and --ground arguments, checked before any work: a mistake
// in them is an argument error (exit 2).
bool ParseRequest(const ProjectRequest& request, std::vector<std::vector<double>>* pixels,
                  std::vector<GroundPoint>* grounds, std::string* error) {
    std::vector<double> values;
    // Pixels get no range check, so one off the image is passed on to the model as given.
    for (const std::string& text : request.pixels) {
        if (!ParseNumbers(text, 2, 2, &values)) {
            *error = "--pixel wants COLUMN,ROW: " + text;
            return false;
        }
        pixels->push_back(values);
    }
    for (const std::string& text : request.grounds) {
        if (!ParseNumbers(text, 2, 3, &values)) {
            *error = "--ground wants LAT,LON[,HEIGHT]: " + text;
            return false;
        }
        // Without a third number the height is 0: "35,139" means the same as "35,139,0".
        const GroundPoint point{values[0], values[1], values.size() == 3 ? values[2] : 0.0};
        // The limits themselves pass, so a latitude of exactly 90 is accepted. ParseNumbers has
        // already refused NaN, which would slip through these comparisons.
        if (std::fabs(point.lat) > 90.0 || std::fabs(point.lon) > 180.0 || std::fabs(point.height) > 100000.0) {
            *error = "--ground wants a latitude within ±90, a longitude within ±180 and a height within "
                     "±100000 m: " + text;
            return false;
        }
        grounds->push_back(point);
    }
    return true;
}

void ProjectRequested(const PushbroomModel& model, const ProjectRequest& request,
                      const std::vector<std::vector<double>>& pixelArgs, const std::vector<GroundPoint>& groundArgs,
                      Json* tree, bool* solved) {
    Json pixels = Json::array(), grounds = Json::array();
    // One failed point clears *solved but does not stop the loop, so each argument gets its entry,
    // in the order given.
    for (const std::vector<double>& p : pixelArgs) {
        pixels.push_back(PixelToGround(model, p[0], p[1], request.height));
        *solved = *solved && pixels.back()["status"] == "ok";
    }
    for (const GroundPoint& g : groundArgs) {
        grounds.push_back(GroundToPixel(model, g.lat, g.lon, g.height));
        *solved = *solved && grounds.back()["status"] == "ok";
    }
    // A direction nobody asked for has no member at all, rather than an empty array.
    if (!pixels.empty()) (*tree)["pixelToGround"] = pixels;
    if (!grounds.empty()) (*tree)["groundToPixel"] = grounds;
}

void RunProject(HostOptions& options, const ProjectRequest& request) {
    std::vector<std::vector<double>> pixelArgs;
    std::vector<GroundPoint> groundArgs;
    std::string path, error;
    // Parsing comes before PluginScope, so a mistyped point is reported without loading the
    // plug-in.
    if (!ParseRequest(request, &pixelArgs, &groundArgs, &error)) return FailCommand(options, error);
    PluginScope scope(options);
    if (!scope.loaded()) return;
    LeaderScene leader{};
    GenericPushbroomParams* params = nullptr;
    if (!FetchScene(options, scope.plugin(), request.dataset, &leader, &params, &path)) return;
    PushbroomModel model;
    const int32_t status = PushbroomModelInit(params, &model);
    // Released before the status is looked at, which covers both outcomes. The model is used from
    // here on without the parameters, so it must not keep pointers into them.
    ReleaseGenericParams(params);
    if (status != PUSHBROOM_OK) {
        const std::string headline = std::string("no pushbroom model of ") + path + ": " +
                                     PushbroomStatusText(status);
        return ReportDiagnostic(options, ReaderDiagnostic(path, headline), kExitNegative);
    }
    Json tree;
    bool solved = true;
    // The scene comparison is only the default; a single --pixel or --ground replaces it.
    if (request.pixels.empty() && request.grounds.empty()) {
        tree["scene"] = SceneCorners(model, leader, &solved);
    } else {
        ProjectRequested(model, request, pixelArgs, groundArgs, &tree, &solved);
    }
    PrintAnswer(options, Json{{"project", tree}});
    // The answer is printed even when some point failed; the exit code alone tells a script that
    // not all were solved.
    options.exitCode = solved ? kExitOk : kExitNegative;
}

}  // namespace

void AddProjectCommand(CLI::App& app, HostOptions& options) {
    // The options write into this object during parsing and the callback reads it later, so the
    // callback holds a shared copy of the pointer to keep it alive after this function returns.
    auto request = std::make_shared<ProjectRequest>();
    auto* command = AddSubcommand(
        app, "project", "Map pixels of DATASET to the ground and ground points to pixels");
    AddOption(command, "DATASET", request->dataset, "Volume file (default: the bundled sample)");
    AddOption(command, "--pixel", request->pixels, "COLUMN,ROW to the ground (repeatable)");
    AddOption(command, "--ground", request->grounds, "LAT,LON[,HEIGHT] to a pixel (repeatable)");
    // The same limits that ParseRequest sets for the height in --ground.
    CheckRange(AddOption(command, "--height", request->height, "Height above GRS80 for --pixel, metres"),
               -100000.0, 100000.0);
    OnCommand(command, [&options, request]() { RunProject(options, *request); });
}
