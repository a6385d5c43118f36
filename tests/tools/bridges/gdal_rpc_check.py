#!/usr/bin/env python3
"""`orvu-host rpc` against `orvu-host project`, through the real GDAL:
- gdaltransform -rpc, ground to pixel and pixel to ground, over a grid of
  pixels at three heights (GDAL's pixels are ours plus one half);
- the VRT's pixels are the image records' bytes (AVNIR-2: a four-band VRT;
  PRISM: the CCD files' inner columns side by side), with bytes planted in
  the image files where the format puts them;
- the _RPC.TXT beside it alone gives GDAL the same RPCs.

Usage: gdal_rpc_check.py BIN_DIR GDALTRANSFORM GDALLOCATIONINFO GDAL_TRANSLATE
Prints the figures; exit 0 when all are inside their bounds."""
import os
import shutil
import subprocess
import sys

from bridge_tools import Tools, image_layout, run_gdal, temporary_folder

GROUND_TO_PIXEL_BOUND = 0.01   # px
PIXEL_TO_GROUND_BOUND = 0.02   # px, GDAL iterates to 0.001 px here
HEIGHTS = (-300.0, 1500.0, 8000.0)


def grid(columns, rows, n=6):
    return [(i * (columns - 1) / (n - 1), j * (rows - 1) / (n - 1)) for i in range(n) for j in range(n)]


def project(tools, volume, pixels, height):
    args = ["project", volume, "--height", repr(height)]
    for u, v in pixels:
        args += ["--pixel", "%r,%r" % (u, v)]
    return tools.host_json(*args)["project"]["pixelToGround"]


def transform_figures(tools, gdaltransform, volume, vrt):
    params = tools.host_json("model", volume)["params"]
    pixels = grid(params["numColumns"], params["numRows"])
    worst_forward = worst_inverse = 0.0
    for h in HEIGHTS:
        answers = project(tools, volume, pixels, h)
        text = "".join("%r %r %r\n" % (a["longitude"], a["latitude"], h) for a in answers)
        out = run_gdal(gdaltransform, "-i", "-rpc", vrt, stdin=text).split("\n")
        for (u, v), line in zip(pixels, out):
            x, y = (float(c) for c in line.split()[:2])
            worst_forward = max(worst_forward, abs(x - u - 0.5), abs(y - v - 0.5))
        text = "".join("%r %r %r\n" % (u + 0.5, v + 0.5, h) for u, v in pixels)
        out = run_gdal(gdaltransform, "-rpc", "-to", "RPC_PIXEL_ERROR_THRESHOLD=0.0001", vrt,
                       stdin=text).split("\n")
        back = []
        for line in out[:len(pixels)]:
            lon, lat = (float(c) for c in line.split()[:2])
            back.append("%r,%r,%r" % (lat, lon, h))
        args = ["project", volume]
        for g in back:
            args += ["--ground", g]
        for (u, v), a in zip(pixels, tools.host_json(*args)["project"]["groundToPixel"]):
            worst_inverse = max(worst_inverse, abs(a["pixel"][0] - u), abs(a["pixel"][1] - v))
    return worst_forward, worst_inverse


def plant(path, points, band):
    descriptor, record, prefix, _, _ = image_layout(path)
    with open(path, "r+b") as f:
        for u, v in points:
            f.seek(descriptor + v * record + prefix + u)
            f.write(bytes([value(u, v, band)]))


def value(u, v, band):
    return (band * 61 + u * 7 + v * 13) % 250 + 1


def raw_figures(gdallocationinfo, folder, vrt):
    images = sorted(n for n in os.listdir(folder) if n.startswith("IMG-"))
    _, _, _, pixels, lines = image_layout(os.path.join(folder, images[0]))
    points = [(0, 0), (pixels - 1, 0), (pixels - 1, lines - 1), (0, lines - 1), (1234, 567), (17, lines // 2 + 3)]
    for band, name in enumerate(images):
        plant(os.path.join(folder, name), points, band)
    wrong = 0
    for u, v in points:
        out = run_gdal(gdallocationinfo, "-valonly", vrt, str(u), str(v)).split()
        wrong += sum(int(out[b]) != value(u, v, b) for b in range(len(images)))
    return wrong, len(images)


def mosaic_figures(gdallocationinfo, folder, vrt):
    """PRISM: each CCD file less 16 columns at either edge, side by side.
    Bytes planted at file columns must come back at their scene columns,
    and a byte planted in an overlap column must not."""
    images = sorted(n for n in os.listdir(folder) if n.startswith("IMG-"))
    _, _, _, pixels, lines = image_layout(os.path.join(folder, images[0]))
    inner = pixels - 32
    wrong = checked = 0
    for k, name in enumerate(images):
        path = os.path.join(folder, name)
        points = [(16, 0), (pixels - 17, lines - 1), (700 + k, lines // 3)]
        plant(path, points + [(15, 5), (pixels - 16, 5)], k)
        for u, v in points:
            out = run_gdal(gdallocationinfo, "-valonly", vrt, str(k * inner + u - 16), str(v)).split()
            wrong += int(out[0]) != value(u, v, k)
            checked += 1
        # The scene pixel just left of this file's first inner column is the
        # previous file's last inner one, left at 0, not its planted overlap.
        if k > 0:
            out = run_gdal(gdallocationinfo, "-valonly", vrt, str(k * inner - 1), "5").split()
            wrong += int(out[0]) != 0
    return wrong, checked, len(images)


def main():
    if len(sys.argv) != 5:
        raise SystemExit(__doc__)
    bin_dir, gdaltransform, gdallocationinfo, gdal_translate = sys.argv[1:]
    tools = Tools(bin_dir)
    ok = True
    with temporary_folder() as folder:
        volume = tools.synth(folder, "--sensor", "avnir2", "--lines", "3000")
        tools.run("orvu-host", "rpc", volume)
        scene = [n for n in os.listdir(folder) if n.endswith(".vrt")]
        ok = ok and scene == ["ALAV2A010002500.vrt"]
        vrt = os.path.join(folder, scene[0])
        forward, inverse = transform_figures(tools, gdaltransform, volume, vrt)
        wrong, bands = raw_figures(gdallocationinfo, folder, vrt)
        # The _RPC.TXT alone, beside a small GeoTIFF of the same pixel space
        # that carries no RPCs of its own (the VRT driver reads no _RPC.TXT;
        # the GeoTIFF driver writes the RPCs it copies to .RPB, removed here).
        bare = os.path.join(folder, "bare.tif")
        run_gdal(gdal_translate, "-q", "-of", "GTiff", "-srcwin", "0", "0", "8", "8",
                 "-b", "1", "-co", "PROFILE=BASELINE", "-norat", vrt, bare)
        for extra in ("bare.tif.aux.xml", "bare.RPB"):
            if os.path.exists(os.path.join(folder, extra)):
                os.remove(os.path.join(folder, extra))
        # Without the text file GDAL must find no RPCs there.
        alone = subprocess.run([gdaltransform, "-i", "-rpc", bare], input="0 0 0\n",
                               capture_output=True, text=True)
        ok = ok and alone.returncode != 0
        shutil.copy(vrt[:-4] + "_RPC.TXT", os.path.join(folder, "bare_RPC.TXT"))
        bare_forward, _ = transform_figures(tools, gdaltransform, volume, bare)
        prism = os.path.join(folder, "prism")
        prism_volume = tools.synth(prism, "--sensor", "prism", "--lines", "2000")
        tools.run("orvu-host", "rpc", prism_volume)
        prism_vrt = [os.path.join(prism, n) for n in os.listdir(prism)
                     if n.endswith(".vrt") and ".ccd" not in n]
        ok = ok and len(prism_vrt) == 1
        prism_forward, _ = transform_figures(tools, gdaltransform, prism_volume, prism_vrt[0])
        mosaic_wrong, mosaic_checked, ccds = mosaic_figures(gdallocationinfo, prism, prism_vrt[0])
        ok = ok and ccds == 4 and mosaic_checked == 12
    figures = [("gdaltransform -i -rpc against project, px", forward, GROUND_TO_PIXEL_BOUND),
               ("gdaltransform -rpc back through project, px", inverse, PIXEL_TO_GROUND_BOUND),
               ("the same from _RPC.TXT alone, px", bare_forward, GROUND_TO_PIXEL_BOUND),
               ("planted pixels read wrong through the VRT (%d bands)" % bands, wrong, 0),
               ("PRISM: gdaltransform -i -rpc against project, px", prism_forward, GROUND_TO_PIXEL_BOUND),
               ("PRISM: planted pixels wrong in the %d-CCD mosaic" % ccds, mosaic_wrong, 0)]
    for name, figure, bound in figures:
        good = figure <= bound
        ok = ok and good
        print("%-56s %.3e (bound %g) %s" % (name, figure, bound, "ok" if good else "OVER"))
    ok = ok and bands == 4
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
