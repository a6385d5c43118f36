#!/usr/bin/env python3
"""orvu-host(1) holds every subcommand and each of its options, as the
subcommand's own --help lists them.

  man_page_test.py ORVU_HOST MAN_PAGE.gz    (exit 77 when there is no page)"""
import gzip
import os
import re
import subprocess
import sys


def main():
    host, page = sys.argv[1:3]
    if not os.path.exists(page):
        print("skipped: no man page (help2man missing)")
        return 77
    with gzip.open(page, "rt", encoding="utf-8") as f:
        roff = f.read().replace("\\-", "-")
    top = subprocess.run([host, "--help"], capture_output=True, text=True, check=True).stdout
    listed = top.split("Subcommands:\n", 1)[1]
    names = re.findall(r"^  ([a-z][a-z-]*)", listed, re.M)
    missing = []
    for name in names:
        if ".SS %s\n" % name not in roff:
            missing.append("no section for " + name)
            continue
        section = roff.split(".SS %s\n" % name, 1)[1].split(".SS ", 1)[0]
        sub = subprocess.run([host, name, "--help"], capture_output=True, text=True, check=True).stdout
        for option in sorted(set(re.findall(r"(?<![\w-])(--?[a-zA-Z][\w-]*)", sub.split("Options:", 1)[-1]))):
            if option not in section:
                missing.append("%s: %s" % (name, option))
    for m in missing:
        print("FAIL: " + m)
    print("%d subcommands in the page, %d omissions" % (len(names), len(missing)))
    return 1 if missing or len(names) < 2 else 0


if __name__ == "__main__":
    sys.exit(main())
