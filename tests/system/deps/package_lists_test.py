#!/usr/bin/env python3
"""The demo's package list covers what the default preset's configure
requires: every find_package(... REQUIRED) and find_program(... REQUIRED)
of the project's CMake files (examples/ is a project of its own) and the
configure's own failures named below, mapped to Debian packages by the
table here. A requirement the table does not know fails too, so that a
new one reaches the lists (scripts/packages.txt) in the same commit.

usage: package_lists_test.py SOURCE_DIR
"""
import pathlib
import re
import subprocess
import sys

# CMake package or program -> the Debian package that provides it.
DEBIAN = {
    "GTest": "libgtest-dev",
    "benchmark": "libbenchmark-dev",
    "nlohmann_json": "nlohmann-json3-dev",
    "CLI11": "libcli11-dev",
    "Python3": "python3",
    "PkgConfig": "pkg-config",
    "Eigen3": "libeigen3-dev",
    "GDAL": "libgdal-dev",
}

# Requirements the configure enforces without the REQUIRED keyword, each
# with the file and the text that enforce it (checked, so the entry cannot
# outlive its cause).
ENFORCED = [
    ("cmake/Erfa.cmake", "message(FATAL_ERROR \"ERFA", "liberfa-dev"),
    ("CMakePresets.json", "\"generator\": \"Unix Makefiles\"", "make"),
    ("CMakeLists.txt", "project(orvu", "cmake"),
    ("CMakeLists.txt", "LANGUAGES C CXX", "g++"),
    # Not required by the configure, but the installed tree's man pages,
    # which the README promises, are made with it.
    ("cmake/ManPages.cmake", "find_program(ORVU_HELP2MAN help2man)", "help2man"),
]

CALL = re.compile(r"\b(find_package|find_program)\s*\(([^)]*)\)", re.S)
KEYWORDS = {"NAMES", "PATHS", "HINTS", "REQUIRED", "DOC", "NO_DEFAULT_PATH", "NO_CACHE",
            "CONFIG", "COMPONENTS", "QUIET", "MODULE", "OPTIONAL_COMPONENTS"}


def required_names(root):
    """(file, kind, name) of every REQUIRED find call."""
    found = []
    for path in sorted(root.rglob("*")):
        rel = path.relative_to(root)
        if rel.parts[0] in ("examples", ".git") or rel.parts[0].startswith("build"):
            continue
        if path.name != "CMakeLists.txt" and path.suffix != ".cmake":
            continue
        text = re.sub(r"#[^\n]*", "", path.read_text(errors="replace"))
        for kind, args in CALL.findall(text):
            words = args.split()
            if "REQUIRED" not in words:
                continue
            if kind == "find_package":
                found.append((str(rel), kind, words[0]))
            else:
                names = [w for w in words[1:] if w not in KEYWORDS and not w.startswith('"')]
                found.append((str(rel), kind, names[0] if names else words[0]))
    return found


def main(argv):
    root = pathlib.Path(argv[1]).resolve()
    demo = set(subprocess.run([str(root / "scripts/setup-deps.sh"), "--print", "--for", "demo"],
                              check=True, capture_output=True, text=True).stdout.split())
    problems = []
    needed = {}
    for rel, kind, name in required_names(root):
        if name not in DEBIAN:
            problems.append(f"{rel}: {kind}({name} ... REQUIRED) has no Debian package in this test's table")
            continue
        needed.setdefault(DEBIAN[name], []).append(f"{rel}: {kind}({name})")
    for rel, text, package in ENFORCED:
        if text not in (root / rel).read_text(errors="replace"):
            problems.append(f"{rel} no longer holds {text!r}; mend this test's table")
            continue
        needed.setdefault(package, []).append(f"{rel}: {text}")
    for package, why in sorted(needed.items()):
        status = "in the demo's list" if package in demo else "MISSING from the demo's list"
        print(f"{package}: {status} ({'; '.join(why)})")
        if package not in demo:
            problems.append(f"{package} is required ({why[0]}) but not in scripts/packages.txt's demo")
    demo_script = (root / "scripts/demo.sh").read_text()
    if "setup-deps.sh --for demo" not in demo_script:
        problems.append("scripts/demo.sh does not install the demo's list (setup-deps.sh --for demo)")
    for p in problems:
        print("FAIL:", p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
