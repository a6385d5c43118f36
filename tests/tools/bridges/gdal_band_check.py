#!/usr/bin/env python3
"""An AVNIR-2 band's own RPCs, through the real GDAL: orvu-synth displaces
band 3's leader polynomial by 1.5 rows and -0.8 columns; the polynomial,
evaluated here straight from the leader's bytes, gives ground points that
`gdaltransform -i -rpc` on `orvu-host rpc --band 3`'s VRT puts back on
their pixels, while the scene's own RPCs miss them by the displacement.
The _RPC.TXT's ERR_BIAS says the same in metres.

Usage: gdal_band_check.py BIN_DIR GDALTRANSFORM
Prints the figures; exit 0 when all are inside their bounds."""
import glob
import os
import struct
import sys

from bridge_tools import Tools, run_gdal, temporary_folder

OWN_BOUND = 0.01   # px: the band's RPCs against its polynomial
SCENE_OFF = 1.6    # px: the scene's RPCs miss the band by at least this
RECORD = 4680
POLYNOMIALS = 2 * RECORD + 1964  # map projection record, block 0


def polynomial(leader, band):
    with open(leader, "rb") as f:
        data = f.read()
    at = POLYNOMIALS + (band - 1) * 320
    return struct.unpack(">40d", data[at:at + 320])


def terms(c, x, y):
    return (c[0] + c[1] * x + c[2] * y + c[3] * x * y + c[4] * x * x + c[5] * y * y + c[6] * x * x * y
            + c[7] * x * y * y + c[8] * x ** 3 + c[9] * y ** 3)


def ground(coefficients, column, row):
    # The products count pixels and lines from 1.
    return terms(coefficients[0:10], column + 1, row + 1), terms(coefficients[10:20], column + 1, row + 1)


def worst_miss(gdaltransform, vrt, points):
    text = "".join("%r %r 0\n" % (lon, lat) for _, _, lat, lon in points)
    out = run_gdal(gdaltransform, "-i", "-rpc", "-to", "RPC_HEIGHT=0", vrt, stdin=text).split("\n")
    worst = 0.0
    for (u, v, _, _), line in zip(points, out):
        x, y = (float(c) for c in line.split()[:2])
        worst = max(worst, ((x - u - 0.5) ** 2 + (y - v - 0.5) ** 2) ** 0.5)
    return worst


def error_items(rpc_text):
    items = {}
    with open(rpc_text) as f:
        for line in f:
            key, _, value = line.partition(":")
            items[key.strip()] = value.strip()
    return float(items["ERR_BIAS"]), float(items["ERR_RAND"])


def main():
    tools, gdaltransform = Tools(sys.argv[1]), sys.argv[2]
    with temporary_folder() as work:
        volume = tools.synth(os.path.join(work, "scene"), "--sensor", "avnir2", "--lines", "2000",
                             "--band-offset", "3,1.5,-0.8")
        leader = glob.glob(os.path.join(work, "scene", "LED-*"))[0]
        params = tools.host_json("model", volume)["params"]
        columns, rows = params["numColumns"], params["numRows"]
        c = polynomial(leader, 3)
        points = []
        for i in range(7):
            for j in range(7):
                u, v = i * (columns - 1) / 6.0, j * (rows - 1) / 6.0
                points.append((u, v) + ground(c, u, v))
        own, scene = os.path.join(work, "band3.vrt"), os.path.join(work, "scene.vrt")
        tools.run("orvu-host", "rpc", "--band", "3", volume, "-o", own)
        tools.run("orvu-host", "rpc", volume, "-o", scene)
        own_miss, scene_miss = worst_miss(gdaltransform, own, points), worst_miss(gdaltransform, scene, points)
        own_bias, own_rand = error_items(os.path.join(work, "band3_RPC.TXT"))
        scene_bias, _ = error_items(os.path.join(work, "scene_RPC.TXT"))
    figures = [("band 3's RPCs against its polynomial, max (px)", own_miss, own_miss <= OWN_BOUND),
               ("the scene's RPCs against band 3's polynomial, max (px)", scene_miss, scene_miss >= SCENE_OFF),
               ("band 3's ERR_BIAS (m)", own_bias, 0.0 <= own_bias < 0.1),
               ("band 3's ERR_RAND (m)", own_rand, 0.0 <= own_rand < 0.01),
               ("the scene's ERR_BIAS (m)", scene_bias, scene_bias > 1.0)]
    ok = True
    for name, value, good in figures:
        print("%-56s %.3e %s" % (name, value, "ok" if good else "OUT OF BOUNDS"))
        ok = ok and good
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
