// Everything one synthetic dataset holds, computed once from the options:
// names, image geometry, the physical orbit, the sampled ephemeris and
// attitude, and the corners and centre found with the writer's own camera.
#ifndef ORVU_SYNTH_SCENE_H
#define ORVU_SYNTH_SCENE_H

#include <cstdint>
#include <string>
#include <vector>

#include "synth_camera.h"
#include "synth_orbit.h"
#include "synth_time.h"

namespace synth {

enum class Sensor { Prism, Avnir2 };
enum class View { Nadir, Forward, Backward };
// Our own SUP layout, none at all, or a SUP of CEOS records in a layout
// that is not ours, as real products carry.
enum class Supplement { Ours, None, Foreign };

struct Options {
    Sensor sensor = Sensor::Prism;
    View view = View::Nadir;
    std::string outDir = ".";
    int64_t lines = 0;  // 0: the sensor's default
    Instant start = 0;  // the sweep start, the time of row 0
    bool lowerCase = false;
    bool wide = false;    // PRISM nadir wide mode: six CCD files of 4992 pixels
    bool pixels = false;  // write 8-bit image content instead of holes
    uint32_t seed = 0;
    Supplement supplement = Supplement::Ours;
    // Arc seconds by which our SUP's alignment matrix is turned about the
    // camera's x axis: the leader and the truth keep the true camera, so
    // the SUP's model disagrees with the product's own geolocation.
    double turnCameraArcsec = 0.0;
    // Image file (CCD or band number) whose leader polynomial is made for a
    // detector displaced by bandAlong rows and bandAcross columns: its
    // pixel (c, r) sees what the camera's (c + across, r + along) sees.
    // 0: none.
    int32_t offsetBand = 0;
    double bandAlong = 0.0, bandAcross = 0.0;
};

constexpr int64_t kMaxLines = 100000;
constexpr double kPrismLineInterval = 0.3702491e-3;  // s
constexpr double kAvnirLineInterval = 1.47992e-3;    // s
// A real AVNIR-2 scene's 8000 lines, 11.84 s: its attitude nodes come every
// 1/8 s, so that the model's 120-node track spans it.
constexpr int64_t kAvnirDefaultLines = 8000;
constexpr double kMaxSweepSeconds = 60.0;

struct EphemerisPoint {
    Instant time;
    State earthFixed;
};

struct AttitudeNode {
    Instant time;
    Quaternion q;
    Vec3 rate;  // body angular velocity, rad/s
};

struct GroundPoint {
    double column;
    double row;
    Instant time;
    Geodetic geodetic;
};

// A bright disc on the ground that --pixels draws.
struct GroundTarget {
    double latitude, longitude;  // degrees
    double radius;               // metres
    double column, row;          // the scene pixel it was placed at
};

struct FileNames {
    std::string volume, leader, trailer, supplement;
    std::vector<std::string> images;
};

struct Scene {
    Options options;
    std::string sceneId;    // 15 characters
    std::string productId;  // e.g. "O1B1___F"
    FileNames names;

    int32_t numRows = 0;
    int32_t numColumns = 0;      // the scene line the model sees
    int32_t filePixels = 0;      // pixels per line of each image file
    int32_t fileBorder = 0;      // columns at either edge of a file outside the scene
    bool filesSideBySide = false;  // PRISM CCDs; AVNIR-2 bands cover the same ground
    int32_t imageFiles = 0;
    int32_t firstCcd = 1;
    int32_t bitsPerPixel = 8;
    double lineInterval = 0.0;   // seconds; line times round to whole microseconds
    double scanRate = 0.0;       // lines per second
    Instant sweepStart = 0;
    Instant centreTime = 0;

    Orbit orbit{};
    Mat3 precessionNutation{};   // N, inertial to true of date
    Camera camera{};
    double viewTilt = 0.0;       // rad, positive looks ahead
    int32_t orbitNumber = 0;
    int32_t frame = 0;
    int32_t sunElevation = 0;
    int32_t sunAzimuth = 0;

    std::vector<EphemerisPoint> ephemeris;
    double ephemerisInterval = 60.0;
    std::vector<AttitudeNode> attitude;
    double attitudeInterval = 0.1;

    GroundPoint corners[4];  // upper-left, upper-right, lower-right, lower-left
    GroundPoint centre;
    std::vector<GroundTarget> targets;
};

// Throws std::invalid_argument on options out of range.
Scene BuildScene(const Options& options);

// The physical platform at an instant (not interpolated).
State InertialStateAt(const Scene& scene, Instant t);
// Body to Earth-fixed, R N A^T, at an instant.
Mat3 BodyToEarthFixed(const Scene& scene, Instant t);
// The ground point of a pixel on a whole-microsecond line time.
GroundPoint LocatePixel(const Scene& scene, double column, Instant lineTime, double row);

// The time of a row: the sweep start plus row line intervals, rounded to
// the whole microsecond the image record's prefix can carry.
Instant LineTime(const Scene& scene, double row);
// The scene column of column `fileColumn` of image file `file` (0-based):
// PRISM's CCD files lie side by side, each less fileBorder columns at
// either edge; AVNIR-2's band files each cover the whole scene line.
double SceneColumnOf(const Scene& scene, int32_t file, double fileColumn);
// The ground point that image file `file` states for its own column and a
// row: the camera's, moved by the file's displacement (Options.offsetBand).
GroundPoint FileGroundPoint(const Scene& scene, int32_t file, double fileColumn, double row);

}  // namespace synth

#endif
