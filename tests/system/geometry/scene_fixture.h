// A pushbroom scene made in the test: a circular orbit, a nadir-tracking
// body and a camera tilted by a chosen pitch and roll, sampled into a
// GenericPushbroomParams record. Its exact geometry is the truth.
#ifndef ORVU_TESTS_GEOMETRY_SCENE_FIXTURE_H
#define ORVU_TESTS_GEOMETRY_SCENE_FIXTURE_H

#include <array>
#include <vector>

#include "orvu/generic_params.h"

struct SceneSpec {
    int numColumns = 14496;
    int numRows = 16000;
    double scanLineInterval = 0.37e-3;
    double pixelSize = 7.0e-6;
    double focalLength = 1.939;
    double columnOffset = 7248.0;
    double rowOffset = 2.5;
    double viewPitch = 0.0;   // radians, forward positive
    double viewRoll = 0.0;    // radians
    double argumentOfLatitude = 0.6;  // at the sweep start, radians
    double sampleInterval = 0.1;
    double firstSampleTime = -0.2;
    double lastSampleTime = 0.0;      // 0: two intervals past the last row
};

class SceneFixture {
public:
    explicit SceneFixture(const SceneSpec& spec);
    SceneFixture(const SceneFixture&) = delete;
    SceneFixture& operator=(const SceneFixture&) = delete;

    // The record points into this fixture's own sample array.
    const GenericPushbroomParams& params() const { return params_; }
    GenericPushbroomParams& params() { return params_; }
    std::vector<OrbitSample>& samples() { return samples_; }
    const SceneSpec& spec() const { return spec_; }

    // Earth-fixed ground point of a pixel at height 0, from the exact orbit.
    std::array<double, 3> TruthGroundPoint(double column, double row) const;
    // The pixel's exact line of sight: satellite position and direction.
    void TruthRay(double column, double row, std::array<double, 3>* origin,
                  std::array<double, 3>* direction) const;

private:
    void State(double t, double position[3], double velocity[3], double rotation[9]) const;

    SceneSpec spec_;
    double alignment_[9];
    std::vector<OrbitSample> samples_;
    GenericPushbroomParams params_;
};

// Geodetic degrees and height to Earth-fixed metres on GRS80.
std::array<double, 3> EarthFixedOf(double latitudeDeg, double longitudeDeg, double height);
double Distance(const std::array<double, 3>& a, const std::array<double, 3>& b);
double DistanceFromLine(const std::array<double, 3>& point, const std::array<double, 3>& origin,
                        const std::array<double, 3>& direction);

#endif
