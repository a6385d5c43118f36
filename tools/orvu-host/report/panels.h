// The report's panels that interpret the model for an engineer: attitude
// against the local orbital frame with the view's look angles, and the
// orbit around the imaging interval with the interpolation's residual.
// Built from records the plug-in handed out; nothing here owns them.
#ifndef ORVU_HOST_REPORT_PANELS_H
#define ORVU_HOST_REPORT_PANELS_H

#include <string>

#include "orvu/generic_params.h"
#include "orvu/records.h"

// UTC seconds of the day of the sweep start, or HUGE_VAL when absent.
double SweepStartClock(const SensorMetaData* metadata);

// <section id="attitude">: plots plot-roll, plot-pitch, plot-yaw and the
// table look-angles.
std::string AttitudePanel(const SensorMetaData* metadata, const GenericPushbroomParams* params);

// <section id="orbit">: plots plot-x .. plot-vz around the imaging
// interval, plot-orbit-residual and the table window-nodes.
std::string OrbitPanel(const SensorMetaData* metadata, const GenericPushbroomParams* params);

#endif
