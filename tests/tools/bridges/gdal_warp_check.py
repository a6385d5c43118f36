#!/usr/bin/env python3
"""Orthorectification through `gdalwarp -rpc` of the VRT `orvu-host rpc`
writes, within 1 px of the truth in the orthoimage:
- `orvu-synth --pixels` scenes (AVNIR-2, PRISM forward): the ground
  targets the writer rendered through its own camera, at the latitude and
  longitude truth.json gives;
- bright 3 x 3 blocks planted in the image files at known pixels, at the
  ground points `orvu-host project` gives them (height 0).

Usage: gdal_warp_check.py BIN_DIR GDALWARP GDAL_TRANSLATE
Prints each target's error; exit 0 when all are inside the bound."""
import json
import math
import os
import sys

from bridge_tools import Tools, image_layout, run_gdal, temporary_folder

BOUND = 1.0           # orthoimage pixels
HALF_WINDOW = 20      # orthoimage pixels either side of the truth
# Orthoimage pixels near the sensors' own ground sampling, in degrees.
RESOLUTION = {"avnir2": 0.0001, "prism": 0.00002}


def plant_pixel(path, u, v):
    descriptor, record, prefix, _, _ = image_layout(path)
    with open(path, "r+b") as f:
        f.seek(descriptor + v * record + prefix + u)
        f.write(bytes([255]))


def plant_scene_target(folder, images, sensor, u, v):
    """A 3x3 block of 255 centred on scene pixel (u, v). AVNIR-2: the same
    pixels of every band file. PRISM: each scene column in the CCD file and
    column that hold it (each file less 16 columns at either edge)."""
    inner = image_layout(os.path.join(folder, images[0]))[3] - 32
    for du in (-1, 0, 1):
        for dv in (-1, 0, 1):
            c = u + du
            if sensor == "avnir2":
                for name in images:
                    plant_pixel(os.path.join(folder, name), c, v + dv)
            else:
                plant_pixel(os.path.join(folder, images[c // inner]), c % inner + 16, v + dv)


def scene_size(tools, volume):
    params = tools.host_json("model", volume)["params"]
    return params["numColumns"], params["numRows"]


def read_ascii_grid(path):
    with open(path) as f:
        lines = f.read().split("\n")
    header = {}
    rows = []
    for line in lines:
        parts = line.split()
        if not parts:
            continue
        if parts[0][0].isalpha():
            header[parts[0].lower()] = float(parts[1])
        else:
            rows.append([float(p) for p in parts])
    return header, rows


def centroid(rows):
    total = sx = sy = 0.0
    for y, row in enumerate(rows):
        for x, value in enumerate(row):
            if value > 0:
                total += value
                sx += value * x
                sy += value * y
    return (sx / total, sy / total) if total > 0 else (math.nan, math.nan)


def warp_scene(tools, gdalwarp, gdal_translate, folder, sensor, extra):
    ok = True
    volume = tools.synth(folder, "--sensor", sensor, "--lines", "2000", *extra)
    images = sorted(n for n in os.listdir(folder) if n.startswith("IMG-"))
    columns, rows = scene_size(tools, volume)
    # One target straddles two CCD files of a PRISM scene (its centre column
    # is the first of the third file).
    targets = [(40, 40), (columns - 41, 60), (columns // 2, rows // 2), (1200, rows - 50),
               (columns - 300, rows - 300)]
    for u, v in targets:
        plant_scene_target(folder, images, sensor, u, v)
    vrt = os.path.join(folder, "scene.vrt")
    tools.run("orvu-host", "rpc", volume, "-o", vrt)
    args = ["project", volume]
    for u, v in targets:
        args += ["--pixel", "%d,%d" % (u, v)]
    truth = tools.host_json(*args)["project"]["pixelToGround"]
    resolution = RESOLUTION[sensor]
    for k, ((u, v), point) in enumerate(zip(targets, truth)):
        lon, lat = point["longitude"], point["latitude"]
        west, north = lon - HALF_WINDOW * resolution, lat + HALF_WINDOW * resolution
        east, south = lon + HALF_WINDOW * resolution, lat - HALF_WINDOW * resolution
        ortho = os.path.join(folder, "ortho%d.tif" % k)
        run_gdal(gdalwarp, "-q", "-rpc", "-to", "RPC_HEIGHT=0", "-t_srs", "EPSG:4326",
                 "-te", repr(west), repr(south), repr(east), repr(north),
                 "-tr", repr(resolution), repr(resolution), "-r", "bilinear",
                 "-dstnodata", "0", vrt, ortho)
        grid = os.path.join(folder, "ortho%d.asc" % k)
        run_gdal(gdal_translate, "-q", "-of", "AAIGrid", "-b", "1", ortho, grid)
        header, rows_of_grid = read_ascii_grid(grid)
        x, y = centroid(rows_of_grid)
        # The truth's place in the orthoimage, pixel centres at +0.5.
        size = header["cellsize"]
        tx = (lon - header["xllcorner"]) / size - 0.5
        ty = (header["yllcorner"] + header["nrows"] * size - lat) / size - 0.5
        error = math.hypot(x - tx, y - ty)
        good = error <= BOUND
        ok = ok and good
        print("%-7s target at pixel (%5d, %4d): %.3f orthoimage px from its truth %s"
              % (sensor, u, v, error, "ok" if good else "OVER"))
    return ok


def target_error(gdalwarp, gdal_translate, folder, vrt, name, lon, lat, resolution, warp_options):
    """The centroid of the target's pixels in an orthoimage window centred
    on (lon, lat), in orthoimage pixels from that point."""
    west, north = lon - HALF_WINDOW * resolution, lat + HALF_WINDOW * resolution
    east, south = lon + HALF_WINDOW * resolution, lat - HALF_WINDOW * resolution
    ortho = os.path.join(folder, name + ".tif")
    run_gdal(gdalwarp, "-q", "-rpc", "-to", "RPC_HEIGHT=0", "-t_srs", "EPSG:4326",
             "-te", repr(west), repr(south), repr(east), repr(north),
             "-tr", repr(resolution), repr(resolution), *warp_options, vrt, ortho)
    grid = os.path.join(folder, name + ".asc")
    run_gdal(gdal_translate, "-q", "-of", "AAIGrid", "-b", "1", ortho, grid)
    header, rows = read_ascii_grid(grid)
    return rows, header


def rendered_targets(tools, gdalwarp, gdal_translate, folder, sensor, extra):
    """The writer's own targets: disks of value 255 on a checkerboard of
    lower levels; nearest-neighbour resampling keeps them 255."""
    volume = tools.synth(folder, "--sensor", sensor, "--lines", "2000", "--pixels", *extra)
    with open(os.path.join(folder, "truth.json")) as f:
        targets = json.load(f)["pixels"]["targets"]
    vrt = os.path.join(folder, "scene.vrt")
    tools.run("orvu-host", "rpc", volume, "-o", vrt)
    ok = len(targets) == 5
    resolution = RESOLUTION[sensor]
    for k, target in enumerate(targets):
        rows, header = target_error(gdalwarp, gdal_translate, folder, vrt, "rendered%d" % k,
                                    target["lon"], target["lat"], resolution, ["-r", "near"])
        bright = [[1.0 if value == 255 else 0.0 for value in row] for row in rows]
        x, y = centroid(bright)
        size = header["cellsize"]
        tx = (target["lon"] - header["xllcorner"]) / size - 0.5
        ty = (header["yllcorner"] + header["nrows"] * size - target["lat"]) / size - 0.5
        error = math.hypot(x - tx, y - ty)
        good = error <= BOUND
        ok = ok and good
        print("%-7s --pixels target %d (%.2f, %.2f): %.3f orthoimage px from its truth %s"
              % (sensor, k, target["column"], target["row"], error, "ok" if good else "OVER"))
    return ok


def main():
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    bin_dir, gdalwarp, gdal_translate = sys.argv[1:]
    tools = Tools(bin_dir)
    ok = True
    for sensor, extra in (("avnir2", []), ("prism", ["--view", "forward"])):
        with temporary_folder() as folder:
            ok = rendered_targets(tools, gdalwarp, gdal_translate, folder, sensor, extra) and ok
        with temporary_folder() as folder:
            ok = warp_scene(tools, gdalwarp, gdal_translate, folder, sensor, extra) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
