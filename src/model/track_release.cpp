// Release of resampled tracks. A track's startUtc is the time record of its
// entry 0, so only the entries' own time records are freed.
#include "host/node_lists.h"
#include "model/resample_tracks.h"


void ClearEphemerisTrack(EphemerisRecord& track) {
    // Unfilled entries hold null times, so walking the whole list frees each
    // filled entry's time exactly once.
    ReleaseNodeList<EphemerisNode>(&track.nodes);
    ReleaseNodeList<EphemerisMatrixNode>(&track.matrixNodes);
    track.startUtc = nullptr;
    track.count = 0;
}

void ClearAttitudeTrack(AttitudeRecord& track) {
    ReleaseNodeList<AttitudeNode>(&track.nodes);
    track.startUtc = nullptr;
    track.count = 0;
}
