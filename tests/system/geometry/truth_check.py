#!/usr/bin/python3
"""The writer's truth recomputed by a route of its own.

Reads nothing but truth.json: the Keplerian orbit in the inertial frame,
the local vertical body frame, the camera (alignment, focal length, pitch,
principal point) and the sweep's times. Flies the orbit again with numpy,
turns it to Earth-fixed coordinates with ERFA's full celestial to
terrestrial rotation (c2t06a: IAU 2006/2000A, UT1 = UTC on calendar days,
TT from ERFA's leap seconds, no polar motion) and finds, for every point of
the 9 x 9 ground grid and the corners and centre, the instant at which the
detector line sees it and the column it falls on. Prints the worst
disagreement with the writer's pixels, in pixels, and fails above the bound.

usage: truth_check.py [--bound PX] truth.json...
"""
import datetime
import json
import math
import sys

try:
    import erfa
    import numpy as np
except ImportError as missing:  # the caller turns status 77 into a skip
    print(f"truth_check: skipped, {missing.name} is not installed (python3-erfa, python3-numpy)")
    sys.exit(77)

EPOCH_1970 = datetime.datetime(1970, 1, 1)


def instant(iso):
    """Microseconds since 1970-01-01 0h of a UTC calendar time (no leap second)."""
    t = datetime.datetime.strptime(iso, "%Y-%m-%dT%H:%M:%S.%f")
    delta = t - EPOCH_1970
    return (delta.days * 86400 + delta.seconds) * 1000000 + delta.microseconds


def julian_dates(micros, offset):
    """(UT1 two-part JD on calendar days, TT two-part JD) of an instant given as
    whole microseconds and an offset from them in seconds."""
    day, micros_of_day = divmod(micros, 86400 * 1000000)
    ut1 = (2440587.5 + day, (micros_of_day / 1e6 + offset) / 86400.0)
    civil = EPOCH_1970 + datetime.timedelta(days=day)
    seconds = micros_of_day / 1e6
    hour, rest = divmod(seconds, 3600.0)
    minute, second = divmod(rest, 60.0)
    u1, u2 = erfa.dtf2d("UTC", civil.year, civil.month, civil.day, int(hour), int(minute), second)
    a1, a2 = erfa.utctai(u1, u2)
    t1, t2 = erfa.taitt(a1, a2)
    return ut1, (t1, t2 + offset / 86400.0)


def celestial_to_terrestrial(micros, offset):
    (ua, ub), (ta, tb) = julian_dates(micros, offset)
    return np.array(erfa.c2t06a(ta, tb, ua, ub, 0.0, 0.0))


def rot(axis, angle):
    c, s = math.cos(angle), math.sin(angle)
    if axis == "x":
        return np.array([[1, 0, 0], [0, c, -s], [0, s, c]])
    return np.array([[c, -s, 0], [s, c, 0], [0, 0, 1]])


class Platform:
    def __init__(self, truth):
        orbit = truth["orbit"]
        self.a = orbit["semiMajorAxis"]
        self.e = orbit["eccentricity"]
        self.mu = orbit["gravitationalParameter"]
        self.m0 = orbit["meanAnomalyAtEpoch"]
        self.epoch = instant(orbit["epoch"])
        self.plane = rot("z", orbit["ascendingNode"]) @ rot("x", orbit["inclination"]) @ rot(
            "z", orbit["argumentOfPerigee"])
        sensor = truth["sensor"]
        self.alignment = np.array(sensor["matrix"]).reshape(3, 3)
        self.focal = sensor["focalLength"]
        self.pitch = sensor["pixelSize"]
        self.column_offset = sensor["columnOffset"]
        self.row_offset = sensor["rowOffset"]

    def inertial(self, micros, offset):
        n = math.sqrt(self.mu / self.a ** 3)
        mean = self.m0 + n * ((micros - self.epoch) / 1e6 + offset)
        ecc = mean
        for _ in range(50):
            step = (ecc - self.e * math.sin(ecc) - mean) / (1.0 - self.e * math.cos(ecc))
            ecc -= step
            if abs(step) < 1e-16:
                break
        b = self.a * math.sqrt(1.0 - self.e ** 2)
        rate = n / (1.0 - self.e * math.cos(ecc))
        r = self.plane @ np.array([self.a * (math.cos(ecc) - self.e), b * math.sin(ecc), 0.0])
        v = self.plane @ np.array([-self.a * math.sin(ecc) * rate, b * math.cos(ecc) * rate, 0.0])
        return r, v

    def camera_direction(self, micros, offset, ground):
        """The ground point's direction in camera coordinates at an instant."""
        r, v = self.inertial(micros, offset)
        z = -r / np.linalg.norm(r)
        y = -np.cross(r, v)
        y /= np.linalg.norm(y)
        body_of_inertial = np.vstack([np.cross(y, z), y, z])
        c2t = celestial_to_terrestrial(micros, offset)
        look_inertial = c2t.T @ ground - r
        return self.alignment.T @ (body_of_inertial @ look_inertial)

    def along_track_residual(self, micros, offset, ground):
        d = self.camera_direction(micros, offset, ground)
        return d[1] / d[2] - self.row_offset * self.pitch / self.focal

    def locate(self, ground, near):
        """Seconds from the instant `near` (whole microseconds) at which the
        line sees the point, and the point's column."""
        t0, t1 = 0.0, 1e-3
        f0, f1 = self.along_track_residual(near, t0, ground), self.along_track_residual(near, t1, ground)
        for _ in range(30):
            if f1 == f0:
                break
            t2 = t1 - f1 * (t1 - t0) / (f1 - f0)
            t0, f0 = t1, f1
            t1, f1 = t2, self.along_track_residual(near, t2, ground)
            if abs(t1 - t0) < 1e-12:
                break
        d = self.camera_direction(near, t1, ground)
        column = d[0] / d[2] * self.focal / self.pitch + self.column_offset
        return t1, column


def point_time(point):
    return instant(point["time"]["iso"])


def check(path):
    with open(path) as f:
        truth = json.load(f)
    platform = Platform(truth)
    scene = truth["scene"]
    points = scene["grid"] + scene["corners"] + [scene["centre"]]
    worst_rows = worst_columns = 0.0
    for point in points:
        ground = np.array(erfa.gd2gc(2, math.radians(point["lon"]), math.radians(point["lat"]), 0.0))
        seconds, column = platform.locate(ground, point_time(point))
        rows = seconds / scene["lineInterval"]
        worst_rows = max(worst_rows, abs(rows))
        worst_columns = max(worst_columns, abs(column - point["column"]))
    return worst_rows, worst_columns, len(points)


def main(argv):
    bound = 0.01
    if len(argv) > 2 and argv[1] == "--bound":
        bound = float(argv[2])
        argv = argv[2:]
    if len(argv) < 2:
        print(__doc__)
        return 2
    failed = False
    for path in argv[1:]:
        rows, columns, count = check(path)
        worst = math.hypot(rows, columns)
        verdict = "ok" if worst <= bound else "FAILED"
        failed |= worst > bound
        print(f"{path}: {count} points, rows {rows:.2e}, columns {columns:.2e}, px {worst:.2e} {verdict}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
