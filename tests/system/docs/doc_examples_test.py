#!/usr/bin/env python3
"""The examples of the docs, run: every ```console block of the given
Markdown files holds "$ command" lines, each followed by what it prints
(stderr and stdout as a terminal shows them). The commands run in a
folder of fixtures made from the bundled sample; their output must be the
text shown, where a line "..." stands for any number of lines.

  doc_examples_test.py BIN_DIR SAMPLE_DIR FILE.md...           check
  doc_examples_test.py --update BIN_DIR SAMPLE_DIR FILE.md...  rewrite the blocks

Fixtures, as the docs name them: tree/a/b/ (a copy of the sample),
tree/nosup/ (without its SUP), tree/blank/ (without its SUP and with the
leader's geolocation blanked, so nothing can be derived), tree/VOL-BROKEN
(five bytes), tree/deep/1/2/3/, tree/lower/ (names in lower case),
tree/noled/ (without its leader), odd/bad<0xFF>/VOL-A (a name that is not
UTF-8), damaged/ (a scan rate of 0), scene/ (a PRISM forward scene of 1600
lines)."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

LEADER_RECORD = 4680  # the leader's records, each this long


def copy_sample(sample, folder, skip=()):
    os.makedirs(folder)
    for name in os.listdir(sample):
        if "ALPS" in name and not name.startswith(skip):
            shutil.copy(os.path.join(sample, name), folder)


def patch_leader(folder, offset, data):
    leader = [n for n in os.listdir(folder) if n.startswith("LED-")][0]
    with open(os.path.join(folder, leader), "r+b") as f:
        f.seek(offset)
        f.write(data)


def make_fixtures(bin_dir, sample, work):
    copy_sample(sample, os.path.join(work, "tree", "a", "b"))
    copy_sample(sample, os.path.join(work, "tree", "nosup"), skip=("SUP-",))
    blank = os.path.join(work, "tree", "blank")
    copy_sample(sample, blank, skip=("SUP-",))
    patch_leader(blank, 2 * LEADER_RECORD + 1964, bytes(8 * 320))  # the geolocation polynomials
    copy_sample(sample, os.path.join(work, "tree", "deep", "1", "2", "3"))
    copy_sample(sample, os.path.join(work, "tree", "noled"), skip=("LED-",))
    lower = os.path.join(work, "tree", "lower")
    copy_sample(sample, lower)
    for name in os.listdir(lower):
        os.rename(os.path.join(lower, name), os.path.join(lower, name.lower()))
    odd = os.path.join(os.fsencode(work), b"odd", b"bad\xff")
    os.makedirs(odd)
    with open(os.path.join(odd, b"VOL-A"), "wb") as f:
        f.write(b"VOL-1")
    with open(os.path.join(work, "tree", "VOL-BROKEN"), "wb") as f:
        f.write(b"VOL-1")
    damaged = os.path.join(work, "damaged")
    copy_sample(sample, damaged)
    patch_leader(damaged, 2 * LEADER_RECORD + 748, b"             0.0")  # the scan rate
    subprocess.run([os.path.join(bin_dir, "orvu-synth"), "--sensor", "prism", "--view", "forward",
                    "--lines", "1600", "--out", os.path.join(work, "scene")],
                   check=True, capture_output=True)
    os.remove(os.path.join(work, "scene", "truth.json"))


def blocks(text):
    """(start, end) line indexes of each console block's body."""
    lines = text.split("\n")
    found, start = [], None
    for i, line in enumerate(lines):
        if start is None and line.strip() == "```console":
            start = i + 1
        elif start is not None and line.strip() == "```":
            found.append((start, i))
            start = None
    return lines, found


def commands(body):
    """[(command, expected lines)] of a block."""
    steps = []
    for line in body:
        if line.startswith("$ "):
            steps.append((line[2:], []))
        elif steps:
            steps[-1][1].append(line)
    return steps


def run(command, bin_dir, sample, work, merged=True):
    """The lines printed: stderr and stdout through one pipe, or (merged
    False) the two apart, as a pair."""
    env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ["PATH"], COLUMNS="80")
    # The docs name the built programs as the checkout has them.
    command = command.replace("build/bin/", "")
    result = subprocess.run(["sh", "-c", command + (" 2>&1" if merged else "")], cwd=work, env=env,
                            capture_output=True, text=True, errors="replace")

    def lines(text):
        text = text.replace(os.path.realpath(sample), "build/sample")
        text = text.replace(sample.rstrip("/"), "build/sample").replace(work + "/", "")
        return text.rstrip("\n").split("\n") if text.strip() else []
    return lines(result.stdout) if merged else (lines(result.stdout), lines(result.stderr))


def interleaves(expected, out, err):
    """True when the expected lines are the two streams' lines, each in its
    own order: which comes first between them is the scheduler's business."""
    if len(expected) != len(out) + len(err):
        return False
    can = {(0, 0)}
    for line in expected:
        can = {(i + 1, j) for i, j in can if i < len(out) and out[i] == line} | \
              {(i, j + 1) for i, j in can if j < len(err) and err[j] == line}
        if not can:
            return False
    return True


def matches(expected, actual):
    """The lines equal, each "..." standing for any number of lines."""
    parts = [[]]
    for line in expected:
        if line == "...":
            parts.append([])
        else:
            parts[-1].append(line)
    if len(parts) == 1:
        return parts[0] == actual
    first, last = parts[0], parts[-1]
    if actual[:len(first)] != first or len(actual) < len(first) + len(last):
        return False
    if last and actual[len(actual) - len(last):] != last:
        return False
    at, end = len(first), len(actual) - len(last)
    for part in parts[1:-1]:
        while at + len(part) <= end and actual[at:at + len(part)] != part:
            at += 1
        if at + len(part) > end:
            return False
        at += len(part)
    return True


def shortened(expected, actual):
    """The actual lines, cut where the old text was cut: at its one "...",
    or after as many lines as it showed."""
    if "..." not in expected:
        if len(actual) > len(expected) + 3 and expected:
            return actual[:len(expected)] + ["..."]
        return actual
    at = expected.index("...")
    head, tail = at, len(expected) - at - 1
    if head + tail >= len(actual):
        return actual
    return actual[:head] + ["..."] + (actual[len(actual) - tail:] if tail else [])


def main():
    args = sys.argv[1:]
    update = bool(args) and args[0] == "--update"
    if update:
        args = args[1:]
    if len(args) < 3:
        raise SystemExit(__doc__)
    bin_dir, sample, files = os.path.abspath(args[0]), os.path.abspath(args[1]), args[2:]
    work = os.path.realpath(tempfile.mkdtemp(prefix="orvu-docs-"))
    failures = checked = 0
    try:
        make_fixtures(bin_dir, sample, work)
        for path in files:
            with open(path, encoding="utf-8") as f:
                lines, found = blocks(f.read())
            for start, end in reversed(found):
                body = []
                for command, expected in commands(lines[start:end]):
                    actual = run(command, bin_dir, sample, work)
                    checked += 1
                    if "..." not in expected and interleaves(expected, *run(command, bin_dir, sample, work, False)):
                        actual = expected
                    if not matches(expected, actual):
                        if not update:
                            failures += 1
                            print("FAIL %s: $ %s\n  expected:\n    %s\n  printed:\n    %s" % (
                                path, command, "\n    ".join(expected), "\n    ".join(actual)))
                        expected = shortened(expected, actual)
                    body += ["$ " + command] + expected
                lines[start:end] = body
            if update:
                with open(path, "w", encoding="utf-8") as f:
                    f.write("\n".join(lines))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("%d examples %s, %d differ" % (checked, "rewritten" if update else "checked", failures))
    return 1 if failures and not update else 0


if __name__ == "__main__":
    sys.exit(main())
