#!/usr/bin/env python3
"""The GDAL driver ORVU as whole processes, each against its yardstick in
alternating rounds (the median of the per-round ratios counts):
  gdalinfo VOL  /  gdalinfo of the VRT `orvu-host rpc` writes for the scene
  gdal_translate VOL to an uncompressed GeoTIFF  /  cat of the image files,
      both written to the same folder
on a PRISM --pixels scene (full size by default, 16000 lines).

Usage: gdal_speed.py BIN_DIR PLUGIN_DIR WORK_DIR [--lines N] [--rounds N]
Prints "ratio gdalinfo_volume_vs_vrt R" and "ratio translate_vs_cat R"."""
import argparse
import glob
import os
import shutil
import statistics
import subprocess
import time


def seconds(command, env, out=None):
    start = time.perf_counter()
    with open(out, "wb") if out else open(os.devnull, "wb") as sink:
        subprocess.run(command, stdout=sink, stderr=subprocess.DEVNULL, env=env, check=True)
    return time.perf_counter() - start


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
    info, translate = [], []
    seconds(["cat"] + images, env, raw)  # the page cache holds the images for both sides
    for _ in range(args.rounds):
        a = seconds(["gdalinfo", volume], env)
        b = seconds(["gdalinfo", vrt], env)
        info.append(a / b)
        for path in (tif, raw):
            if os.path.exists(path):
                os.remove(path)
        c = seconds(["gdal_translate", "-q", "-of", "GTiff", "-co", "COMPRESS=NONE", volume, tif], env)
        d = seconds(["cat"] + images, env, raw)
        translate.append(c / d)
        print("round: gdalinfo %.1f ms / %.1f ms; gdal_translate %.0f ms / cat %.0f ms"
              % (a * 1e3, b * 1e3, c * 1e3, d * 1e3))
    for path in (tif, raw):
        if os.path.exists(path):
            os.remove(path)
    shutil.rmtree(scene)
    print("ratio gdalinfo_volume_vs_vrt %.2f" % statistics.median(info))
    print("ratio translate_vs_cat %.2f" % statistics.median(translate))


if __name__ == "__main__":
    main()
