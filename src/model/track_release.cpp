// Release of resampled tracks. A track's startUtc is the time record of its
// entry 0, so only the entries' own time records are freed.
#include "host/host_core.h"
#include "model/resample_tracks.h"

namespace {

template <typename Node>
void ReleaseNodeList(NodeList*& list) {
    if (list == nullptr) return;
    Node* nodes = static_cast<Node*>(list->nodes);
    if (nodes != nullptr) {
        for (int32_t i = 0; i < list->count; ++i) HostFree(nodes[i].time);
    }
    HostFree(nodes);
    HostFree(list);
    list = nullptr;
}

}  // namespace

void ClearEphemerisTrack(EphemerisRecord& track) {
    // Unfilled entries hold null times, so walking the whole list frees each
    // filled entry's time exactly once.
    ReleaseNodeList<EphemerisNode>(track.nodes);
    ReleaseNodeList<EphemerisMatrixNode>(track.matrixNodes);
    track.startUtc = nullptr;
    track.count = 0;
}

void ClearAttitudeTrack(AttitudeRecord& track) {
    ReleaseNodeList<AttitudeNode>(track.nodes);
    track.startUtc = nullptr;
    track.count = 0;
}
