#include "track_helpers.h"

#include "model/resample_tracks.h"
#include "model/time_scales.h"

Tracks::~Tracks() {
    ClearEphemerisTrack(e);
    ClearAttitudeTrack(a);
}

EphemerisNode* Tracks::nodes() const { return static_cast<EphemerisNode*>(e.nodes->nodes); }
EphemerisMatrixNode* Tracks::matrices() const {
    return static_cast<EphemerisMatrixNode*>(e.matrixNodes->nodes);
}
AttitudeNode* Tracks::attitudes() const { return static_cast<AttitudeNode*>(a.nodes->nodes); }

void Resample(const MetadataFixture& fixture, Tracks& tracks, WindowEvaluator evaluate) {
    const SensorMetaData& m = *fixture.metadata;
    ResampleTracksWith(m.ephemeris, m.attitude, m.scene->sweepStartUtc, &tracks.e, &tracks.a,
                       evaluate);
}

void ExpectedWindow(const MetadataFixture& fixture, int32_t first, double abscissae[5],
                    double ordinates[24][5], double dayShift[5]) {
    const EphemerisNode* nodes = fixture.ephemerisNodes();
    const auto* matrices =
        static_cast<const EphemerisMatrixNode*>(fixture.metadata->ephemeris->matrixNodes->nodes);
    for (int k = 0; k < 5; ++k) {
        const EphemerisNode& n = nodes[first + k];
        abscissae[k] = SecondsOfDay(*n.time) + dayShift[k];
        const double v[6] = {n.x, n.y, n.z, n.vx, n.vy, n.vz};
        for (int c = 0; c < 6; ++c) ordinates[c][k] = v[c];
        for (int c = 0; c < 9; ++c) {
            ordinates[6 + c][k] = matrices[first + k].firstMatrix[c];
            ordinates[15 + c][k] = matrices[first + k].secondMatrix[c];
        }
    }
}
