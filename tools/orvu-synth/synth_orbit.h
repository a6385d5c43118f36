// The physical platform: a Keplerian orbit in the inertial frame, Earth
// rotation by the sidereal angle, and a local-vertical local-horizontal body
// frame. This is the writer's ground truth; nothing here is interpolated.
#ifndef ORVU_SYNTH_ORBIT_H
#define ORVU_SYNTH_ORBIT_H

#include "synth_math.h"
#include "synth_time.h"

namespace synth {

constexpr double kEarthMu = 3.986004418e14;  // m^3/s^2

struct Orbit {
    double semiMajorAxis;     // m
    double eccentricity;
    double inclination;       // rad
    double ascendingNode;     // rad, in the inertial frame
    double argumentOfPerigee; // rad
    double meanAnomalyAtEpoch;
    Instant epoch;
};

struct State {
    Vec3 position;  // m
    Vec3 velocity;  // m/s
};

// Position and velocity in the inertial frame I.
State InertialState(const Orbit& orbit, Instant t);

// Earth rotation R (true of date to Earth-fixed) and its time derivative.
Mat3 EarthRotation(Instant t);
Mat3 EarthRotationRate(Instant t);

// Earth-fixed state of an inertial state, with N turning I into true of date:
// r_E = R N r_I, v_E = R N v_I + dR/dt N r_I.
State EarthFixedState(const State& inertial, const Mat3& n, Instant t);

// Inertial-to-body matrix A of the local-vertical local-horizontal frame:
// z toward the Earth centre, y against the orbit normal, x = y × z, near
// the flight direction.
Mat3 LocalVerticalAttitude(const State& inertial);
// Body angular velocity of that frame, body coordinates, rad/s.
Vec3 LocalVerticalRate(const State& inertial);

struct Quaternion {
    double q1, q2, q3, q4;  // q4 the scalar part
};
// The unit quaternion of an attitude matrix A (v_B = A v_I); the sign is
// chosen so that it lies on the same side as `near`.
Quaternion QuaternionOf(const Mat3& a, const Quaternion& near);
// A(q), for checking.
Mat3 AttitudeMatrixOf(const Quaternion& q);

}  // namespace synth

#endif
