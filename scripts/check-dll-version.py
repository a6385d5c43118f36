#!/usr/bin/env python3
"""Checks the version resource of Windows DLLs against the project version.

Usage: scripts/check-dll-version.py BUILD_DIR DLL...
The project version comes from BUILD_DIR/CMakeCache.txt. Each DLL must hold
one VS_FIXEDFILEINFO whose file and product versions are that version, and
the strings FileVersion, ProductVersion and OriginalFilename to match.
"""
import re
import struct
import sys
from pathlib import Path

SIGNATURE = struct.pack("<I", 0xFEEF04BD)


def project_version(build: Path) -> tuple:
    cache = (build / "CMakeCache.txt").read_text(errors="replace")
    found = re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(\d+)\.(\d+)\.(\d+)$", cache, re.M)
    if not found:
        sys.exit(f"check-dll-version: no project version in {build}/CMakeCache.txt")
    return tuple(int(part) for part in found.groups())


def string_value(data: bytes, key: str) -> str:
    """The value of a StringFileInfo entry: key, padding, value, all UTF-16."""
    at = data.find(key.encode("utf-16-le") + b"\0\0")
    if at < 0:
        return ""
    at += 2 * len(key) + 2
    while data[at:at + 2] == b"\0\0":
        at += 2
    end = at
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[at:end].decode("utf-16-le")


def check(dll: Path, version: tuple) -> list:
    data = dll.read_bytes()
    problems = []
    if data.count(SIGNATURE) != 1:
        return [f"{dll.name}: {data.count(SIGNATURE)} fixed version records, expected 1"]
    at = data.find(SIGNATURE)
    _, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", data, at)
    expected_ms = (version[0] << 16) | version[1]
    expected_ls = version[2] << 16
    if (file_ms, file_ls) != (expected_ms, expected_ls):
        problems.append(f"{dll.name}: file version {file_ms:#x}.{file_ls:#x}")
    if (product_ms, product_ls) != (expected_ms, expected_ls):
        problems.append(f"{dll.name}: product version {product_ms:#x}.{product_ls:#x}")
    text = ".".join(str(part) for part in version)
    for key, wanted in (("FileVersion", text), ("ProductVersion", text),
                        ("OriginalFilename", dll.name)):
        got = string_value(data, key)
        if got != wanted:
            problems.append(f"{dll.name}: {key} is '{got}', expected '{wanted}'")
    return problems


def main() -> int:
    if len(sys.argv) < 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    version = project_version(Path(sys.argv[1]))
    problems = []
    for name in sys.argv[2:]:
        problems += check(Path(name), version)
    for problem in problems:
        print(f"check-dll-version: {problem}", file=sys.stderr)
    if not problems:
        print(f"check-dll-version: {len(sys.argv) - 2} DLLs carry version "
              f"{'.'.join(map(str, version))}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
