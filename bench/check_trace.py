#!/usr/bin/env python3
"""Reads a system-call trace (strace -f -s 256) of a program that marks its
host passes on stderr ("@@ scene PATH", "@@ EXPORT", "@@ end", as
`bench_end_to_end --trace-once` and `pass_trace` do) and tells, per export
and scene, which dataset files were opened, how many bytes were read,
whether any byte was read twice within one export, whether any image pixel
was read (a read of an IMG file past its first record prefix), and how many
system calls each export and each whole pass made.

Usage: check_trace.py TRACE [--budget SCENE_PREFIX=CALLS ...]
Exit 1 when a pixel or a repeated byte is read, or a pass whose scene name
starts with SCENE_PREFIX makes more than CALLS calls (the longest matching
prefix decides).
"""
import re
import sys

OPEN = re.compile(r'openat\(AT_FDCWD, "([^"]+)", [^)]*\) = (\d+)')
PREAD = re.compile(r'pread64\((\d+), .*, (\d+), (\d+)\) = (\d+)')
READ = re.compile(r'^\d+ +read\((\d+), .*\) = (\d+)')
CLOSE = re.compile(r'close\((\d+)\)')
CALL = re.compile(r'^\d+ +([a-z_0-9]+)\(')
MARK = re.compile(r'write\(2, "@@ ([^"\\]*)')
IMAGE_METADATA_END = 720 + 412  # descriptor record and first record prefix


class Trace:
    def __init__(self):
        self.fds = {}
        self.export = None
        self.scene = None
        self.per = {}    # (scene, export) -> {file: [(start, end)]}
        self.calls = {}  # (scene, export) -> {call name: count}
        self.directories = {}  # scene -> directory reads (opens of a directory)
        self.bad = []

    def mark(self, text):
        if text.startswith("scene "):
            self.scene = text[6:].rsplit("/", 2)[-2]
        else:
            self.export = None if text == "end" else text

    def line(self, line):
        m = MARK.search(line)
        if m:
            self.mark(m.group(1))
            return
        if self.export is None:
            return
        key = (self.scene, self.export)
        m = CALL.match(line)
        if m and "resumed>" not in line:
            names = self.calls.setdefault(key, {})
            names[m.group(1)] = names.get(m.group(1), 0) + 1
        m = OPEN.search(line)
        if m and "O_DIRECTORY" in line:
            self.directories[self.scene] = self.directories.get(self.scene, 0) + 1
        if m:
            self.fds[m.group(2)] = m.group(1).rsplit("/", 1)[-1]
            return
        m = PREAD.search(line)
        if m and m.group(1) in self.fds:
            name = self.fds[m.group(1)]
            start, got = int(m.group(3)), int(m.group(4))
            self.per.setdefault(key, {}).setdefault(name, []).append((start, start + got))
            return
        m = READ.search(line)
        if m and m.group(1) in self.fds:
            self.bad.append(f"{self.scene} {self.export}: unpositioned read of {self.fds[m.group(1)]}")
            return
        m = CLOSE.search(line)
        if m:
            self.fds.pop(m.group(1), None)


def report_reads(trace):
    for (sc, ex), files in sorted(trace.per.items()):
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
                    trace.bad.append(f"{sc} {ex}: pixel bytes of {name} read ({a}..{b})")
        print(f"trace {sc} {ex}: files={len(files)} reads={sum(len(r) for r in files.values())} "
              f"bytes={total} bytes_read_again={repeated}")
        if repeated:
            trace.bad.append(f"{sc} {ex}: {repeated} bytes read again")


def budget_of(scene, budgets):
    best = None
    for prefix, calls in budgets.items():
        if scene.startswith(prefix) and (best is None or len(prefix) > len(best[0])):
            best = (prefix, calls)
    return None if best is None else best[1]


def report_calls(trace, budgets):
    passes = {}
    for (sc, ex), names in sorted(trace.calls.items()):
        n = sum(names.values())
        passes[sc] = passes.get(sc, 0) + n
        detail = " ".join(f"{k}={v}" for k, v in sorted(names.items()))
        print(f"calls {sc} {ex}: {n} ({detail})")
    for sc, n in sorted(passes.items()):
        limit = budget_of(sc, budgets)
        reads = trace.directories.get(sc, 0)
        print(f"calls {sc} pass: {n} directory_reads={reads}" + ("" if limit is None else f" budget={limit}"))
        if limit is not None and n > limit:
            trace.bad.append(f"{sc}: {n} system calls in one pass, budget {limit}")
    for prefix in budgets:
        if not any(sc.startswith(prefix) for sc in passes):
            trace.bad.append(f"no pass of a scene named {prefix}* in the trace")


def main(argv):
    budgets = {}
    args = argv[1:]
    path = None
    while args:
        a = args.pop(0)
        if a == "--budget" and args:
            prefix, calls = args.pop(0).split("=")
            budgets[prefix] = int(calls)
        else:
            path = a
    if path is None:
        print(__doc__, file=sys.stderr)
        return 2
    trace = Trace()
    for line in open(path, errors="replace"):
        trace.line(line)
    report_reads(trace)
    report_calls(trace, budgets)
    for b in trace.bad:
        print("trace problem:", b)
    return 1 if trace.bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
