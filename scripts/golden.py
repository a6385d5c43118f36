#!/usr/bin/env python3
"""Golden outputs: the `--json metadata` and `--json model` of fixed-seed
datasets, every double as its 64-bit pattern, compared with the files in
tests/data/golden. A change that moves any bit of any of them, on every
platform alike, fails here.

Usage: golden.py check|update BIN_DIR WORK_DIR GOLDEN_DIR

`update` rewrites the stored files; a deliberate change runs it and says
in its commit message why the outputs moved.
"""
import difflib
import json
import os
import shutil
import struct
import subprocess
import sys

# name: orvu-synth arguments. Fixed seeds; the backward scene crosses 0h UTC.
DATASETS = {
    "prism-nadir": ["--sensor", "prism", "--view", "nadir", "--seed", "11"],
    "prism-backward-midnight": ["--sensor", "prism", "--view", "backward", "--seed", "12",
                                "--start", "2006-07-15T23:59:57.250"],
    "avnir2": ["--sensor", "avnir2", "--seed", "13"],
}


def leaf(value):
    if isinstance(value, bool) or value is None:
        return json.dumps(value)
    if isinstance(value, float):
        return struct.pack(">d", value).hex()
    if isinstance(value, int):
        return str(value)
    text = str(value)
    # Paths name this machine's folders: only the file name is the output's.
    if "/" in text or "\\" in text:
        text = text.replace("\\", "/").rsplit("/", 1)[-1]
    return json.dumps(text, ensure_ascii=True)


def flatten(value, path, out):
    if isinstance(value, dict):
        for key, item in value.items():
            flatten(item, path + "." + key if path else key, out)
    elif isinstance(value, list):
        for i, item in enumerate(value):
            flatten(item, "%s[%d]" % (path, i), out)
    else:
        out.append(path + " " + leaf(value))


def outputs(bin_dir, work):
    host = os.path.join(bin_dir, "orvu-host")
    synth = os.path.join(bin_dir, "orvu-synth")
    result = {}
    for name, arguments in DATASETS.items():
        folder = os.path.join(work, name)
        shutil.rmtree(folder, ignore_errors=True)
        subprocess.run([synth, "--out", folder] + arguments, check=True, stdout=subprocess.DEVNULL)
        volume = [f for f in sorted(os.listdir(folder)) if f.startswith("VOL-")]
        if len(volume) != 1:
            sys.exit("golden: %s has %d volume files" % (folder, len(volume)))
        for command in ("metadata", "model"):
            run = subprocess.run([host, "--json", command, os.path.join(folder, volume[0])],
                                 capture_output=True, text=True)
            if run.returncode != 0:
                sys.exit("golden: %s %s exited %d: %s" % (command, name, run.returncode, run.stderr))
            lines = []
            flatten(json.loads(run.stdout), "", lines)
            result["%s.%s.txt" % (name, command)] = "\n".join(lines) + "\n"
    return result


def main():
    if len(sys.argv) != 5 or sys.argv[1] not in ("check", "update"):
        sys.exit(__doc__)
    mode, bin_dir, work, golden = sys.argv[1:]
    os.makedirs(work, exist_ok=True)
    made = outputs(bin_dir, work)
    if mode == "update":
        os.makedirs(golden, exist_ok=True)
        for name, text in made.items():
            with open(os.path.join(golden, name), "w", encoding="ascii", newline="\n") as f:
                f.write(text)
        print("golden: wrote %d files to %s" % (len(made), golden))
        return
    failed = 0
    for name, text in made.items():
        path = os.path.join(golden, name)
        if not os.path.exists(path):
            print("golden: %s is missing (scripts/golden.py update)" % name)
            failed += 1
            continue
        with open(path, encoding="ascii") as f:
            stored = f.read()
        if stored != text:
            failed += 1
            diff = list(difflib.unified_diff(stored.splitlines(), text.splitlines(), name,
                                             "now", n=0, lineterm=""))
            print("golden: %s differs in %d lines; first:" % (name, sum(
                1 for d in diff if d.startswith("+") and not d.startswith("+++"))))
            print("\n".join(diff[:12]))
    print("golden: %d of %d outputs as stored" % (len(made) - failed, len(made)))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
