// From the options to a complete scene: platform, grids, corners.
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "ground_pattern.h"
#include "scene_parts.h"
#include "synth_precession.h"
#include "synth_scene.h"
#include "synth_sun.h"

namespace synth {
namespace {

struct SensorDesign {
    int32_t defaultLines, filePixels, border, files, bits;
    double lineInterval, focal, pitch;
    bool sideBySide;  // CCD files that make the line together; bands overlay
    int32_t SceneColumns() const { return sideBySide ? files * (filePixels - 2 * border) : filePixels; }
};

// Real products: a PRISM 1B1 scene is four CCD files of 4928 columns that
// overlap by 32, so 19584 columns, over 16000 lines taken in 5.923615 s;
// AVNIR-2 is four band files of 7100 columns on the same ground. The nadir
// radiometer's wide mode reads all six of its CCDs of 4992 pixels (ALOS
// handbook): six files, 6 x (4992 - 32) = 29760 columns, about 74 km.
SensorDesign DesignOf(const Options& o) {
    if (o.sensor == Sensor::Avnir2) return {kAvnirDefaultLines, 7100, 0, 4, 8, kAvnirLineInterval, 0.8, 11.5e-6, false};
    if (o.wide) return {16000, 4992, 16, 6, 8, kPrismLineInterval, 1.939, 7e-6, true};
    return {16000, 4928, 16, 4, 8, kPrismLineInterval, 1.939, 7e-6, true};
}

double ViewTilt(const Options& o) {
    if (o.sensor != Sensor::Prism || o.view == View::Nadir) return 0.0;
    return (o.view == View::Forward ? 23.8 : -23.8) * kDeg;
}

// Camera x along the line to the body's +y, camera z the boresight to body
// +z (nadir), then the along-track tilt of the view about body y.
Mat3 Alignment(double tilt) {
    const Mat3 nadir{0, -1, 0, 1, 0, 0, 0, 0, 1};
    return Multiply(RotY(tilt), nadir);
}

// Sun-synchronous: the descending node crosses at about 10:30 local solar
// time. The seed moves the place along track (latitude) and shifts the
// local time by up to half an hour (longitude).
Orbit ChooseOrbit(const Options& o, Instant centre) {
    const double e = 0.001, perigee = 90.0 * kDeg;
    const double latitudeArgument = (125.0 + 2.1 * static_cast<double>(o.seed % 19)) * kDeg;
    const double localHours = 22.5 + (static_cast<double>(o.seed % 13) - 6.0) / 12.0;
    const double node = SunRightAscension(centre) + (localHours - 12.0) * 15.0 * kDeg;
    const double nu = latitudeArgument - perigee;
    const double ea = 2.0 * std::atan(std::sqrt((1.0 - e) / (1.0 + e)) * std::tan(0.5 * nu));
    return {6378137.0 + 691650.0, e, 98.16 * kDeg, node, perigee, ea - e * std::sin(ea), centre};
}

}  // namespace

Scene BuildScene(const Options& options) {
    if (options.sensor == Sensor::Avnir2 && options.view != View::Nadir)
        throw std::invalid_argument("AVNIR-2 has no forward or backward view");
    if (options.wide && (options.sensor != Sensor::Prism || options.view != View::Nadir))
        throw std::invalid_argument("only PRISM's nadir view has a wide mode");
    const SensorDesign d = DesignOf(options);
    const int64_t lines = options.lines == 0 ? d.defaultLines : options.lines;
    if (lines < 1 || lines > kMaxLines || static_cast<double>(lines) * d.lineInterval > kMaxSweepSeconds)
        throw std::invalid_argument("number of lines out of range");

    if ((options.offsetBand != 0 && (options.offsetBand < 1 || options.offsetBand > d.files)) ||
        std::fabs(options.bandAlong) > 100.0 || std::fabs(options.bandAcross) > 100.0)
        throw std::invalid_argument("band offset out of range");
    if (!(std::fabs(options.turnCameraArcsec) <= 3600.0))
        throw std::invalid_argument("camera turn out of range");

    Scene s;
    s.options = options;
    s.numRows = static_cast<int32_t>(lines);
    s.numColumns = d.SceneColumns();
    s.filePixels = d.filePixels;
    s.fileBorder = d.border;
    s.filesSideBySide = d.sideBySide;
    s.imageFiles = d.files;
    s.bitsPerPixel = d.bits;
    s.lineInterval = d.lineInterval;
    s.scanRate = 1.0 / s.lineInterval;
    s.sweepStart = options.start;
    s.centreTime = LineTime(s, static_cast<double>(lines - 1) / 2.0);
    s.viewTilt = ViewTilt(options);
    s.camera = {Alignment(s.viewTilt), d.focal, d.pitch, (d.SceneColumns() - 1) / 2.0, 0.0};
    s.orbit = ChooseOrbit(options, s.centreTime);
    // One N for the whole scene, at its centre: over the minutes of the
    // ephemeris it moves by well under a milliarcsecond.
    s.precessionNutation = PrecessionNutationAt(s.centreTime);
    FillGrids(s);
    FillTruth(s);
    FillSun(s);
    FillNames(s);
    s.targets = PlaceTargets(s);
    return s;
}

}  // namespace synth
