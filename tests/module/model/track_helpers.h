// Running the resampling on a fixture and looking into its tracks.
#ifndef ORVU_TESTS_MODEL_TRACK_HELPERS_H
#define ORVU_TESTS_MODEL_TRACK_HELPERS_H

#include "metadata_fixture.h"
#include "model/lagrange.h"
#include "orvu/records.h"

struct Tracks {
    EphemerisRecord e = {};
    AttitudeRecord a = {};
    Tracks() = default;
    Tracks(const Tracks&) = delete;
    Tracks& operator=(const Tracks&) = delete;
    ~Tracks();
    EphemerisNode* nodes() const;
    EphemerisMatrixNode* matrices() const;
    AttitudeNode* attitudes() const;
};

void Resample(const MetadataFixture& fixture, Tracks& tracks,
              WindowEvaluator evaluate = EvaluateLagrangeWindow);

// The five-node window as the resampling should build it, from node first.
void ExpectedWindow(const MetadataFixture& fixture, int32_t first, double abscissae[5],
                    double ordinates[24][5], double dayShift[5]);

#endif
