#!/usr/bin/env python3
"""The report's plots as Chromium lays them out, from one line to 16,000.

Usage: report_layout_test.py BIN_DIR OUT_DIR CHROMIUM

For PRISM scenes of 1, 1600 (forward view) and 16,000 lines and an AVNIR-2
scene of one line, writes the report, adds a script that measures every
tick and point label with the browser's own font metrics, and checks:
no label is clipped by its plot or overlaps another; every geolocation
arrow stays inside the plot's frame and the exaggeration is stated; the
metadata window has no empty value cell.
"""
import json
import os
import re
import shutil
import subprocess
import sys

MEASURE = """<script>
const problems = [];
const overlap = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
for (const svg of document.querySelectorAll('svg.plot')) {
  const width = svg.width.baseVal.value, height = svg.height.baseVal.value;
  const seen = [];
  for (const text of svg.querySelectorAll('text.tick, text.plabel')) {
    const box = text.getBBox();
    if (box.x < -0.5 || box.y < -0.5 || box.x + box.width > width + 0.5 || box.y + box.height > height + 0.5)
      problems.push(svg.id + ': "' + text.textContent + '" is clipped');
    for (const other of seen)
      if (overlap(box, other.box)) problems.push(svg.id + ': "' + text.textContent + '" overlaps "' + other.text + '"');
    seen.push({box: box, text: text.textContent});
  }
  if (svg.id === 'plot-geolocation') {
    const frame = svg.querySelector('rect.frame').getBBox();
    for (const arrow of svg.querySelectorAll('polyline')) {
      const box = arrow.getBBox();
      if (box.x < frame.x - 0.5 || box.y < frame.y - 0.5 || box.x + box.width > frame.x + frame.width + 0.5 ||
          box.y + box.height > frame.y + frame.height + 0.5) { problems.push('a geolocation arrow leaves the frame'); break; }
    }
  }
}
for (const cell of document.querySelectorAll('section.frame td'))
  if (cell.textContent.trim() === '') problems.push('an empty value in the window: ' + cell.getAttribute('data-path'));
document.body.setAttribute('data-layout', JSON.stringify(problems));
</script>"""

SCENES = [("prism-1", ["--sensor", "prism", "--lines", "1"]),
          ("prism-forward-1600", ["--sensor", "prism", "--view", "forward", "--lines", "1600"]),
          ("prism-16000", ["--sensor", "prism", "--lines", "16000"]),
          ("avnir2-1", ["--sensor", "avnir2", "--lines", "1"])]


def main():
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    bin_dir, out, browser = sys.argv[1:4]
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    failures = []
    for name, synth in SCENES:
        folder = os.path.join(out, name)
        made = subprocess.run([os.path.join(bin_dir, "orvu-synth"), "--out", folder] + synth,
                              capture_output=True, text=True)
        volume = made.stdout.split("\n")[0].strip()
        page = os.path.join(out, name + ".html")
        run = subprocess.run([os.path.join(bin_dir, "orvu-host"), "-q", "report", volume, "-o", page],
                             capture_output=True, text=True)
        if made.returncode != 0 or run.returncode != 0:
            failures.append("%s: no report: %s %s" % (name, made.stderr, run.stderr))
            continue
        with open(page, encoding="utf-8") as f:
            html = f.read()
        if not re.search(r"arrows \d+ times their length", html):
            failures.append("%s: the geolocation plot does not state its exaggeration" % name)
        measured = os.path.join(out, name + "-measured.html")
        with open(measured, "w", encoding="utf-8") as f:
            f.write(html.replace("</body>", MEASURE + "</body>"))
        command = [browser, "--headless", "--disable-gpu", "--no-first-run",
                   "--user-data-dir=" + os.path.join(out, "profile"), "--dump-dom", "file://" + measured]
        if os.geteuid() == 0:
            command.insert(1, "--no-sandbox")
        dom = subprocess.run(command, capture_output=True, text=True, timeout=120).stdout
        found = re.search(r'data-layout="([^"]*)"', dom)
        if found is None:
            failures.append("%s: the page was not measured" % name)
            continue
        problems = json.loads(found.group(1).replace("&quot;", '"').replace("&amp;", "&"))
        failures += ["%s: %s" % (name, p) for p in problems]
        print("%-20s %s" % (name, "ok" if not problems else "%d problems" % len(problems)))
        shutil.rmtree(folder, ignore_errors=True)
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
