// Orbit and attitude resampled onto the epochs of consecutive attitude
// nodes from the sweep start.
//
// Choices where the data leave things open:
// - The searches run up to min(record count, list count): the reader keeps
//   the record's count within its list's, and this is checked again here.
// - The five-node window always lies inside the ephemeris list: a centre
//   node closer than two nodes to an end moves the window inward. Fewer than
//   five usable ephemeris nodes, a matrix list that does not hold the same
//   five indices, a window node without its time, or two window nodes at
//   the same time (a zero denominator): no window.
// - No window (no start node, no centre node, or the above): both tracks
//   stay empty (count 0, startUtc null; the three lists of 120 zeroed entries
//   still exist), so no 0/0 value ever reaches a caller.
// - Abscissae count the day: seconds from 0h of the start node's calendar
//   day, 86400 more for each day after it (fewer before). Times on the start
//   node's own day keep exactly SecondsOfDay, so a window or track across
//   midnight interpolates correctly without changing any other result.
// - An attitude node without its time ends the track there.
// - Exhausted heap: nothing crashes and nothing leaks; both tracks come back
//   empty with no lists.
#ifndef ORVU_MODEL_RESAMPLE_TRACKS_H
#define ORVU_MODEL_RESAMPLE_TRACKS_H

#include "model/lagrange.h"
#include "orvu/records.h"

enum { kTrackCapacity = 120 };

// The interval constants of the tracks: 0.1 in single precision (the
// ephemeris track carries it widened to double, 0x3FB99999A0000000).
extern const float kAttitudeTrackInterval;
extern const double kEphemerisTrackInterval;

// The tracks' step. Attitude nodes 0.1 s apart, the spacing of the
// operator's products, keep the constants above. A record whose nodes are
// spaced otherwise (a longer step, chosen so that 120 nodes span a whole
// AVNIR-2 scene) states its own interval, and the samples' times must
// follow it: counted in steps of 0.1 s they would lie, so the tracks take
// the source's interval when it is a positive finite step of at most 1 s
// other than 0.1 in single precision.
struct TrackStep {
    float attitude;
    double ephemeris;
};
TrackStep TrackStepOf(const AttitudeRecord* source);

// Fills the caller's zeroed track records. Null arguments leave the tracks
// empty (and untouched when a track itself is null).
void ResampleTracks(const EphemerisRecord* ephemeris, const AttitudeRecord* attitude,
                    const UtcDateTime* sweepStart, EphemerisRecord* ephemerisTrack,
                    AttitudeRecord* attitudeTrack);

// The same with a chosen window evaluation (the literal one serves as the
// reference in tests and benchmarks).
void ResampleTracksWith(const EphemerisRecord* ephemeris, const AttitudeRecord* attitude,
                        const UtcDateTime* sweepStart, EphemerisRecord* ephemerisTrack,
                        AttitudeRecord* attitudeTrack, WindowEvaluator evaluate);

// One resampled epoch as the assembly needs it, without blocks of its own:
// the source attitude node (whose time is the epoch's; a track's entry
// would hold a copy of it) and the 24 interpolated ordinates (position,
// velocity, first and second matrix, in window column order).
struct ResampledEpoch {
    const AttitudeNode* node;
    double values[kWindowOrdinates];
};

// The epochs ResampleTracksWith would put into its tracks, with the same
// bits, into out (room for kTrackCapacity); returns their number, 0 when
// there is no window or an argument is null. Allocates nothing.
int32_t ResampleEpochs(const EphemerisRecord* ephemeris, const AttitudeRecord* attitude,
                       const UtcDateTime* sweepStart, WindowEvaluator evaluate,
                       ResampledEpoch* out);

// Releases everything a track holds, each block once (startUtc is entry 0's
// time and is not freed besides), and leaves the record empty and zeroed
// except its interval. The record block itself stays with the caller.
void ClearEphemerisTrack(EphemerisRecord& track);
void ClearAttitudeTrack(AttitudeRecord& track);

#endif
