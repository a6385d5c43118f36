// The interior orientation of the CSM camera that reproduces ours.
#ifndef ORVU_HOST_ISD_CAMERA_H
#define ORVU_HOST_ISD_CAMERA_H

#include "orbit/pushbroom_model.h"

struct IsdCamera {
    double focalLengthMm;
    double focal2pixelSamples[3];  // CSM sample offset from the centre per mm
    double focal2pixelLines[3];
    double centreSample, centreLine;  // detector_center
};

// With the CSM camera's focal plane (xf, yf) = (x, -y) of ours, in mm:
// sample S = centreSample + xf / (1000 a), a the metres per column, so S =
// column + 0.5; and the detector line is where k (yf + (d / a) xf) equals
// -centreLine, d the row term's metres per column, k = +-1 / (1000 p) in
// pixels per mm, its sign such that the line offset falls as time runs.
void MakeIsdCamera(const PushbroomModel& model, IsdCamera* camera);

#endif
