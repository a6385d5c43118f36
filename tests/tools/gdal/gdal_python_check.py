#!/usr/bin/env python3
"""The driver ORVU from Python, as scripts use it: GDAL's own bindings
(osgeo.gdal) and rasterio, each reading a window of a volume against the
image records' bytes and its RPCs against gdalinfo's; an update refused;
the same scene opened and read on eight threads at once, and an image
file cut short after the open read as an error (osgeo).

Usage: gdal_python_check.py osgeo|rasterio BIN_DIR
(Run with the Python that holds Debian's python3-gdal and python3-rasterio;
GDAL_DRIVER_PATH must name the folder of gdal_ORVU.)"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bridges"))
from bridge_tools import Tools, image_layout, temporary_folder  # noqa: E402

WINDOW = (4870, 37, 60, 25)  # column, row, width, height: across the first two PRISM CCD files


def record_window(folder, sensor, band):
    """The window's bytes, read from the image records by this script."""
    images = sorted(n for n in os.listdir(folder) if n.startswith("IMG-"))
    u0, v0, width, height = WINDOW
    rows = []
    for v in range(v0, v0 + height):
        row = b""
        for u in range(u0, u0 + width):
            if sensor == "avnir2":
                name, column = images[band], u
            else:
                inner = image_layout(os.path.join(folder, images[0]))[3] - 32
                name, column = images[u // inner], u % inner + 16
            descriptor, record, prefix, _, _ = image_layout(os.path.join(folder, name))
            with open(os.path.join(folder, name), "rb") as f:
                f.seek(descriptor + v * record + prefix + column)
                row += f.read(1)
        rows.append(list(row))
    return rows


def check_osgeo(tools, folder, volume, sensor):
    from osgeo import gdal
    gdal.UseExceptions()
    ds = gdal.Open(volume)
    u0, v0, width, height = WINDOW
    cases = [("driver", ds.GetDriver().ShortName, "ORVU")]
    for b in range(ds.RasterCount):
        got = ds.GetRasterBand(b + 1).ReadAsArray(u0, v0, width, height).tolist()
        cases.append(("band %d window" % (b + 1), got, record_window(folder, sensor, b)))
    rpc = ds.GetMetadata("RPC")
    cases.append(("RPC LINE_OFF", float(rpc["LINE_OFF"]), (ds.RasterYSize - 1) / 2))
    cases.append(("IMAGERY SATELLITEID", ds.GetMetadataItem("SATELLITEID", "IMAGERY"), "ALOS"))
    cases.append(("GCPs", ds.GetGCPCount(), 5))
    # Threads of their own, each with its own handle as GDAL wants it, open
    # and read the same scene at once: the plug-in and the library are
    # shared by all of them.
    import concurrent.futures

    def read_in_thread(_):
        handle = gdal.Open(volume)
        return handle.GetRasterBand(1).ReadAsArray(u0, v0, width, height).tolist()

    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
        answers = list(pool.map(read_in_thread, range(16)))
    cases.append(("16 opens on 8 threads", all(a == record_window(folder, sensor, 0) for a in answers), True))
    try:
        gdal.Open(volume, gdal.GA_Update)
        refused = False
    except RuntimeError as error:
        refused = "no update" in str(error)
    cases.append(("update refused", refused, True))
    # An image file cut short after the open: its lines are a read error,
    # never pixels made up (the record reads go straight to the file).
    last = sorted(os.path.join(folder, n) for n in os.listdir(folder) if n.startswith("IMG-"))[-1]
    with open(last, "r+b") as f:
        f.truncate(os.path.getsize(last) // 2)
    try:
        ds.GetRasterBand(ds.RasterCount).ReadAsArray(0, ds.RasterYSize - 1, ds.RasterXSize, 1)
        said = "no error"
    except RuntimeError as error:
        said = str(error)
    cases.append(("a file cut short after the open: a read error", "could not be read" in said, True))
    return cases


def check_rasterio(tools, folder, volume, sensor):
    import rasterio
    from rasterio.windows import Window
    u0, v0, width, height = WINDOW
    with rasterio.open(volume) as src:
        cases = [("driver", src.driver, "ORVU"), ("count", src.count, 4 if sensor == "avnir2" else 1)]
        data = src.read(window=Window(u0, v0, width, height))
        for b in range(src.count):
            cases.append(("band %d window" % (b + 1), data[b].tolist(), record_window(folder, sensor, b)))
        rpcs = src.rpcs
        cases.append(("RPCs", rpcs is not None, True))
        if rpcs is not None:
            cases.append(("RPC line offset", rpcs.line_off, (src.height - 1) / 2))
            cases.append(("RPC terms", len(rpcs.samp_num_coeff), 20))
        if sensor == "avnir2":
            cases.append(("band names", list(src.descriptions), ["blue", "green", "red", "near infrared"]))
    return cases


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("osgeo", "rasterio"):
        raise SystemExit(__doc__)
    tools = Tools(sys.argv[2])
    check = check_osgeo if sys.argv[1] == "osgeo" else check_rasterio
    ok = True
    for sensor in ("prism", "avnir2"):
        with temporary_folder() as folder:
            volume = tools.synth(folder, "--sensor", sensor, "--lines", "100", "--pixels")
            for name, got, want in check(tools, folder, volume, sensor):
                good = got == want
                ok = ok and good
                print("%-7s %-8s %-22s %s" % (sensor, sys.argv[1], name,
                                              "ok" if good else "WRONG: %r, want %r" % (got, want)))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
