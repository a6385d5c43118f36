#!/usr/bin/env python3
"""Every native CTest case is accounted for under wine: run by the mingw
build's CTest, left out by tests/system/windows/wine-skips.txt, or not built for
Windows and listed in tests/system/windows/native-only.txt, each with its reason.
Fails on a native case that is none of these, and on a list line that no
longer matches what it explains, so that neither the gap nor the lists can
drift silently.

usage: check-wine-coverage.py NATIVE_BUILD_DIR MINGW_BUILD_DIR

Both builds must be built; the mingw one's case lists come from its test
discovery under wine (cached after a run of scripts/wine-ctest.sh)."""
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
LISTS = os.path.join(HERE, "..", "tests", "system", "windows")
# A name may hold spaces (a test parameter's text); what follows "  # " is
# GoogleTest's description of the parameter, which can hold addresses.
TEST_LINE = re.compile(r"^\s*Test\s+#\d+: (.+?)(?:  # .*)?$")


def ctest_names(build):
    run = subprocess.run(["ctest", "-N"], cwd=build, capture_output=True, text=True)
    if run.returncode != 0:
        raise SystemExit("check-wine-coverage: ctest -N failed in %s:\n%s" % (build, run.stderr))
    names = [m.group(1) for m in map(TEST_LINE.match, run.stdout.splitlines()) if m]
    unbuilt = [n for n in names if n.endswith("_NOT_BUILT")]
    if unbuilt:
        raise SystemExit("check-wine-coverage: %s has test programs not built (%s): build it first"
                         % (build, ", ".join(unbuilt)))
    if not names:
        raise SystemExit("check-wine-coverage: no tests in %s" % build)
    return set(names)


def read_list(name):
    """(pattern, reason, line number) of each entry; a line without a reason is an error."""
    entries = []
    path = os.path.join(LISTS, name)
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            pattern, sep, reason = line.partition("  #")
            if not sep or not reason.strip():
                raise SystemExit("check-wine-coverage: %s:%d gives no reason" % (name, number))
            entries.append((re.compile(pattern.strip()), reason.strip(), number))
    return entries


def matching(entries, name):
    return [e for e in entries if e[0].search(name)]


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    native = ctest_names(sys.argv[1])
    windows = ctest_names(sys.argv[2])
    skips = read_list("wine-skips.txt")
    native_only = read_list("native-only.txt")
    problems = []
    counts = {"run": 0, "skipped": 0, "native-only": 0}
    for name in sorted(native):
        if name in windows:
            counts["skipped" if matching(skips, name) else "run"] += 1
            for entry in matching(native_only, name):
                problems.append("native-only.txt:%d lists %s, which the Windows build has"
                                % (entry[2], name))
        elif matching(native_only, name):
            counts["native-only"] += 1
        else:
            problems.append("%s is neither run under wine nor listed with a reason" % name)
    for entry in native_only:
        if not any(entry[0].search(n) for n in native - windows):
            problems.append("native-only.txt:%d matches no native test missing from the Windows build"
                            % entry[2])
    for entry in skips:
        if not any(entry[0].search(n) for n in windows):
            problems.append("wine-skips.txt:%d matches no test of the Windows build" % entry[2])
    for problem in problems:
        print("check-wine-coverage: " + problem, file=sys.stderr)
    print("check-wine-coverage: %d native tests: %d run under wine, %d left out by wine-skips.txt, "
          "%d not built for Windows (native-only.txt); %d Windows-only tests"
          % (len(native), counts["run"], counts["skipped"], counts["native-only"],
             len(windows - native)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
