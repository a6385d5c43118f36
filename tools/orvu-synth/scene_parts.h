// The steps of BuildScene, each filling its part of the scene.
#ifndef ORVU_SYNTH_SCENE_PARTS_H
#define ORVU_SYNTH_SCENE_PARTS_H

#include "synth_scene.h"

namespace synth {

void FillGrids(Scene& scene);  // ephemeris points and attitude nodes
void FillTruth(Scene& scene);  // corners and centre
void FillSun(Scene& scene);    // sun angles at the centre, whole degrees
void FillNames(Scene& scene);  // scene ID, product, file names, orbit, frame

}  // namespace synth

#endif
