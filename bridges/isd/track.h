// The track an ISD carries: the model's own track resampled on an even
// time grid, with the sensor-to-Earth-fixed rotation of the CSM camera.
#ifndef ORVU_HOST_ISD_TRACK_H
#define ORVU_HOST_ISD_TRACK_H

#include <string>
#include <vector>

#include "orbit/pushbroom_model.h"

// The fewest samples usgscsm takes as they are (it resamples shorter
// tracks), and the most we write.
constexpr int kIsdMinSamples = 25;
constexpr int kIsdMaxSamples = 4001;

struct IsdSample {
    double time;              // seconds from the sweep start
    double position[3];       // Earth-fixed metres
    double velocity[3];       // metres per second
    double quaternion[4];     // w, x, y, z: Earth-fixed to CSM camera
    double angularRate[3];    // rad/s of the camera frame, Earth-fixed axes
};

struct IsdTrack {
    double firstTime = 0.0;   // seconds from the sweep start
    double step = 0.0;
    std::vector<IsdSample> samples;
};

// The CSM camera looks along -z; ours along +z. The two frames differ by a
// half turn about y: our camera coordinates are diag(-1, 1, -1) times the
// CSM camera's.
void CsmCameraToEarth(const PushbroomModel& model, const double bodyToEarth[9], double out[9]);

// Rotation matrix (row by row) of a unit quaternion w, x, y, z, acting on
// column vectors; and the quaternion of a rotation matrix, w >= 0.
void QuaternionToRotation(const double q[4], double out[9]);
void RotationToQuaternion(const double m[9], double q[4]);

// Samples over the model's whole span, at half the plug-in's sample spacing
// (closer when that gives fewer than kIsdMinSamples); neighbouring
// quaternions on the same side. False with a reason when the span is not
// usable.
bool BuildIsdTrack(const PushbroomModel& model, IsdTrack* track, std::string* reason);

#endif
