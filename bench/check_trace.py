#!/usr/bin/env python3
"""Reads a system-call trace of `bench_end_to_end --trace-once` and tells,
per export and scene, which dataset files were opened, how many bytes were
read, whether any byte was read twice within one export, and whether any
image pixel was read (a read of an IMG file past its first record prefix).

Usage: check_trace.py TRACE   (exit 1 when a pixel or a repeated byte is read)
"""
import re
import sys

OPEN = re.compile(r'openat\(AT_FDCWD, "([^"]+)", [^)]*\) = (\d+)')
PREAD = re.compile(r'pread64\((\d+), .*, (\d+), (\d+)\) = (\d+)')
READ = re.compile(r'^\d+ read\((\d+), .*\) = (\d+)')
CLOSE = re.compile(r'close\((\d+)\)')
MARK = re.compile(r'write\(2, "@@ ([^"\\]*)')
IMAGE_METADATA_END = 720 + 412  # descriptor record and first record prefix


def main(path):
    fds = {}
    export = None
    scene = None
    per = {}  # (scene, export) -> {file: [(start, end)]}
    bad = []
    for line in open(path, errors="replace"):
        m = MARK.search(line)
        if m:
            text = m.group(1)
            if text.startswith("scene "):
                scene = text[6:].rsplit("/", 2)[-2]
            else:
                export = None if text == "end" else text
            continue
        if export is None:
            continue
        m = OPEN.search(line)
        if m:
            fds[m.group(2)] = m.group(1).rsplit("/", 1)[-1]
            continue
        m = PREAD.search(line)
        if m and m.group(1) in fds:
            name = fds[m.group(1)]
            start, got = int(m.group(3)), int(m.group(4))
            per.setdefault((scene, export), {}).setdefault(name, []).append((start, start + got))
            continue
        m = READ.search(line)
        if m and m.group(1) in fds:
            bad.append(f"{scene} {export}: unpositioned read of {fds[m.group(1)]}")
            continue
        m = CLOSE.search(line)
        if m:
            fds.pop(m.group(1), None)
    for (sc, ex), files in sorted(per.items()):
        total = 0
        repeated = 0
        for name, ranges in files.items():
            ranges.sort()
            end = 0
            for a, b in ranges:
                total += b - a
                if a < end:
                    repeated += min(b, end) - a
                end = max(end, b)
                if name.upper().startswith("IMG-") and b > IMAGE_METADATA_END:
                    bad.append(f"{sc} {ex}: pixel bytes of {name} read ({a}..{b})")
        print(f"trace {sc} {ex}: files={len(files)} reads={sum(len(r) for r in files.values())} "
              f"bytes={total} bytes_read_again={repeated}")
        if repeated:
            bad.append(f"{sc} {ex}: {repeated} bytes read again")
    for b in bad:
        print("trace problem:", b)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
