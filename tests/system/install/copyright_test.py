#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The licence as the tree states it: LICENSE at the root, the machine-readable
packaging/copyright that every package and install carries, and the SPDX
identifier at the top of every build file.

packaging/copyright is read as the copyright format 1.0 lays it out: a header
paragraph, Files paragraphs, stand-alone License paragraphs; every licence a
paragraph names has its text exactly once, and every text is named.

Usage: copyright_test.py CHECKOUT
"""
import os
import re
import sys

FORMAT = "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
HOLDER = "2026-2027 The orvu authors"


def paragraphs(text):
    """The file's paragraphs, each a dict of field -> (first line, [more lines])."""
    result = []
    for number, block in enumerate(re.split(r"\n[ \t]*\n", text.strip("\n"))):
        fields, last = {}, None
        for line in block.split("\n"):
            if line.startswith((" ", "\t")):
                if last is None:
                    raise ValueError("paragraph %d starts with a continuation line" % number)
                fields[last][1].append(line[1:])
                continue
            match = re.match(r"([A-Za-z][A-Za-z0-9-]*):[ \t]*(.*)$", line)
            if not match:
                raise ValueError("paragraph %d: not a field: %r" % (number, line))
            last = match.group(1)
            if last in fields:
                raise ValueError("paragraph %d: %s twice" % (number, last))
            fields[last] = (match.group(2).strip(), [])
        result.append(fields)
    return result


def names(expression):
    """The short names of a licence expression ("A and B or C")."""
    return [n for n in re.split(r"\s+(?:and|or)\s+|,\s*", expression.strip()) if n]


def body(lines):
    """Formatted text as plain text: a lone "." is an empty line."""
    return "\n".join("" if line.strip() == "." else line for line in lines).strip()


def check_copyright(path, license_text, failures):
    try:
        parts = paragraphs(open(path, encoding="utf-8").read())
    except (OSError, ValueError, UnicodeDecodeError) as error:
        failures.append("%s: %s" % (path, error))
        return
    header, rest = parts[0], parts[1:]
    if header.get("Format", ("",))[0] != FORMAT:
        failures.append("the first paragraph does not give Format: " + FORMAT)
    files = [p for p in rest if "Files" in p]
    standalone = [p for p in rest if "Files" not in p]
    if not files or files[0]["Files"][0] != "*":
        failures.append("the first Files paragraph is not Files: *")
    texts, used = {}, set()
    for p in files:
        for field in ("Copyright", "License"):
            if field not in p:
                failures.append("Files: %s has no %s" % (p["Files"][0], field))
    for p in standalone:
        if set(p) - {"License", "Comment"} or "License" not in p:
            failures.append("a paragraph is neither Files nor License: %s" % sorted(p))
            continue
        name, text = p["License"][0], body(p["License"][1])
        if name in texts:
            failures.append("two texts for licence " + name)
        if not text:
            failures.append("licence %s has no text" % name)
        texts[name] = text
    for p in [header] + files:
        if "License" not in p:
            continue
        first, inline = p["License"]
        for name in names(first):
            used.add(name)
            if not inline and name not in texts:
                failures.append("licence %s is named but has no text" % name)
    for name in sorted(set(texts) - used):
        failures.append("licence %s has a text but nothing names it" % name)
    if files and files[0].get("Copyright", ("",))[0] != HOLDER:
        failures.append("Files: * is not Copyright: " + HOLDER)
    if files and files[0].get("License", ("",))[0] != "Expat":
        failures.append("Files: * is not under the Expat (MIT) licence")
    if texts.get("Expat") != license_text:
        failures.append("the Expat text of packaging/copyright is not the text of LICENSE")


def check_license(path, failures):
    """LICENSE's permission text, after its title and copyright line."""
    try:
        title, holder, text = open(path, encoding="utf-8").read().split("\n\n", 2)
    except (OSError, ValueError) as error:
        failures.append("LICENSE: %s" % error)
        return None
    if title != "MIT License" or holder != "Copyright (c) " + HOLDER:
        failures.append("LICENSE does not open with the MIT title and Copyright (c) " + HOLDER)
    return text.strip()


def build_files(root):
    """Every CMakeLists.txt and cmake/ script of the checkout, build trees left out."""
    for folder, subfolders, filenames in os.walk(root):
        subfolders[:] = sorted(
            d for d in subfolders
            if not d.startswith(".") and not os.path.exists(os.path.join(folder, d, "CMakeCache.txt")))
        for name in sorted(filenames):
            in_cmake = os.path.relpath(folder, root) == "cmake"
            if name == "CMakeLists.txt" or (in_cmake and re.search(r"\.cmake(\.in)?$", name)):
                yield os.path.join(folder, name)


def main():
    root = sys.argv[1]
    failures = []
    license_text = check_license(os.path.join(root, "LICENSE"), failures)
    check_copyright(os.path.join(root, "packaging", "copyright"), license_text, failures)
    count = 0
    for path in build_files(root):
        count += 1
        with open(path, encoding="utf-8") as handle:
            first = handle.readline().rstrip("\n")
        if first != "# SPDX-License-Identifier: MIT":
            failures.append("%s: first line is not # SPDX-License-Identifier: MIT"
                            % os.path.relpath(path, root))
    if count < 10:
        failures.append("only %d build files found under %s" % (count, root))
    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    if not failures:
        print("ok: LICENSE, packaging/copyright and %d build files agree on the MIT licence" % count)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
