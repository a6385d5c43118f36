// One AVNIR-2 band's own model. The plug-in's model follows one geometry
// for the four bands; a band whose own polynomial lies off it (band to band
// registration) gets a model of its own: the mean offset of its polynomial
// from the model, along and across track, moved into the detector line's
// position in the focal plane.
#ifndef ORVU_HOST_BAND_MODEL_H
#define ORVU_HOST_BAND_MODEL_H

#include <string>

#include "bridges/scene.h"

// Replaces scene->model by the model of band scene->band, made from the
// record the scene's model was made from; sets scene->bandAlong,
// bandAcross and scene->leader for the new model. False with a reason when
// the dataset has no such band or the band has no usable polynomial.
bool FoldBand(const GenericPushbroomParams& params, const std::u16string& volumePath, BridgeScene* scene,
              std::string* reason);

#endif
