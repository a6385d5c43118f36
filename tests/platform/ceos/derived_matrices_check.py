#!/usr/bin/env python3
"""The derivation's inertial to Earth-fixed rotation around leap seconds,
against Debian's python3-erfa, which shares none of our code (ERFA's
routines only, built apart and with the C library's sines).

At each instant of the table (the start, noon and the last second of days
that end in a leap second, the leap second itself, the next midnight, and
ordinary days for contrast) the reference is formed here from the
conventions alone: UT1 = UTC counted on calendar days of 86400 s, TT from
ERFA's leap seconds, and the equinox-based rotation Rz(GST06A) * NPB06A.
Every element must agree within 4e-15 (the rounding of a sidereal angle
near 2 pi, a few nanoradians); a second of UT1 is 7e-5 rad and a second of
TT 8e-12 rad, so either slip shows. The CIO-based c2t06a, a route through
other routines, must agree within 5e-11 (the models' few microarcseconds).
An instant that is no date (a 13th month) must be refused; a second 60 on
an ordinary day runs on into the next, for ERFA (with a warning) and for
the derivation alike.

usage: derived_matrices_check.py DERIVED_MATRICES_PROGRAM
Exits 77 (skipped) when python3-erfa or numpy is missing."""
import subprocess
import struct
import sys
import warnings

try:
    import erfa
    import numpy as np
except ImportError as missing:
    print("derived_matrices_check: skipped, %s (Debian packages python3-erfa, python3-numpy)" % missing)
    sys.exit(77)

EQUINOX_TOLERANCE = 4e-15
CIO_TOLERANCE = 5e-11

# Days whose last minute has 61 seconds (ERFA's table), and ordinary ones.
LEAP_DAYS = [(1998, 12, 31), (2005, 12, 31), (2008, 12, 31), (2012, 6, 30), (2015, 6, 30), (2016, 12, 31)]
ORDINARY_DAYS = [(2006, 7, 15), (2009, 1, 1), (2010, 3, 1)]


def next_day(y, m, d):
    jd1, jd2 = erfa.cal2jd(y, m, d)
    y2, m2, d2, _ = erfa.jd2cal(jd1, jd2 + 1.0)
    return int(y2), int(m2), int(d2)


def instants():
    for y, m, d in LEAP_DAYS:
        for h, mi, s in [(0, 0, 0.0), (12, 0, 0.0), (23, 59, 0.0), (23, 59, 40.0), (23, 59, 59.5), (23, 59, 60.0),
                         (23, 59, 60.5), (23, 59, 60.999)]:
            yield (y, m, d, h, mi, s)
        y2, m2, d2 = next_day(y, m, d)
        yield (y2, m2, d2, 0, 0, 0.0)
        yield (y2, m2, d2, 0, 0, 0.5)
    for y, m, d in ORDINARY_DAYS:
        for h, mi, s in [(0, 0, 0.0), (1, 23, 45.5), (23, 59, 59.75), (23, 59, 60.5)]:
            yield (y, m, d, h, mi, s)
    yield (2006, 13, 1, 0, 0, 0.0)


def reference(y, m, d, h, mi, s):
    """(equinox-based, CIO-based) rotations, or None where ERFA refuses the instant."""
    try:
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", erfa.ErfaWarning)
            q1, q2 = erfa.dtf2d("UTC", y, m, d, h, mi, s)
    except erfa.ErfaError:
        return None
    a1, a2 = erfa.utctai(q1, q2)
    t1, t2 = erfa.taitt(a1, a2)
    c1, c2 = erfa.cal2jd(y, m, d)
    u1, u2 = c1 + c2, (3600.0 * h + 60.0 * mi + s) / 86400.0
    equinox = erfa.rz(erfa.gst06a(u1, u2, t1, t2), erfa.pnm06a(t1, t2))
    cio = erfa.c2t06a(t1, t2, u1, u2, 0.0, 0.0)
    return equinox, cio


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    table = list(instants())
    lines = "".join("%d %d %d %d %d %.17g\n" % row for row in table)
    run = subprocess.run([sys.argv[1]], input=lines, capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit("derived_matrices_check: %s failed: %s" % (sys.argv[1], run.stderr))
    answers = run.stdout.splitlines()
    if len(answers) != len(table):
        sys.exit("derived_matrices_check: %d answers for %d instants" % (len(answers), len(table)))
    failures, worst_equinox, worst_cio, compared = 0, 0.0, 0.0, 0
    for row, answer in zip(table, answers):
        words = answer.split()
        expected = reference(*row)
        name = "%04d-%02d-%02d %02d:%02d:%06.3f" % row
        if expected is None or words[0] == "refused":
            if (expected is None) != (words[0] == "refused"):
                print("FAIL %s: ERFA %s it, the derivation %s it" % (
                    name, "refuses" if expected is None else "takes", words[0]))
                failures += 1
            continue
        got = np.array([struct.unpack("<d", bytes.fromhex(w)[::-1])[0] for w in words[1:]]).reshape(3, 3)
        equinox = np.max(np.abs(got - expected[0]))
        cio = np.max(np.abs(got - expected[1]))
        worst_equinox, worst_cio, compared = max(worst_equinox, equinox), max(worst_cio, cio), compared + 1
        if not (equinox <= EQUINOX_TOLERANCE and cio <= CIO_TOLERANCE):
            print("FAIL %s: %.3g from Rz(GST06A) NPB06A, %.3g from c2t06a" % (name, equinox, cio))
            failures += 1
    print("derived_matrices_check: %d instants, %d compared; worst %.3g from the equinox-based rotation "
          "(bound %g), %.3g from c2t06a (bound %g); %d failures" % (
              len(table), compared, worst_equinox, EQUINOX_TOLERANCE, worst_cio, CIO_TOLERANCE, failures))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
