#!/usr/bin/env python3
"""The GDAL driver ORVU through GDAL's own tools, against our tools and the
raw bytes of the image records:
  info       gdalinfo -json: driver, size, bands, RPC, IMAGERY, GCPs; the
             folder, an IMG and the LED file open the same scene
  metadata   gdalinfo -mdd ORVU -json against `orvu-host metadata`, key for
             key and value for value (PRISM, AVNIR-2, a set without its
             SUP), and none of it in the .aux.xml GDAL writes
  translate  gdal_translate to GeoTIFF, pixel for pixel against the image
             records (PRISM: the CCD files less 16 columns at either edge)
  transform  gdaltransform -rpc on the volume against `orvu-host project`
  warp       gdalwarp -rpc with RPC_DEM: the writer's bright targets in the
             orthoimage at their true places (PRISM forward, AVNIR-2)
  damaged    a set with a short image file opens without pixels and says
             why; a set without its leader fails with the reader's reason

Usage: gdal_driver_check.py CHECK BIN_DIR GDAL_BIN_DIR
GDAL_DRIVER_PATH must name the folder of gdal_ORVU. Exit 0 when every
figure is inside its bound."""
import json
import math
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bridges"))
from bridge_tools import Tools, image_layout, run_gdal, temporary_folder  # noqa: E402
from gdal_rpc_check import transform_figures  # noqa: E402

TRANSFORM_BOUND = 0.05   # px
WARP_BOUND = 0.5         # orthoimage px
HALF_WINDOW = 20
RESOLUTION = {"avnir2": 0.0001, "prism": 0.00002}


def gdal(gdal_bin, program):
    return os.path.join(gdal_bin, program)


def raw_scene(folder, sensor):
    """Rows of bytes per band, read from the image records by this script
    alone: AVNIR-2 one band a file, PRISM the files' inner columns."""
    images = sorted(n for n in os.listdir(folder) if n.startswith("IMG-"))
    files = []
    for name in images:
        descriptor, record, prefix, pixels, lines = image_layout(os.path.join(folder, name))
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        rows = [data[descriptor + v * record + prefix:descriptor + v * record + prefix + pixels]
                for v in range(lines)]
        files.append(rows)
    if sensor == "avnir2":
        return [b"".join(rows) for rows in files]
    lines = len(files[0])
    return [b"".join(b"".join(rows[v][16:len(rows[v]) - 16] for rows in files) for v in range(lines))]


def info_json(gdal_bin, path):
    return json.loads(run_gdal(gdal(gdal_bin, "gdalinfo"), "-json", "-mdd", "all", path))


def check_info(tools, gdal_bin):
    ok = True
    for sensor, bands in (("prism", 1), ("avnir2", 4)):
        with temporary_folder() as folder:
            volume = tools.synth(folder, "--sensor", sensor, "--lines", "300")
            params = tools.host_json("model", volume)["params"]
            scene = tools.host_json("metadata", volume)["scene"]
            info = info_json(gdal_bin, volume)
            md = info["metadata"]
            rpc, imagery = md.get("RPC", {}), md.get("IMAGERY", {})
            facts = [
                ("driver", info["driverShortName"], "ORVU"),
                ("long name", info["driverLongName"], "ALOS PRISM/AVNIR-2 Level 1B1 (orvu)"),
                ("size", info["size"], [params["numColumns"], params["numRows"]]),
                ("bands", len(info["bands"]), bands),
                ("band type", {b["type"] for b in info["bands"]}, {"Byte"}),
                ("block", {tuple(b["block"]) for b in info["bands"]}, {(params["numColumns"], 1)}),
                ("RPC keys", sorted(rpc), sorted(["ERR_BIAS", "ERR_RAND", "LINE_OFF", "SAMP_OFF", "LAT_OFF",
                                                  "LONG_OFF", "HEIGHT_OFF", "LINE_SCALE", "SAMP_SCALE",
                                                  "LAT_SCALE", "LONG_SCALE", "HEIGHT_SCALE", "LINE_NUM_COEFF",
                                                  "LINE_DEN_COEFF", "SAMP_NUM_COEFF", "SAMP_DEN_COEFF",
                                                  "MIN_LONG", "MIN_LAT", "MAX_LONG", "MAX_LAT"])),
                ("RPC coefficients", len(rpc.get("LINE_NUM_COEFF", "").split()), 20),
                # Metres: the model against the leader's own geolocation, and the fit.
                ("ERR_BIAS under 1 m", 0.0 <= float(rpc.get("ERR_BIAS", "-1")) < 1.0, True),
                ("ERR_RAND under 1 mm", 0.0 <= float(rpc.get("ERR_RAND", "-1")) < 0.001, True),
                ("SATELLITEID", imagery.get("SATELLITEID"), "ALOS"),
                ("ACQUISITIONDATETIME", imagery.get("ACQUISITIONDATETIME"),
                 scene["sceneCenterUtc"]["iso8601"][:19].replace("T", " ")),
                ("SUN_ELEVATION", imagery.get("SUN_ELEVATION"), str(scene["sunElevation"])),
                ("SUN_AZIMUTH", imagery.get("SUN_AZIMUTH"), str(scene["sunAzimuth"])),
                ("ORVU scene ID", md.get("ORVU", {}).get("scene.sceneId"), scene["sceneId"]),
                ("GCPs", len(info.get("gcps", {}).get("gcpList", [])), 5),
                ("GCP corners", [(g["x"], g["y"]) for g in info["gcps"]["gcpList"][:4]],
                 [(c["lon"], c["lat"]) for c in scene["corners"]]),
                ("GCP CRS", "EPSG\",4326" in info["gcps"]["coordinateSystem"]["wkt"], True),
            ]
            if sensor == "avnir2":
                facts.append(("band names", [b.get("description") for b in info["bands"]],
                              ["blue", "green", "red", "near infrared"]))
                facts.append(("colours", [b["colorInterpretation"] for b in info["bands"]],
                              ["Blue", "Green", "Red", "Undefined"]))
            names = sorted(os.listdir(folder))
            members = [folder] + [os.path.join(folder, next(n for n in names if n.startswith(p)))
                                  for p in ("IMG-", "LED-")]
            for member in members:
                other = info_json(gdal_bin, member)
                facts.append(("opened as " + os.path.basename(member), (other["driverShortName"], other["size"]),
                              ("ORVU", info["size"])))
            # The same RPCs, to the bit, as `orvu-host rpc` writes into _RPC.TXT.
            tools.run("orvu-host", "rpc", volume, "-o", os.path.join(folder, "scene.vrt"))
            text = {}
            with open(os.path.join(folder, "scene_RPC.TXT")) as f:
                for line in f:
                    key, _, value = line.strip().partition(": ")
                    if key == "GENERATOR":  # orvu-host's mark, no RPC value
                        continue
                    base = key.rsplit("_", 1)[0] if "_COEFF_" in key else key
                    text.setdefault(base, []).append(float(value))
            ours = {k: [float(v) for v in value.split()] for k, value in rpc.items()}
            facts.append(("RPCs as rpc's _RPC.TXT", ours, text))
            for name, got, want in facts:
                good = got == want
                ok = ok and good
                print("%-7s %-22s %s" % (sensor, name, "ok" if good else "WRONG: %r, want %r" % (got, want)))
    with temporary_folder() as folder:
        volume = tools.synth(folder, "--sensor", "avnir2", "--lines", "100", "--lower-case")
        image = os.path.join(folder, next(n for n in sorted(os.listdir(folder)) if n.startswith("img-")))
        for path in (volume, image):
            info = info_json(gdal_bin, path)
            good = info["driverShortName"] == "ORVU" and len(info["bands"]) == 4
            ok = ok and good
            print("lower-case names: %-30s %s" % (os.path.basename(path), "ok" if good else "WRONG"))
    return ok


RPC_RESIDUALS = ["RPC_MAX_RESIDUAL_PIXELS", "RPC_RMS_RESIDUAL_PIXELS"]


def flat_lines(tools, volume):
    """`orvu-host metadata` as (key, text) pairs, in its order."""
    return [tuple(line.split(": ", 1)) for line in tools.run("orvu-host", "metadata", volume).stdout.splitlines()]


def same_value(text, value):
    """The host's text is GDAL's value, or for a number the value and one
    word of unit ("1600 lines", "0.00037 s", "7.6 m/s")."""
    if text == value:
        return True
    number, _, unit = text.partition(" ")
    try:
        float(value)
    except ValueError:
        return False
    return number == value and re.fullmatch(r"[A-Za-z]+(/[A-Za-z]+)?", unit) is not None


def check_metadata(tools, gdal_bin):
    ok = True
    for sensor, without_sup in (("prism", False), ("avnir2", False), ("prism", True)):
        with temporary_folder() as folder:
            volume = tools.synth(folder, "--sensor", sensor, "--lines", "300")
            if without_sup:
                os.remove(os.path.join(folder, next(n for n in os.listdir(folder) if n.startswith("SUP-"))))
            flat = flat_lines(tools, volume)
            orvu = json.loads(run_gdal(gdal(gdal_bin, "gdalinfo"), "-json", "-mdd", "ORVU", volume))["metadata"]["ORVU"]
            ours = [k for k in orvu if k not in RPC_RESIDUALS]
            wrong = [k for k, text in flat if k not in orvu or not same_value(text, orvu[k])]
            label = sensor + (" without SUP" if without_sup else "")
            facts = [("every key, in order", ours, [k for k, _ in flat]),
                     ("node lists there", sum(1 for k in ours if ".nodes[" in k) > 1000, True),
                     ("derived parts named", any(k.startswith("derivedRecords.") for k in ours), without_sup),
                     ("the fit's residuals beside them", [k for k in orvu if k in RPC_RESIDUALS], RPC_RESIDUALS),
                     ("every value", wrong[:5], [])]
            # Statistics GDAL keeps beside the volume: the domain stays out.
            run_gdal(gdal(gdal_bin, "gdalinfo"), "-stats", volume)
            aux = volume + ".aux.xml"
            with open(aux) if os.path.exists(aux) else open(os.devnull) as f:
                kept = f.read()
            facts.append(("statistics kept, the ORVU domain not", ("STATISTICS_MEAN" in kept, "scene.sceneId" in kept),
                          (True, False)))
            for name, got, want in facts:
                good = got == want
                ok = ok and good
                shown = "ok" if good else "WRONG: %r, want %r" % (str(got)[:300], str(want)[:300])
                print("%-20s %-36s %s" % (label, name, shown))
            print("%-20s %d keys compared" % (label, len(flat)))
    return ok


def check_translate(tools, gdal_bin):
    ok = True
    for sensor in ("prism", "avnir2"):
        with temporary_folder() as folder:
            volume = tools.synth(folder, "--sensor", sensor, "--lines", "200", "--pixels")
            tif = os.path.join(folder, "scene.tif")
            run_gdal(gdal(gdal_bin, "gdal_translate"), "-q", "-of", "GTiff", volume, tif)
            # The GeoTIFF read back by GDAL's GTiff driver into raw bytes.
            raw = os.path.join(folder, "scene.raw")
            run_gdal(gdal(gdal_bin, "gdal_translate"), "-q", "-of", "ENVI", "-co", "INTERLEAVE=BSQ", tif, raw)
            with open(raw, "rb") as f:
                got = f.read()
            want = b"".join(raw_scene(folder, sensor))
            wrong = sum(a != b for a, b in zip(got, want)) + abs(len(got) - len(want))
            varied = len(set(want)) > 2
            good = wrong == 0 and varied
            ok = ok and good
            print("%-7s gdal_translate: %d bytes, %d differ from the image records %s"
                  % (sensor, len(want), wrong, "ok" if good else "WRONG"))
    return ok


def check_transform(tools, gdal_bin):
    ok = True
    for sensor in ("prism", "avnir2"):
        with temporary_folder() as folder:
            volume = tools.synth(folder, "--sensor", sensor, "--lines", "1000")
            forward, inverse = transform_figures(tools, gdal(gdal_bin, "gdaltransform"), volume, volume)
            for name, figure in (("gdaltransform -i -rpc against project", forward),
                                 ("gdaltransform -rpc back through project", inverse)):
                good = figure <= TRANSFORM_BOUND
                ok = ok and good
                print("%-7s %-42s %.3e px (bound %g) %s" % (sensor, name, figure, TRANSFORM_BOUND,
                                                           "ok" if good else "OVER"))
    return ok


def read_ascii_grid(path):
    header, rows = {}, []
    with open(path) as f:
        for line in f:
            parts = line.split()
            if parts and parts[0][0].isalpha():
                header[parts[0].lower()] = float(parts[1])
            elif parts:
                rows.append([float(p) for p in parts])
    return header, rows


def bright_centroid(rows, value):
    total = sx = sy = 0.0
    for y, row in enumerate(rows):
        for x, v in enumerate(row):
            if v == value:
                total += 1
                sx += x
                sy += y
    return (sx / total, sy / total) if total else (math.nan, math.nan)


def flat_dem(gdal_bin, folder, lon, lat):
    """A DEM at height 0 (the height of the writer's targets) around the
    scene, so that gdalwarp takes every height from it."""
    dem = os.path.join(folder, "dem.tif")
    run_gdal(gdal(gdal_bin, "gdal_create"), "-q", "-of", "GTiff", "-outsize", "200", "200", "-bands", "1",
             "-ot", "Float32", "-burn", "0", "-a_srs", "EPSG:4326", "-a_ullr", repr(lon - 2), repr(lat + 2),
             repr(lon + 2), repr(lat - 2), dem)
    return dem


def check_warp(tools, gdal_bin):
    ok = True
    for sensor, extra in (("prism", ["--view", "forward"]), ("avnir2", [])):
        with temporary_folder() as folder:
            volume = tools.synth(folder, "--sensor", sensor, "--lines", "1000", "--pixels", *extra)
            with open(os.path.join(folder, "truth.json")) as f:
                pixels = json.load(f)["pixels"]
            targets, value = pixels["targets"], pixels["targetValue"]
            dem = flat_dem(gdal_bin, folder, targets[0]["lon"], targets[0]["lat"])
            r = RESOLUTION[sensor]
            ok = ok and len(targets) == 5
            for k, t in enumerate(targets):
                ortho = os.path.join(folder, "ortho%d.tif" % k)
                run_gdal(gdal(gdal_bin, "gdalwarp"), "-q", "-rpc", "-to", "RPC_DEM=" + dem,
                         "-t_srs", "EPSG:4326", "-te", repr(t["lon"] - HALF_WINDOW * r),
                         repr(t["lat"] - HALF_WINDOW * r), repr(t["lon"] + HALF_WINDOW * r),
                         repr(t["lat"] + HALF_WINDOW * r), "-tr", repr(r), repr(r), "-r", "near",
                         volume, ortho)
                grid = os.path.join(folder, "ortho%d.asc" % k)
                run_gdal(gdal(gdal_bin, "gdal_translate"), "-q", "-of", "AAIGrid", "-b", "1", ortho, grid)
                header, rows = read_ascii_grid(grid)
                x, y = bright_centroid(rows, value)
                size = header["cellsize"]
                tx = (t["lon"] - header["xllcorner"]) / size - 0.5
                ty = (header["yllcorner"] + header["nrows"] * size - t["lat"]) / size - 0.5
                error = math.hypot(x - tx, y - ty)
                good = error <= WARP_BOUND
                ok = ok and good
                print("%-7s target %d at (%.2f, %.2f): %.3f orthoimage px from its truth %s"
                      % (sensor, k, t["column"], t["row"], error, "ok" if good else "OVER"))
    return ok


def check_damaged(tools, gdal_bin):
    ok = True
    gdalinfo = gdal(gdal_bin, "gdalinfo")
    with temporary_folder() as folder:
        volume = tools.synth(folder, "--sensor", "avnir2", "--lines", "200")
        image = sorted(os.path.join(folder, n) for n in os.listdir(folder) if n.startswith("IMG-"))[2]
        with open(image, "r+b") as f:
            f.truncate(os.path.getsize(image) - 1000)
        run = subprocess.run([gdalinfo, "-json", volume], capture_output=True, text=True)
        info = json.loads(run.stdout) if run.returncode == 0 else {}
        cases = [("short image file: opens", run.returncode, 0),
                 ("short image file: no bands", len(info.get("bands", [None])), 0),
                 ("short image file: RPCs kept", "RPC" in info.get("metadata", {}), True),
                 ("short image file: says why", "shorter than its 200 image records" in run.stderr
                  and os.path.basename(image) in run.stderr, True)]
        os.remove([os.path.join(folder, n) for n in os.listdir(folder) if n.startswith("LED-")][0])
        run = subprocess.run([gdalinfo, volume], capture_output=True, text=True)
        cases += [("no leader: fails", run.returncode != 0, True),
                  ("no leader: the reader's reason", "ORVU:" in run.stderr and "LED-" in run.stderr, True)]
    with temporary_folder() as folder:
        bogus = os.path.join(folder, "VOL-NOTHING")
        with open(bogus, "wb") as f:
            f.write(bytes([0, 0, 0, 1, 0xC0, 0xC0, 0x12, 0x12]) + b"\0" * 400)
        run = subprocess.run([gdalinfo, bogus], capture_output=True, text=True)
        cases += [("not a volume: fails", run.returncode != 0, True),
                  ("not a volume: said", "not a volume file the plug-in reads" in run.stderr, True)]
    for name, got, want in cases:
        good = got == want
        ok = ok and good
        print("%-40s %s" % (name, "ok" if good else "WRONG: %r, want %r" % (got, want)))
    return ok


CHECKS = {"info": check_info, "metadata": check_metadata, "translate": check_translate, "transform": check_transform,
          "warp": check_warp, "damaged": check_damaged}


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in CHECKS:
        raise SystemExit(__doc__)
    if not os.environ.get("GDAL_DRIVER_PATH"):
        raise SystemExit("GDAL_DRIVER_PATH is not set")
    return 0 if CHECKS[sys.argv[1]](Tools(sys.argv[2]), sys.argv[3]) else 1


if __name__ == "__main__":
    sys.exit(main())
