#!/usr/bin/env python3
"""The report of the bundled sample as headless Chromium renders it.

Usage: report_dom_test.py BIN_DIR OUT_DIR CHROMIUM

Writes OUT_DIR/report.html with orvu-host, has Chromium dump the DOM and
take OUT_DIR/report.png, and checks the DOM against the metadata the same
host prints: every plot, the scene ID, the corner values and all rows of
both node tables.
"""
import json
import os
import re
import shutil
import subprocess
import sys

PLOTS = ["plot-footprint", "plot-omega", "plot-phi", "plot-kappa",
         "plot-roll", "plot-pitch", "plot-yaw",
         "plot-x", "plot-y", "plot-z", "plot-vx", "plot-vy", "plot-vz",
         "plot-orbit-residual", "plot-geolocation"]
TIME_PLOTS = [p for p in PLOTS if p not in ("plot-footprint", "plot-geolocation")]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def chromium(binary, *arguments):
    command = [binary, "--headless", "--disable-gpu", "--no-first-run",
               "--user-data-dir=" + os.path.join(OUT, "chromium-profile")]
    if os.geteuid() == 0:
        command.append("--no-sandbox")
    return subprocess.run(command + list(arguments), capture_output=True, text=True,
                          timeout=120)


bin_dir, OUT, browser = sys.argv[1], sys.argv[2], sys.argv[3]
os.makedirs(OUT, exist_ok=True)
host = os.path.join(bin_dir, "orvu-host")
page = os.path.join(OUT, "report.html")
shot = os.path.join(OUT, "report.png")
for stale in (page, shot):
    if os.path.exists(stale):
        os.remove(stale)

run = subprocess.run([host, "report", "--html", page], capture_output=True, text=True)
if run.returncode != 0 or run.stdout.strip() != "wrote " + page:
    fail("report exited %d: %s %s" % (run.returncode, run.stdout, run.stderr))
if run.stderr:
    fail("progress or a report on stderr although stderr is no terminal: " + run.stderr)
metadata = json.loads(subprocess.run([host, "--json", "metadata"], capture_output=True,
                                     text=True, check=True).stdout)

dom = chromium(browser, "--dump-dom", "file://" + page)
if dom.returncode != 0 or "<body" not in dom.stdout:
    fail("chromium could not render the page: " + dom.stderr[-400:])
text = dom.stdout

for plot in PLOTS:
    found = re.findall(r'<svg[^>]*\bid="%s"[^>]*>(.*?)</svg>' % plot, text, re.S)
    if len(found) != 1:
        fail("plot %s appears %d times" % (plot, len(found)))
    if "<circle" not in found[0] and "<polyline" not in found[0]:
        fail("plot %s has no points" % plot)
    # Every time axis reads in UTC: a tick like 01:23:45.6.
    if plot in TIME_PLOTS and not re.search(r'class="tick utc"[^>]*>\d\d:\d\d:\d\d', found[0]):
        fail("plot %s has no UTC tick labels" % plot)
for panel in ("attitude", "orbit", "completeness", "image-files-section", "geolocation"):
    if not re.search(r'<section[^>]*\bid="%s"' % panel, text):
        fail("panel %s missing" % panel)
look = re.search(r'<table[^>]*id="look-angles"[^>]*>(.*?)</table>', text, re.S)
if not look or "view (from the look angles)" not in look.group(1) or "nadir" not in look.group(1):
    fail("the look angles do not name the sample's nadir view")
window_rows = re.search(r'<table[^>]*id="window-nodes"[^>]*>(.*?)</table>', text, re.S)
if not window_rows or window_rows.group(1).count("<tr>") != 6:
    fail("the window's five nodes are not tabled")
for corner in ("UL", "UR", "LR", "LL"):
    if not re.search(r'class="plabel"[^>]*>%s</text>' % corner, text):
        fail("footprint corner label %s missing" % corner)
if 'class="scalebar"' not in text or 'class="north"' not in text:
    fail("the footprint has no scale bar or north arrow")


def completeness(page_text):
    """The sources the box at the top names: {label: "read" or "derived"}."""
    box = re.search(r'<section[^>]*id="completeness"[^>]*>(.*?)</section>', page_text, re.S)
    if not box:
        fail("no completeness box")
    if page_text.find('id="completeness"') > page_text.find('id="scene"'):
        fail("the completeness box is not at the top")
    return dict(re.findall(r'<tr><th>([^<]*)</th><td data-source="(read|derived)"', box.group(1)))


sources = completeness(text)
if sources.get("attitude") != "read" or sources.get("sensor record") != "read":
    fail("the sample's records should read as read from its SUP: %s" % sources)
files = re.search(r'<table[^>]*id="image-files"[^>]*>(.*?)</table>', text, re.S)
file_rows = re.findall(r'<tr><td>(IMG-[^<]*)</td><td>(\d+)</td><td>(\d+)</td>', files.group(1)) if files else []
if len(file_rows) != 4 or [int(r[1]) for r in file_rows] != [1, 2, 3, 4]:
    fail("the image-file table should list CCDs 1..4: %s" % file_rows)
if any(int(r[2]) != metadata["scene"]["numRows"] for r in file_rows):
    fail("the image files' lines differ from the scene's rows")
figures = re.search(r'image distance, max / RMS \(px\)</th><td>([0-9.]+) / ([0-9.]+)', text)
if not figures or not float(figures.group(1)) < 0.1:
    fail("the model and the leader's polynomials should agree within 0.1 px: %s"
         % (figures.group(0) if figures else "no figures"))
if 'data-series="CCD file seams" data-points="2"' not in text:
    fail("the footprint does not show where the four CCD files meet")
box = re.search(r'id="leader-agreement">(?:<tbody>)?<tr><th>model against the leader\'s geolocation, max / RMS</th>'
                r'<td>([0-9.e-]+) / ([0-9.e-]+) px', text)
if not box or not float(box.group(1)) < 0.1:
    fail("the completeness box should give the model against the leader within 0.1 px: %s"
         % (box.group(0) if box else "no figures"))
if 'id="leader-problems"' in text:
    fail("the sample's model should meet every file's polynomial: no problem listed")
if "points compared</th><td>324 of 324" not in text:
    fail("the geolocation grid should compare 81 points of each of the four files")
per_file = re.search(r'<table[^>]*id="geolocation-files"[^>]*>(.*?)</table>', text, re.S)
offsets = re.findall(r'<tr><td>(IMG-[^<]*)</td><td>\d+</td><td>81</td><td>([0-9.]+)</td>'
                     r'(?:<td>[^<]*</td>){3}<td>([-+0-9.]+)</td><td>([-+0-9.]+)</td></tr>',
                     per_file.group(1) if per_file else "")
if len(offsets) != 4 or any(float(r[1]) >= 0.1 or abs(float(r[2])) >= 0.1 or abs(float(r[3])) >= 0.1
                            for r in offsets):
    fail("each CCD file should lie within 0.1 px of the model, along and across: %s" % offsets)

# Without its SUP the records are derived, and the box says so.
derived_dir = os.path.join(OUT, "derived")
shutil.rmtree(derived_dir, ignore_errors=True)
os.makedirs(derived_dir)
sample_dir = os.path.dirname(metadata["sourceFileName"])
for name in os.listdir(sample_dir):
    if "ALPS" in name and not name.startswith("SUP-"):
        shutil.copy(os.path.join(sample_dir, name), derived_dir)
derived_page = os.path.join(OUT, "derived.html")
run = subprocess.run([host, "report", os.path.join(derived_dir, os.path.basename(
    metadata["sourceFileName"])), "--html", derived_page], capture_output=True, text=True)
if run.returncode != 0:
    fail("report of a derived scene exited %d: %s" % (run.returncode, run.stderr))
with open(derived_page, encoding="utf-8") as f:
    derived_text = f.read()
derived_sources = completeness(derived_text)
if [derived_sources.get(k) for k in ("conversion matrices", "attitude", "sensor record")] != \
        ["derived"] * 3:
    fail("without a SUP the box should name three derived parts: %s" % derived_sources)
if 'class="derived"' not in derived_text:
    fail("the derived scene's page does not say its model rests on derived records")

scene = metadata["scene"]
if '<span id="scene-id">%s</span>' % scene["sceneId"] not in text:
    fail("scene ID %s missing" % scene["sceneId"])
for corner in scene["corners"]:
    for value in (corner["lon"], corner["lat"]):
        if "<td>%.6f</td>" % value not in text:
            fail("corner value %.6f missing" % value)

tables = {m.group(1): m.group(2) for m in re.finditer(
    r'<table class="cells" data-path="([^"]*)">(.*?)</table>', text, re.S)}
expected = {"ephemerisnodes": metadata["ephemeris"]["count"],
            "attitudenodes": metadata["attitude"]["count"]}
for name, count in expected.items():
    body = [v for k, v in tables.items() if k.endswith(":" + name)]
    if len(body) != 1:
        fail("table %s not in the page" % name)
    rows = body[0].split("<tbody>", 1)[-1].count("<tr>")
    if rows != count:
        fail("table %s has %d rows, the record %d" % (name, rows, count))
if "Sensor type" not in text or metadata["sensorTypeName"] not in text:
    fail("the window's values are missing")
addresses = set(re.findall(r'(?:https?|ftp)://[^"\s<>]*', text))
if addresses - {"http://www.w3.org/2000/svg"}:
    fail("the page names addresses: %s" % sorted(addresses))

picture = chromium(browser, "--window-size=1400,1900", "--screenshot=" + shot, "file://" + page)
if picture.returncode != 0 or not os.path.exists(shot):
    fail("no screenshot: " + picture.stderr[-400:])
with open(shot, "rb") as image:
    if image.read(8) != b"\x89PNG\r\n\x1a\n":
        fail("the screenshot is no PNG")
# A dataset without its supplementary file whose leader polynomials are
# blanked, so that nothing can be derived either: the page is still
# written, with what could be read, empty orbit plots, and exit status 1.
partial = os.path.join(OUT, "no-sup")
shutil.rmtree(partial, ignore_errors=True)
os.makedirs(partial)
sample_dir = os.path.dirname(metadata["sourceFileName"])
for name in os.listdir(sample_dir):
    if "ALPS" in name and not name.startswith("SUP-"):
        shutil.copy(os.path.join(sample_dir, name), partial)
        if name.startswith("LED-"):
            with open(os.path.join(partial, name), "r+b") as leader:
                leader.seek(2 * 4680 + 1964)  # the map projection record's polynomials
                leader.write(bytes(8 * 320))
partial_page = os.path.join(OUT, "no-sup.html")
partial_volume = os.path.join(partial, os.path.basename(metadata["sourceFileName"]))
run = subprocess.run([host, "report", partial_volume, "--html", partial_page],
                     capture_output=True, text=True)
if run.returncode != 1 or "Failed to get sensor ephemeris data" not in run.stderr:
    fail("report without SUP exited %d: %s" % (run.returncode, run.stderr))
with open(partial_page, encoding="utf-8") as f:
    partial_text = f.read()
if '<span id="scene-id">%s</span>' % scene["sceneId"] not in partial_text:
    fail("the partial page lacks the scene ID")
if partial_text.count(">no data</text>") < 6:
    fail("the partial page should have empty orbit plots")
if 'id="problems"' not in partial_text or 'id="reader-problems"' not in partial_text:
    fail("the partial page does not say what is missing and what the reader found")

print("ok: %d plots, scene %s, %d ephemeris and %d attitude rows; screenshot %s"
      % (len(PLOTS), scene["sceneId"], expected["ephemerisnodes"], expected["attitudenodes"], shot))
