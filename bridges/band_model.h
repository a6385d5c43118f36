// One AVNIR-2 band's own model. The plug-in's model follows one geometry
// for the four bands; a band whose own polynomial lies off it (band to band
// registration) gets a model of its own: the mean offset of its polynomial
// from the model, along and across track, moved into the detector line's
// position in the focal plane.
#ifndef ORVU_BRIDGES_BAND_MODEL_H
#define ORVU_BRIDGES_BAND_MODEL_H

#include <string>

#include "bridges/scene.h"

// Holds scene->model against the leader's geolocation (scene->leader) and,
// when scene->band is set, replaces it by that band's own model, made from
// the record the scene's model was made from, setting scene->bandAlong and
// bandAcross. False with a reason when the dataset has no such band or the
// band has no usable polynomial.
bool MeetLeader(const GenericPushbroomParams& params, BridgeScene* scene, std::string* reason);

#endif
