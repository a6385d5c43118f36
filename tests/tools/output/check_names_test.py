"""check --recursive over folders whose names hold a tab, a line feed, a
carriage return, a backslash escape look-alike and bytes that are not UTF-8:
the TSV (with its header line) read back by Python's csv reader and the JSON lines by json.loads
name every volume exactly, each once.

usage: check_names_test.py BIN_DIR WORK_DIR
"""
import base64
import csv
import io
import json
import os
import re
import shutil
import subprocess
import sys

BIN, WORK = sys.argv[1], sys.argv[2]
HOST = os.path.join(BIN, "orvu-host")
FOLDERS = [b"plain", b"tab\there", b"line\nfeed", b"cr\rhere", b"back\\x41slash",
           b"not utf8 \xff\xfe", b"esc \x1b]0;title\x07"]

ESCAPE = re.compile(rb"\\(\\|t|n|r|x[0-9a-f]{2}|u[0-9a-f]{4})")


def unescape(field):
    def one(match):
        code = match.group(1)
        simple = {b"\\": b"\\", b"t": b"\t", b"n": b"\n", b"r": b"\r"}
        if code in simple:
            return simple[code]
        if code.startswith(b"x"):
            return bytes([int(code[1:], 16)])
        return chr(int(code[1:], 16)).encode("utf-8")
    return ESCAPE.sub(one, field)


def run(*args):
    return subprocess.run([HOST, *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    scene = os.path.join(WORK, "scene")
    subprocess.run([os.path.join(BIN, "orvu-synth"), "--sensor", "avnir2", "--lines", "40",
                    "--out", scene], check=True, stdout=subprocess.DEVNULL)
    os.remove(os.path.join(scene, "truth.json"))
    root = os.fsencode(os.path.join(WORK, "tree"))
    expected = {}
    for folder in FOLDERS:
        target = os.path.join(root, folder)
        shutil.copytree(os.fsencode(scene), target)
        volume = [n for n in os.listdir(target) if n.startswith(b"VOL-")][0]
        # Names that are not UTF-8 cannot reach the plug-in, whose paths are UTF-16.
        expected[os.path.join(target, volume)] = "invalid" if b"\xff" in folder else "valid"

    failures = []
    tsv = run("check", "-r", "--header", root)
    if tsv.returncode != 1:  # one volume cannot be read: not all valid
        failures.append("TSV exit %d: %r" % (tsv.returncode, tsv.stderr))
    # Split on line feeds only: a carriage return in a field would be a fault too.
    try:
        text = tsv.stdout.decode("utf-8")
    except UnicodeDecodeError as e:
        failures.append("TSV is not UTF-8: %s" % e)
        text = tsv.stdout.decode("utf-8", "replace")
    reader = csv.reader(io.StringIO(text, newline="\n"), delimiter="\t",
                        quoting=csv.QUOTE_NONE, lineterminator="\n", strict=True)
    seen = {}
    try:
        rows = list(reader)
    except csv.Error as e:
        failures.append("TSV does not read: %s" % e)
        rows = []
    if not rows or rows[0] != ["status", "path", "sensor", "sceneId", "problem", "leaderPx"]:
        failures.append("TSV header line: %r" % (rows[:1],))
    for row in rows[1:]:
        if len(row) != 6:
            failures.append("TSV row of %d fields: %r" % (len(row), row))
            continue
        seen[unescape(row[1].encode("utf-8"))] = row[0]
    if seen != expected:
        failures.append("TSV paths %r, expected %r" % (seen, expected))

    lines = run("--json", "check", "-r", root)
    seen = {}
    for line in lines.stdout.decode("utf-8", "replace").splitlines():
        try:
            item = json.loads(line)
        except ValueError as e:
            failures.append("not a JSON line: %r (%s)" % (line, e))
            continue
        raw = base64.b64decode(item["pathBytes"]) if "pathBytes" in item else item["path"].encode()
        if "pathBytes" in item and "\ufffd" not in item["path"]:
            failures.append("pathBytes beside a path without U+FFFD: %r" % item)
        seen[raw] = "valid" if item["valid"] and item["problem"] is None else "invalid"
    if seen != expected:
        failures.append("JSON paths %r, expected %r" % (seen, expected))
    if lines.returncode != 1:
        failures.append("JSON exit %d: %r" % (lines.returncode, lines.stderr))

    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        shutil.rmtree(WORK, ignore_errors=True)
        print("%d volumes read back from TSV and JSON lines" % len(expected))
    return 1 if failures else 0


sys.exit(main())
