#!/usr/bin/env python3
"""The GDAL driver ORVU as whole processes, each against its yardstick in
alternating rounds (the median of the per-round ratios counts):
  gdalinfo VOL  /  gdalinfo of the VRT `orvu-host rpc` writes for the scene
  gdal_translate VOL to an uncompressed GeoTIFF  /  cat of the image files,
      both written to the same folder: as GDAL comes (its block cache 5 % of
      the memory), and with --config GDAL_CACHEMAX 64
  GDAL's GeoTIFF writer alone: the same raster from a MEM dataset already
      in memory, timed inside one process of GDAL's Python bindings (the
      system's python3), at both cache sizes  /  cat
on a PRISM --pixels scene (full size by default, 16000 lines).

Usage: gdal_speed.py BIN_DIR PLUGIN_DIR WORK_DIR [--lines N] [--rounds N]
Prints "ratio gdalinfo_volume_vs_vrt R", "ratio translate_vs_cat R",
"ratio translate_cache64_vs_cat R", "ratio writer_vs_cat R" and
"ratio writer_cache64_vs_cat R"."""
import argparse
import glob
import os
import shutil
import statistics
import subprocess
import time

SMALL_CACHE_MB = 64

# Run by the system's python3, which has GDAL's bindings: the scene into a
# MEM dataset, then the GeoTIFF written from it, timed alone.
WRITER = """
import sys, time
from osgeo import gdal
gdal.UseExceptions()
gdal.SetCacheMax(int(sys.argv[3]) << 20 if int(sys.argv[3]) > 0 else gdal.GetCacheMax())
source = gdal.Translate("", sys.argv[1], format="MEM")
start = time.perf_counter()
gdal.Translate(sys.argv[2], source, format="GTiff", creationOptions=["COMPRESS=NONE"])
print(time.perf_counter() - start)
"""


def seconds(command, env, out=None):
    start = time.perf_counter()
    with open(out, "wb") if out else open(os.devnull, "wb") as sink:
        subprocess.run(command, stdout=sink, stderr=subprocess.DEVNULL, env=env, check=True)
    return time.perf_counter() - start


def writer_seconds(volume, tif, cache_mb, env):
    run = subprocess.run(["/usr/bin/python3", "-c", WRITER, volume, tif, str(cache_mb)], env=env, check=True,
                         capture_output=True, text=True)
    return float(run.stdout.strip())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bin_dir")
    parser.add_argument("plugin_dir")
    parser.add_argument("work")
    parser.add_argument("--lines", type=int, default=16000)
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    env = dict(os.environ, GDAL_DRIVER_PATH=args.plugin_dir)
    scene = os.path.join(args.work, "scene")
    shutil.rmtree(scene, ignore_errors=True)
    os.makedirs(scene)
    subprocess.run([os.path.join(args.bin_dir, "orvu-synth"), "--sensor", "prism", "--pixels", "--lines",
                    str(args.lines), "--out", scene], check=True, stdout=subprocess.DEVNULL)
    volume = glob.glob(os.path.join(scene, "VOL-*"))[0]
    vrt = os.path.join(scene, "scene.vrt")
    subprocess.run([os.path.join(args.bin_dir, "orvu-host"), "rpc", volume, "-o", vrt], check=True,
                   stdout=subprocess.DEVNULL)
    images = sorted(glob.glob(os.path.join(scene, "IMG-*")))
    tif, raw = os.path.join(args.work, "scene.tif"), os.path.join(args.work, "images.raw")
    ratios = {name: [] for name in ("gdalinfo_volume_vs_vrt", "translate_vs_cat", "translate_cache64_vs_cat",
                                    "writer_vs_cat", "writer_cache64_vs_cat")}
    translate = ["gdal_translate", "-q", "-of", "GTiff", "-co", "COMPRESS=NONE"]
    small = ["--config", "GDAL_CACHEMAX", str(SMALL_CACHE_MB)]

    def fresh():
        for path in (tif, raw):
            if os.path.exists(path):
                os.remove(path)

    def against_cat(name, measure):
        fresh()
        ours = measure()
        theirs = seconds(["cat"] + images, env, raw)
        ratios[name].append(ours / theirs)
        return ours, theirs

    seconds(["cat"] + images, env, raw)  # the page cache holds the images for every side
    for _ in range(args.rounds):
        a = seconds(["gdalinfo", volume], env)
        b = seconds(["gdalinfo", vrt], env)
        ratios["gdalinfo_volume_vs_vrt"].append(a / b)
        c, d = against_cat("translate_vs_cat", lambda: seconds(translate + [volume, tif], env))
        e, f = against_cat("translate_cache64_vs_cat", lambda: seconds(translate + small + [volume, tif], env))
        g, h = against_cat("writer_vs_cat", lambda: writer_seconds(volume, tif, 0, env))
        i, j = against_cat("writer_cache64_vs_cat", lambda: writer_seconds(volume, tif, SMALL_CACHE_MB, env))
        print("round: gdalinfo %.1f ms / %.1f ms; gdal_translate %.0f ms / cat %.0f ms; with a %d MB cache "
              "%.0f / %.0f ms; the writer alone from MEM %.0f / %.0f ms, with a %d MB cache %.0f / %.0f ms"
              % (a * 1e3, b * 1e3, c * 1e3, d * 1e3, SMALL_CACHE_MB, e * 1e3, f * 1e3, g * 1e3, h * 1e3,
                 SMALL_CACHE_MB, i * 1e3, j * 1e3))
    fresh()
    shutil.rmtree(scene)
    for name, values in ratios.items():
        print("ratio %s %.2f" % (name, statistics.median(values)))


if __name__ == "__main__":
    main()
