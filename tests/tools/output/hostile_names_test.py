#!/usr/bin/env python3
"""Names XML 1.0 cannot hold, through rpc and xmllint.

  hostile_names_test.py BIN_DIR WORK_DIR

A name with a control byte or with bytes that are not UTF-8, in the output
name, the dataset's folder or the scene ID, is refused (exit 2) before
anything is written. Names XML can hold (markup characters, tab, letters
beyond ASCII) give VRTs that xmllint accepts and that give the names back
exactly, and that GDAL opens."""
import os
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET


def run(*command):
    return subprocess.run([os.fsencode(c) if isinstance(c, str) else c for c in command],
                          capture_output=True)


def every_file(top):
    found = []
    for folder, _, names in os.walk(os.fsencode(top)):
        found += [os.path.join(folder, n) for n in names]
    return sorted(found)


def patch_scene_id(folder, scene_id):
    leader = [n for n in os.listdir(folder) if n.startswith(b"LED-")][0]
    path = os.path.join(folder, leader)
    with open(path, "r+b") as f:
        data = f.read()
        f.seek(data.index(b"SUN EL") + 38)  # the scene ID, 16 bytes
        f.write(scene_id.ljust(16))


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    bin_dir, work = sys.argv[1], os.fsencode(sys.argv[2])
    host = os.path.join(bin_dir, "orvu-host")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    made = {}
    for sensor in ("prism", "avnir2"):
        out = os.path.join(work, sensor.encode())
        run(os.path.join(bin_dir, "orvu-synth"), "--sensor", sensor, "--lines", "40", "--out", out)
        os.remove(os.path.join(out, b"truth.json"))
        made[sensor] = out
    failures = []

    def expect(condition, what):
        print("%-4s %s" % ("ok" if condition else "FAIL", what))
        if not condition:
            failures.append(what)

    def dataset(sensor, folder_name, scene_id=None):
        folder = os.path.join(work, folder_name)
        shutil.rmtree(folder, ignore_errors=True)
        shutil.copytree(made[sensor], folder)
        if scene_id is not None:
            patch_scene_id(folder, scene_id)
        return os.path.join(folder, [n for n in os.listdir(folder) if n.startswith(b"VOL-")][0])

    out = os.path.join(work, b"out")
    refused = [
        ("an ESC in the output name", b"prism", b"plain", None, b"a\x1b[2J.vrt"),
        ("an ESC in the output name (bands)", b"avnir2", b"plain", None, b"a\x1b[2J.vrt"),
        ("bytes not UTF-8 in the output name", b"prism", b"plain", None, b"a\xff\xfe.vrt"),
        ("an OSC in the dataset's folder", b"prism", b"d\x1b]0;t\x07", None, b"s.vrt"),
        ("an OSC in the dataset's folder (bands)", b"avnir2", b"d\x1b]0;t\x07", None, b"s.vrt"),
        ("bytes not UTF-8 in the dataset's folder", b"avnir2", b"d\xe9", None, b"s.vrt"),
        ("a control byte in the scene ID", b"prism", b"plain", b"ALPSMN\x1b[2J01000", None),
    ]
    for what, sensor, folder_name, scene_id, name in refused:
        volume = dataset(sensor.decode(), folder_name, scene_id)
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
        before = every_file(work)
        args = [host, "rpc", volume] + (["-o", os.path.join(out, name)] if name else [])
        result = run(*args)
        expect(result.returncode == 2 and every_file(work) == before,
               "%s: exit %d, %s" % (what, result.returncode, result.stderr.decode(errors="replace").strip()))
        expect(b"\x1b" not in result.stderr and b"\x07" not in result.stderr, what + ": stderr shows no raw control")
        try:
            result.stderr.decode("utf-8")
            utf8 = True
        except UnicodeDecodeError:
            utf8 = False
        expect(utf8, what + ": stderr is UTF-8 (stray bytes shown escaped)")

    # Names XML can hold: given back exactly, and GDAL opens the VRT.
    for sensor in ("prism", "avnir2"):
        folder_name = "d&<>\"'\t\u00e9 " + sensor
        volume = dataset(sensor, folder_name.encode())
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
        target = os.path.join(out, "o&<\u00e9>'.vrt".encode())
        result = run(host, "-q", "rpc", volume, "-o", target)
        expect(result.returncode == 0, "%s: markup, tab and letters: %s" % (sensor, result.stderr.decode().strip()))
        vrts = [p for p in every_file(out) if p.endswith(b".vrt")]
        expect(len(vrts) == (5 if sensor == "prism" else 1), "%s: %d VRTs" % (sensor, len(vrts)))
        for path in vrts:
            lint = run("xmllint", "--noout", path)
            expect(lint.returncode == 0, "xmllint accepts %r %s" % (os.path.basename(path), lint.stderr.decode().strip()))
            for source in ET.parse(path).getroot().iter("SourceFilename"):
                named = source.text.encode()
                if source.get("relativeToVRT") == "1":
                    named = os.path.join(os.path.dirname(path), named)
                expect(os.path.exists(named), "%r names a file that is there" % named)
        info = run("gdalinfo", target)
        expect(info.returncode == 0 and b"RPC Metadata" in info.stdout,
               "%s: gdalinfo opens it %s" % (sensor, info.stderr.decode().strip()[-200:]))
    shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
