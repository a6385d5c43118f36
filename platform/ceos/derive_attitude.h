// Attitude nodes recovered from the leader alone: for each node time the
// look directions of several detector columns, from the satellite (the
// leader's ephemeris) to the ground points that the leader's image-to-ground
// polynomials give, turned into the inertial frame and matched with the
// camera's own directions by Wahba's problem (Davenport's q-method).
#ifndef ORVU_PLATFORM_CEOS_DERIVE_ATTITUDE_H
#define ORVU_PLATFORM_CEOS_DERIVE_ATTITUDE_H

#include <cstdint>
#include <string>
#include <vector>

#include "ceos/ceos_dataset.h"

namespace ceos {

// A fit whose worst direction is off by more than this many pixels (angles
// in units of the detector's pitch over the focal length) is refused: the
// polynomials and the camera are then plainly not of one scene. A fit
// better than that builds the model, and its residual is kept for the host
// to name: real products' CCD stagger and attitude jitter leave some
// residual that one straight detector line cannot meet.
constexpr double kMaxFitResidualPixels = 10.0;
// Columns sampled across the line at each node.
constexpr int kFitColumns = 11;
// The nodes of the model's orbit track; the attitude nodes are spaced so
// that this many span the sweep and the model's margins (0.1 s where they
// do, longer steps for a longer sweep; derive_attitude.cpp).
constexpr int kTrackNodes = 120;

struct DeriveInput {
    const LeaderData* leader = nullptr;
    UtcDateTime sweepStart{};
    int64_t filePixels = 0;     // pixels per line of the image files
    uint32_t polynomialSlots = 0;
    bool filesSideBySide = false;  // PRISM CCDs; AVNIR-2 bands overlay
    uint32_t firstBlock = 0;       // the lowest CCD or band number less 1
    uint32_t files = 0;            // image files
    SensorData sensor;
};

struct DeriveFailure {
    uint32_t record = 0;        // leader record number, 0: the file as a whole
    const char* kind = "";      // the record's kind, as the reasons name it
    uint64_t offset = 0;        // the field's byte offset in that record
    std::string what;
};

struct DeriveResult {
    bool ok = false;
    AttitudeData attitude;
    double worstResidualPixels = 0.0;   // over every node fitted
    DeriveFailure failure;              // when not ok
};

DeriveResult DeriveAttitude(const DeriveInput& input);

}  // namespace ceos

#endif
