// The picture on the ground that --pixels renders: a latitude/longitude
// checkerboard and a few bright round targets whose coordinates truth.json
// lists, so that a model can be checked against the image itself.
#ifndef ORVU_SYNTH_GROUND_PATTERN_H
#define ORVU_SYNTH_GROUND_PATTERN_H

#include <cstdint>
#include <vector>

#include "synth_scene.h"

namespace synth {

constexpr double kCheckerDegrees = 0.005;  // cell size in latitude and longitude
constexpr uint8_t kTargetValue = 255;

// Five targets: the ground points of the scene's centre and of its four
// quarter points, each a disc of three ground pixels' radius.
std::vector<GroundTarget> PlaceTargets(const Scene& scene);

// The value of the ground at a geodetic position, for band `band` (0 for
// PRISM): the checkerboard's dark or light level, or a target's.
uint8_t GroundValue(const Scene& scene, double latitude, double longitude, int32_t band);

// The pixels of one line of one image file, rendered through the writer's
// camera at the line's time: exact ground points every few columns, linear
// in between.
void RenderLine(const Scene& scene, int32_t file, int32_t row, uint8_t* pixels);

}  // namespace synth

#endif
