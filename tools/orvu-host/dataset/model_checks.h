// The parameter record a host would refuse: no orbit samples, no scene,
// no line interval, no focal length or pitch, no date. Printing such a
// record with success would pass a broken model on as a good one.
#ifndef ORVU_HOST_MODEL_CHECKS_H
#define ORVU_HOST_MODEL_CHECKS_H

#include <string>
#include <vector>

#include "orvu/generic_params.h"

// One short phrase per defect, in the record's member order; empty when
// the record can stand for a scene.
std::vector<std::string> ModelProblems(const GenericPushbroomParams& params);

// "" when the orbit samples span every row of the scene; otherwise which
// rows they span, for a note beside the model: outside them the model only
// extrapolates (a few sample intervals) or has no answer. A track holds at
// most 120 samples, so a sweep longer than the attitude nodes' spacing
// lets them cover is modelled in part.
std::string TrackCoverage(const GenericPushbroomParams& params);

// The phrases joined with ", ".
std::string JoinProblems(const std::vector<std::string>& problems);

#endif
