#!/usr/bin/env python3
"""`orvu-host isd` and `orvu-host rpc` as a user runs them.

  bridges_cli_check.py isd BIN_DIR       the ISD of PRISM nadir, forward,
                                         backward, wide (six CCD files) and
                                         AVNIR-2 scenes against the model
                                         (isd_check.py)
  bridges_cli_check.py refusals BIN_DIR  datasets that cannot be bridged get
                                         no file and a reason"""
import os
import shutil
import sys

import isd_check
from bridge_tools import Tools, temporary_folder

OUTPUTS = [".vrt", "_RPC.TXT"]
# "wide": the nadir radiometer's wide mode, six CCD files.
SCENES = [("prism", "nadir"), ("prism", "forward"), ("prism", "backward"), ("prism", "wide"), ("avnir2", None)]


def view_arguments(view):
    if view == "wide":
        return ["--wide"]
    return ["--view", view] if view else []


def check_isds(tools):
    ok = True
    with temporary_folder() as folder:
        for sensor, view in SCENES:
            name = sensor + ("-" + view if view else "")
            out = os.path.join(folder, name)
            args = ["--sensor", sensor, "--lines", "4000"] + view_arguments(view)
            volume = tools.synth(out, *args)
            isd = os.path.join(folder, name + ".json")
            tools.run("orvu-host", "isd", volume, "-o", isd)
            print("== %s" % name)
            sys.argv = ["isd_check.py", os.path.join(tools.bin_dir, "orvu-host"), volume, isd]
            ok = isd_check.main() == 0 and ok
    return ok


def named(folder, prefix):
    return [n for n in os.listdir(folder) if n.startswith(prefix)][0]


def refused(tools, folder, arguments, status, words, absent):
    run = tools.run("orvu-host", *arguments, check=False)
    missing = [w for w in words if w not in run.stderr]
    # Nothing new that ends as the outputs do.
    left = [n for n in os.listdir(folder) if any(n.endswith(a) for a in absent) and n != "link.vrt"]
    good = run.returncode == status and not missing and not left
    print("%-4s %-60s exit %d %s" % ("ok" if good else "FAIL", " ".join(arguments[:1] + arguments[2:]),
                                      run.returncode, run.stderr.strip().split("\n")[-1]))
    return good, run


def check_refusals(tools):
    ok = True
    with temporary_folder() as folder:
        nosup = os.path.join(folder, "nosup")
        volume = tools.synth(nosup, "--sensor", "avnir2", "--lines", "2000")
        os.remove(os.path.join(nosup, named(nosup, "SUP-")))
        # Without its SUP the records would be derived from the leader's
        # polynomials; blanked, nothing can be, and no model is built.
        with open(os.path.join(nosup, named(nosup, "LED-")), "r+b") as leader:
            leader.seek(2 * 4680 + 1964)  # the map projection record's polynomial blocks
            leader.write(bytes(8 * 320))
        short = os.path.join(folder, "short")
        short_volume = tools.synth(short, "--sensor", "avnir2", "--lines", "2000")
        image = os.path.join(short, named(short, "IMG-03-"))
        os.truncate(image, os.path.getsize(image) // 2)
        good = os.path.join(folder, "good")
        good_volume = tools.synth(good, "--sensor", "avnir2", "--lines", "2000")
        target = os.path.join(good, "kept.txt")
        with open(target, "w") as f:
            f.write("kept")
        link = os.path.join(good, "link.vrt")
        # Wine follows a Unix symbolic link as the file it names, so a
        # Windows host under it is never shown one (ORVU_NO_LINKS=1 there).
        links = os.environ.get("ORVU_NO_LINKS") != "1"
        if links:
            os.symlink(target, link)
        broken = os.path.join(folder, "VOL-BROKEN")
        with open(broken, "wb") as f:
            f.write(b"VOL-1")
        isd_out = os.path.join(nosup, "scene.json")
        cases = [
            (nosup, ["isd", volume, "-o", isd_out], 1, ["no ISD:", "could not read"], ["scene.json"]),
            (nosup, ["rpc", volume], 1, ["no RPC:"], OUTPUTS),
            (folder, ["rpc", broken], 1, ["no RPC:"], OUTPUTS),
            (short, ["rpc", short_volume], 1, ["no VRT:", "IMG-03", "shorter than its 2000 image records"],
             OUTPUTS),
            (good, ["rpc", good_volume, "--heights", "5,1"], 2, ["LOW < HIGH"], OUTPUTS),
            (good, ["isd", good_volume, "--heights", "x"], 2, ["--heights"], []),
            (good, ["rpc", good_volume, "-o", link], 2, ["is a link"], []),
            (good, ["rpc", good_volume, "-o", "-"], 2, ["-o - is not possible"], []),
            (good, ["isd", good_volume, "-o", os.path.join(good, named(good, "LED-"))], 2,
             ["an input of this command"], []),
        ]
        if not links:
            cases = [c for c in cases if link not in c[1]]
        for where, arguments, status, words, absent in cases:
            good_case, run = refused(tools, where, arguments, status, words, absent)
            ok = ok and good_case
        # The refused fit still shows its figures.
        run = tools.run("orvu-host", "--json", "rpc", short_volume, check=False)
        ok = ok and '"maxResidualPixels"' in run.stdout
        with open(target) as f:
            ok = ok and f.read() == "kept"
    return ok


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("isd", "refusals"):
        raise SystemExit(__doc__)
    tools = Tools(sys.argv[2])
    ok = check_isds(tools) if sys.argv[1] == "isd" else check_refusals(tools)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
