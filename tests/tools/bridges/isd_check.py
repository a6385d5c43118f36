#!/usr/bin/env python3
"""Checks an ISD written by `orvu-host isd` against `orvu-host project`,
evaluating the ISD by its documented CSM linescan semantics alone: line
times from line_scan_rate (pixel centres at +0.5), Lagrange interpolation of
the even-spaced positions and quaternions (w, x, y, z; Earth-fixed to
camera), the camera looking along -z, focal2pixel and detector_center.

Usage: isd_check.py ORVU_HOST VOLUME ISD [--report]
Exit 0 when every figure is inside its bound; prints the figures."""
import json
import math
import subprocess
import sys

from bridge_tools import command_of

A = 6378137.0
F = 1.0 / 298.257222101
E2 = F * (2.0 - F)

TIME_BOUND = 1e-9      # seconds
POSITION_BOUND = 1e-3  # metres
PIXEL_BOUND = 1e-3     # pixels
HEIGHTS = (-500.0, 2000.0, 9000.0)


def host(tool, *arguments):
    run = subprocess.run([*command_of(tool), "--json", *arguments], capture_output=True, text=True)
    if run.returncode != 0:
        raise SystemExit("orvu-host %s failed (%d): %s" % (arguments[0], run.returncode, run.stderr))
    return json.loads(run.stdout)


def earth_fixed(lat, lon, h):
    lat, lon = math.radians(lat), math.radians(lon)
    n = A / math.sqrt(1.0 - E2 * math.sin(lat) ** 2)
    return [(n + h) * math.cos(lat) * math.cos(lon), (n + h) * math.cos(lat) * math.sin(lon),
            (n * (1.0 - E2) + h) * math.sin(lat)]


def lagrange(times, values, t, order=8):
    """Lagrange polynomial through the `order` samples nearest t."""
    n = len(times)
    step = (times[-1] - times[0]) / (n - 1)
    first = int(round((t - times[0]) / step)) - order // 2
    first = max(0, min(n - order, first))
    out = [0.0] * len(values[0])
    for k in range(first, first + order):
        w = 1.0
        for j in range(first, first + order):
            if j != k:
                w *= (t - times[j]) / (times[k] - times[j])
        for c in range(len(out)):
            out[c] += w * values[k][c]
    return out


def rotation(q):
    n = math.sqrt(sum(c * c for c in q))
    w, x, y, z = (c / n for c in q)
    return [[1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)],
            [2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)],
            [2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)]]


class Isd:
    def __init__(self, isd):
        self.isd = isd
        self.centre = isd["center_ephemeris_time"]
        self.rate = isd["line_scan_rate"]
        pos = isd["instrument_position"]
        self.ptimes = pos["ephemeris_times"]
        self.positions = [[c * 1000.0 for c in p] for p in pos["positions"]]
        point = isd["instrument_pointing"]
        self.qtimes = point["ephemeris_times"]
        self.quaternions = point["quaternions"]
        self.f = isd["focal_length_model"]["focal_length"]
        self.ls = isd["focal2pixel_samples"]
        self.ll = isd["focal2pixel_lines"]
        self.centre_sample = isd["detector_center"]["sample"]
        self.centre_line = isd["detector_center"]["line"]

    def line_time(self, line):
        entry = [r for r in self.rate if r[0] <= line + 0.5] or self.rate[:1]
        line0, t0, dt = entry[-1]
        return self.centre + t0 + dt * (line - line0 + 0.5)

    def time_line(self, t):
        line0, t0, dt = self.rate[0]
        return (t - self.centre - t0) / dt + line0 - 0.5

    def position(self, t):
        return lagrange(self.ptimes, self.positions, t)

    def camera_to_earth(self, t):
        r = rotation(lagrange(self.qtimes, self.quaternions, t))
        return [[r[j][i] for j in range(3)] for i in range(3)]

    def focal_plane(self, sample):
        """Focal-plane mm of a sample on the detector line (line offset 0)."""
        m = [[self.ll[1], self.ll[2]], [self.ls[1], self.ls[2]]]
        rhs = [0.0 - self.centre_line - self.ll[0], sample - self.centre_sample - self.ls[0]]
        det = m[0][0] * m[1][1] - m[0][1] * m[1][0]
        return ((m[1][1] * rhs[0] - m[0][1] * rhs[1]) / det,
                (-m[1][0] * rhs[0] + m[0][0] * rhs[1]) / det)

    def look(self, line, sample):
        t = self.line_time(line)
        x, y = self.focal_plane(sample)
        c = [-x, -y, -self.f]
        m = self.camera_to_earth(t)
        return self.position(t), [sum(m[i][k] * c[k] for k in range(3)) for i in range(3)]

    def detector(self, point, t):
        p = self.position(t)
        m = self.camera_to_earth(t)
        d = [point[i] - p[i] for i in range(3)]
        c = [sum(m[k][i] * d[k] for k in range(3)) for i in range(3)]
        x, y = self.f * c[0] / c[2], self.f * c[1] / c[2]
        line = self.ll[0] + self.ll[1] * x + self.ll[2] * y + self.centre_line
        sample = self.ls[0] + self.ls[1] * x + self.ls[2] * y + self.centre_sample
        return line, sample

    def ground_to_image(self, point, guess_line):
        t0, t1 = self.line_time(guess_line), self.line_time(guess_line) + 0.01
        e0, e1 = self.detector(point, t0)[0], self.detector(point, t1)[0]
        for _ in range(30):
            if e1 == e0 or abs(e1) < 1e-9:
                break
            t0, t1, e0 = t1, t1 - e1 * (t1 - t0) / (e1 - e0), e1
            e1 = self.detector(point, t1)[0]
        return self.time_line(t1), self.detector(point, t1)[1]


def angle_pixels(isd, direction, target, position):
    d = [target[i] - position[i] for i in range(3)]
    dot = sum(a * b for a, b in zip(direction, d))
    cross = [direction[1] * d[2] - direction[2] * d[1], direction[2] * d[0] - direction[0] * d[2],
             direction[0] * d[1] - direction[1] * d[0]]
    angle = math.atan2(math.sqrt(sum(c * c for c in cross)), dot)
    return angle * isd.f * isd.ls[1]


def main():
    if len(sys.argv) < 4:
        raise SystemExit(__doc__)
    tool, volume, path = sys.argv[1:4]
    with open(path) as f:
        isd = Isd(json.load(f))
    params = host(tool, "model", volume)["params"]
    rows, columns = params["numRows"], params["numColumns"]
    start, interval = params["startSecondsOfDay"], params["scanLineInterval"]
    figures = {}

    times = [abs(isd.line_time(v + 0.5) - (start + v * interval)) for v in (0, rows // 2, rows - 1)]
    figures["line time, s"] = max(times)

    inside = [s for s in params["samples"] if 0.0 <= s["time"] <= rows * interval]
    gaps = [math.dist(isd.position(start + s["time"]), [s["x"], s["y"], s["z"]]) for s in inside]
    figures["position at the plug-in's samples, m"] = max(gaps)

    corners = [(0, 0), (columns - 1, 0), (columns - 1, rows - 1), (0, rows - 1),
               ((columns - 1) / 2, (rows - 1) / 2)]
    worst_pointing = 0.0
    grid = [(u * (columns - 1) / 4, v * (rows - 1) / 4) for u in range(5) for v in range(5)]
    worst_grid = 0.0
    for height in HEIGHTS:
        for pixels, corner in ((corners, True), (grid, False)):
            args = ["project", volume, "--height", repr(height)]
            for u, v in pixels:
                args += ["--pixel", "%r,%r" % (u, v)]
            answers = host(tool, *args)["project"]["pixelToGround"]
            for (u, v), answer in zip(pixels, answers):
                point = earth_fixed(answer["latitude"], answer["longitude"], height)
                if corner:
                    position, direction = isd.look(v + 0.5, u + 0.5)
                    worst_pointing = max(worst_pointing, angle_pixels(isd, direction, point, position))
                else:
                    line, sample = isd.ground_to_image(point, v + 0.5)
                    worst_grid = max(worst_grid, math.hypot(line - 0.5 - v, sample - 0.5 - u))
    figures["pointing at corners and centre, px"] = worst_pointing
    figures["ground to image over 5x5 grid at 3 heights, px"] = worst_grid

    bounds = [TIME_BOUND, POSITION_BOUND, PIXEL_BOUND, PIXEL_BOUND]
    ok = True
    for (name, value), bound in zip(figures.items(), bounds):
        state = "ok" if value <= bound else "OVER"
        ok = ok and value <= bound
        print("%-52s %.3e (bound %.0e) %s" % (name, value, bound, state))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
