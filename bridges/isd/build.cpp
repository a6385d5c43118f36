/*
 * Assembles the ISD of one scene as a JSON object. BuildIsd resamples the model's track first,
 * since that step can fail, and then fills the object with timing, camera, ellipsoid, track, sun
 * position and the agreement with the leader. Sample epochs, start and centre count from the start
 * of the day, while the t0 values and the scan-rate entry count from the centre time, so the two
 * kinds must not be mixed. The caller's object is assigned last and stays untouched on failure.
 */
#include "bridges/isd/build.h"

#include <cmath>
#include <cstdio>

#include "bridges/isd/camera.h"
#include "bridges/isd/track.h"
#include "bridges/json_numbers.h"

using bridges::JsonDouble;
using bridges::JsonDoubles;

namespace {

using Json = nlohmann::ordered_json;

// GRS80, the ellipsoid that the height range is measured from, in kilometres because the ISD's
// radii and positions are.
constexpr double kSemiMajorKm = 6378.137;
constexpr double kFlattening = 1.0 / 298.257222101;
constexpr double kAstronomicalUnitKm = 149597870.7;
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// The scale does the unit change: 0.001 turns the track's metres into kilometres, 1.0 passes rates
// and values already in kilometres through.
Json Triple(const double v[3], double scale) {
    return Json::array({JsonDouble(v[0] * scale), JsonDouble(v[1] * scale), JsonDouble(v[2] * scale)});
}

// "ALOS PRISM" -> "PRISM"; anything else as it is.
std::string SensorOnly(const std::string& name) {
    // A name shorter than the prefix just compares unequal; position 0 is valid even in an empty
    // string, so nothing throws.
    const std::string prefix = "ALOS ";
    return name.compare(0, prefix.size(), prefix) == 0 ? name.substr(prefix.size()) : name;
}

std::string TimeOrigin(const BridgeScene& scene) {
    char text[96];
    std::snprintf(text, sizeof(text), "UTC seconds from %04d-%02d-%02dT00:00:00Z", scene.year,
                  scene.month, scene.day);
    return text;
}

// The sun seen from the scene centre at the leader's whole-degree elevation
// and azimuth (clockwise from north), one astronomical unit away: a
// direction good to about a degree, which is what such angles carry.
Json SunPosition(const BridgeScene& scene, double centreTime) {
    const double lat = scene.centreLatitude * kDegree, lon = scene.centreLongitude * kDegree;
    const double e = scene.sunElevation * kDegree, a = scene.sunAzimuth * kDegree;
    // Azimuth runs clockwise from north, so east takes the sine and north the cosine: azimuth 90
    // at elevation 0 gives east 1, north 0, up 0.
    const double east = std::cos(e) * std::sin(a), north = std::cos(e) * std::cos(a), up = std::sin(e);
    // Turns the local east, north, up direction into Earth-fixed axes. At latitude 0, longitude 0,
    // up becomes (1, 0, 0), east (0, 1, 0) and north (0, 0, 1).
    const double dir[3] = {
        -std::sin(lon) * east - std::sin(lat) * std::cos(lon) * north + std::cos(lat) * std::cos(lon) * up,
        std::cos(lon) * east - std::sin(lat) * std::sin(lon) * north + std::cos(lat) * std::sin(lon) * up,
        std::cos(lat) * north + std::sin(lat) * up};
    double centre[3];
    PushbroomEarthFixed(scene.centreLatitude, scene.centreLongitude, 0.0, centre);
    double sun[3];
    // The centre is brought from metres to kilometres before the distance, already in kilometres,
    // is added.
    for (int k = 0; k < 3; ++k) sun[k] = centre[k] / 1000.0 + kAstronomicalUnitKm * dir[k];
    const double still[3] = {0.0, 0.0, 0.0};
    return Json{{"positions", Json::array({Triple(sun, 1.0)})},
                {"velocities", Json::array({Triple(still, 1.0)})},
                {"ephemeris_times", Json::array({JsonDouble(centreTime)})},
                {"reference_frame", 1},
                {"unit", "km"}};
}

// Returns the position block and fills the pointing and body rotation blocks through the pointers.
// One pass builds all the arrays and both blocks share the same epochs, so entry i of each belongs
// to the same sample.
Json TrackJson(const IsdTrack& track, double origin, Json* pointing, Json* bodyRotation) {
    Json positions = Json::array(), velocities = Json::array(), times = Json::array();
    Json quaternions = Json::array(), rates = Json::array();
    for (const IsdSample& s : track.samples) {
        positions.push_back(Triple(s.position, 0.001));
        velocities.push_back(Triple(s.velocity, 0.001));
        // Sample times count from the sweep start; the origin moves them to seconds of the day.
        times.push_back(JsonDouble(origin + s.time));
        quaternions.push_back(JsonDoubles(s.quaternion, 4));
        rates.push_back(Triple(s.angularRate, 1.0));
    }
    *pointing = Json{{"quaternions", quaternions}, {"ephemeris_times", times},
                     {"angular_velocities", rates}, {"reference_frame", 1}};
    // Positions and pointing are already Earth-fixed: the body turns by nothing.
    const double none[3] = {0.0, 0.0, 0.0};
    const double identity[4] = {1.0, 0.0, 0.0, 0.0};
    // Two identity rotations, at the first and last epoch, cover the whole track. front() and
    // back() need a non-empty array, which holds because BuildIsdTrack succeeds only with
    // kIsdMinSamples samples or more.
    Json ends = Json::array({times.front(), times.back()});
    *bodyRotation = Json{{"quaternions", Json::array({JsonDoubles(identity, 4), JsonDoubles(identity, 4)})},
                         {"ephemeris_times", ends},
                         {"angular_velocities", Json::array({Triple(none, 1.0), Triple(none, 1.0)})},
                         {"reference_frame", 1}};
    return Json{{"unit", "km"}, {"positions", positions}, {"velocities", velocities},
                {"ephemeris_times", times}, {"reference_frame", 1}};
}

// Writes what MakeIsdCamera derives. Summing of 1, starting positions of 0 and zero distortion add
// nothing of their own, so the detector centre and the focal2pixel terms carry the whole mapping.
void AddCamera(const PushbroomModel& model, Json* isd) {
    IsdCamera camera;
    MakeIsdCamera(model, &camera);
    (*isd)["focal_length_model"] = Json{{"focal_length", JsonDouble(camera.focalLengthMm)}};
    (*isd)["focal2pixel_lines"] = JsonDoubles(camera.focal2pixelLines, 3);
    (*isd)["focal2pixel_samples"] = JsonDoubles(camera.focal2pixelSamples, 3);
    (*isd)["detector_center"] = Json{{"line", JsonDouble(camera.centreLine)},
                                     {"sample", JsonDouble(camera.centreSample)}};
    (*isd)["detector_sample_summing"] = 1;
    (*isd)["detector_line_summing"] = 1;
    (*isd)["starting_detector_line"] = 0;
    (*isd)["starting_detector_sample"] = 0;
    (*isd)["optical_distortion"] = Json{{"radial", {{"coefficients", {0.0, 0.0, 0.0}}}}};
}

// Our own key (docs/bridges.md): how far the model given lies from the
// product's own geolocation polynomials, and the band offset folded in.
Json Accuracy(const BridgeScene& scene) {
    const LeaderAgreement& a = scene.leader;
    const FileAgreement* only = nullptr;
    // Without a band the pointer stays null and the scene's totals are used; with one, only a file
    // of that band with compared points can supply the figures.
    for (const FileAgreement& f : a.files)
        if (scene.band != 0 && f.ccd == scene.band && f.points > 0) only = &f;
    // A band that was not compared counts as unknown even when others were, so its figures come
    // out null and not as the scene's totals.
    const bool known = only != nullptr || (scene.band == 0 && a.points > 0);
    Json out{{"reference", "the leader's image-to-ground polynomials"},
             {"height", JsonDouble(a.height)},
             {"files", only != nullptr ? 1 : static_cast<int>(a.files.size())},
             {"max_m", known ? JsonDouble(only ? only->maxMetres : a.maxMetres) : Json(nullptr)},
             {"rms_m", known ? JsonDouble(only ? only->rmsMetres : a.rmsMetres) : Json(nullptr)},
             {"max_px", known ? JsonDouble(only ? only->maxPixels : a.maxPixels) : Json(nullptr)},
             {"rms_px", known ? JsonDouble(only ? only->rmsPixels : a.rmsPixels) : Json(nullptr)},
             {"band", scene.band != 0 ? Json(scene.band) : Json(nullptr)}};
    // Null marks a scene model without a band, which a reader could not tell from a band whose
    // offset is zero if zeros were written.
    out["band_offset_px"] = scene.band != 0 ? Json{{"along", JsonDouble(scene.bandAlong)},
                                                   {"across", JsonDouble(scene.bandAcross)}}
                                            : Json(nullptr);
    return out;
}

}  // namespace

bool BuildIsd(const BridgeScene& scene, const HeightRange& heights, nlohmann::ordered_json* isd,
              std::string* reason) {
    const PushbroomModel& model = scene.model;
    IsdTrack track;
    // Leaves before anything is built; the reason comes from BuildIsdTrack.
    if (!BuildIsdTrack(model, &track, reason)) return false;
    const double origin = scene.startSecondsOfDay;
    const double dt = model.scanLineInterval;
    // Line L's exposure starts at starting + (L - 0.5) dt: row v (L = v + 0.5)
    // at the row's own time v dt.
    const double starting = origin - 0.5 * dt;
    // The time of the middle row: with 5 rows that is row 2, at origin + 2 dt.
    const double centre = origin + 0.5 * (model.numRows - 1) * dt;
    Json out;
    out["name_model"] = "USGS_ASTRO_LINE_SCANNER_SENSOR_MODEL";
    out["name_platform"] = "ALOS";
    out["name_sensor"] = SensorOnly(scene.sensorName);
    out["image_identifier"] = scene.sceneId;
    out["time_origin"] = TimeOrigin(scene);
    out["image_lines"] = model.numRows;
    out["image_samples"] = model.numColumns;
    out["starting_ephemeris_time"] = JsonDouble(starting);
    out["center_ephemeris_time"] = JsonDouble(centre);
    // One entry holds for the whole image, as the line interval is constant: first line edge 0.5,
    // its time relative to the centre, and seconds per line. With 5 rows the time is -0.5 dt - 2
    // dt = -2.5 dt.
    out["line_scan_rate"] = Json::array({Json::array({0.5, JsonDouble(starting - centre), JsonDouble(dt)})});
    // Positions and quaternions come from the same samples, so both get the same start and step; a
    // change to one grid must be made to the other.
    out["t0_ephemeris"] = JsonDouble(origin + track.firstTime - centre);
    out["dt_ephemeris"] = JsonDouble(track.step);
    out["t0_quaternion"] = JsonDouble(origin + track.firstTime - centre);
    out["dt_quaternion"] = JsonDouble(track.step);
    out["interpolation_method"] = "lagrange";
    AddCamera(model, &out);
    const double semiMinor = kSemiMajorKm * (1.0 - kFlattening);
    out["radii"] = Json{{"semimajor", kSemiMajorKm}, {"semiminor", JsonDouble(semiMinor)}, {"unit", "km"}};
    out["reference_height"] = Json{{"maxheight", JsonDouble(heights.high)},
                                   {"minheight", JsonDouble(heights.low)}, {"unit", "m"}};
    Json pointing, body;
    // This call must come before the next two assignments, because it is what fills pointing and
    // body.
    out["instrument_position"] = TrackJson(track, origin, &pointing, &body);
    out["instrument_pointing"] = pointing;
    out["body_rotation"] = body;
    out["sun_position"] = SunPosition(scene, centre);
    out["orvu_leader_agreement"] = Accuracy(scene);
    *isd = out;
    return true;
}
