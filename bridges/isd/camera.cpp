/*
 * Derives the CSM camera from the model's interior orientation, turning metres into millimetres on
 * the way.
 */
#include "bridges/isd/camera.h"

void MakeIsdCamera(const PushbroomModel& model, IsdCamera* camera) {
    const double* io = model.interiorOrientation;
    const double a = io[0], xOffset = io[2], d = io[3], yOffset = io[5];
    const double sign = model.residualRate > 0.0 ? 1.0 : -1.0;
    const double k = sign / (1000.0 * model.pixelSize);
    // On the detector yf + (d / a) xf is constant: C, in mm.
    const double c = -1000.0 * (yOffset - d * xOffset / a);
    camera->focalLengthMm = 1000.0 * model.focalLength;
    camera->focal2pixelSamples[0] = 0.0;
    camera->focal2pixelSamples[1] = 1.0 / (1000.0 * a);
    camera->focal2pixelSamples[2] = 0.0;
    camera->focal2pixelLines[0] = 0.0;
    camera->focal2pixelLines[1] = k * d / a;
    camera->focal2pixelLines[2] = k;
    // x = a column + xOffset vanishes at column -xOffset / a; the half turns that column into a
    // CSM sample.
    camera->centreSample = 0.5 - xOffset / a;
    camera->centreLine = -k * c;
}
