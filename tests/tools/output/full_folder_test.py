#!/usr/bin/env python3
"""rpc into a folder that fills, and into one that is read-only.

  full_folder_test.py BIN_DIR WORK_DIR

A small tmpfs is the folder: an old AVNIR-2 set is written into it, the
rest is filled but for one page, and a PRISM set of the same name is then
asked for. rpc must write all of its files or none: the old set stays
whole and no temporary file is left. Remounted read-only, the refusal
names the system's reason and -o. Mounting needs root; otherwise the test
is skipped (exit 77) with a message."""
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

SKIP = 77


def run(*command):
    return subprocess.run(list(command), capture_output=True, text=True)


def contents(folder):
    found = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            found[name] = f.read()
    return found


def well_formed(folder):
    for name in os.listdir(folder):
        if name.endswith(".vrt"):
            ET.parse(os.path.join(folder, name))


def fill_but_one_page(folder):
    stat = os.statvfs(folder)
    free = stat.f_bavail * stat.f_frsize
    with open(os.path.join(folder, "filler"), "wb") as f:
        f.write(b"\0" * (free - stat.f_frsize))
    stat = os.statvfs(folder)
    return stat.f_bavail


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    bin_dir, work = sys.argv[1], sys.argv[2]
    if os.geteuid() != 0:
        print("skipped: mounting a small tmpfs needs root")
        return SKIP
    host = os.path.join(bin_dir, "orvu-host")
    synth = os.path.join(bin_dir, "orvu-synth")
    run("umount", os.path.join(work, "mnt"))
    subprocess.run(["rm", "-rf", work], check=True)
    mnt = os.path.join(work, "mnt")
    os.makedirs(mnt)
    volumes = {}
    for sensor in ("avnir2", "prism"):
        made = run(synth, "--sensor", sensor, "--lines", "40", "--out", os.path.join(work, sensor))
        if made.returncode != 0:
            print("FAIL: orvu-synth: " + made.stderr)
            return 1
        volumes[sensor] = made.stdout.split("\n")[0].strip()
    mounted = run("mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs", mnt)
    if mounted.returncode != 0:
        print("skipped: cannot mount a tmpfs here: " + mounted.stderr.strip())
        return SKIP
    failures = []

    def expect(condition, what):
        print("%-4s %s" % ("ok" if condition else "FAIL", what))
        if not condition:
            failures.append(what)

    try:
        target = os.path.join(mnt, "scene.vrt")
        old = run(host, "-q", "rpc", volumes["avnir2"], "-o", target)
        expect(old.returncode == 0, "the old AVNIR-2 set is written: " + old.stderr.strip())
        before = contents(mnt)
        left = fill_but_one_page(mnt)
        expect(left == 1, "the folder has one page left (%d)" % left)
        full = run(host, "-q", "rpc", volumes["prism"], "-o", target)
        expect(full.returncode == 2, "rpc into the full folder exits 2 (%d)" % full.returncode)
        expect("No space left on device" in full.stderr, "the reason is the system's: " + full.stderr.strip())
        after = contents(mnt)
        del after["filler"]
        expect(after == before, "the old set is whole and no file is added: %s" % sorted(after))
        os.remove(os.path.join(mnt, "filler"))
        room = run(host, "-q", "rpc", volumes["prism"], "-o", target)
        expect(room.returncode == 0, "with room the PRISM set replaces it: " + room.stderr.strip())
        names = sorted(os.listdir(mnt))
        expect(names == ["scene.ccd1.vrt", "scene.ccd2.vrt", "scene.ccd3.vrt", "scene.ccd4.vrt",
                         "scene.vrt", "scene_RPC.TXT"], "the whole new set and nothing else: %s" % names)
        well_formed(mnt)
        subprocess.run(["mount", "-o", "remount,ro", mnt], check=True)
        for command in (["rpc", volumes["prism"], "-o", os.path.join(mnt, "other.vrt")],
                        ["isd", volumes["prism"], "-o", os.path.join(mnt, "other.json")],
                        ["report", volumes["prism"], "--html", os.path.join(mnt, "other.html")]):
            refused = run(host, *command)
            expect(refused.returncode == 2 and "Read-only file system" in refused.stderr and
                   "-o FILE" in refused.stderr,
                   "%s into a read-only folder: %s" % (command[0], refused.stderr.strip()))
        expect(sorted(os.listdir(mnt)) == names, "nothing is added to the read-only folder")
    finally:
        run("umount", mnt)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
