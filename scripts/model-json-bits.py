#!/usr/bin/env python3
"""Turns `orvu-host --json model` output (stdin) into the line format of the
Windows check program: "name value", every double as its 64-bit pattern in
hexadecimal, so the native and the Windows builds compare with diff."""
import json
import struct
import sys


def bits(value):
    if value == "NaN":
        return "NaN"
    if value == "Infinity":
        value = float("inf")
    elif value == "-Infinity":
        value = float("-inf")
    return struct.pack(">d", float(value)).hex()


def main():
    params = json.load(sys.stdin)["params"]
    out = [f"dateText {params['dateText']}"]
    for name in ("numColumns", "numRows", "sampleCount"):
        out.append(f"{name} {params[name]}")
    for name in ("startSecondsOfDay", "scanLineInterval", "sensorScalar", "pixelSize"):
        out.append(f"{name} {bits(params[name])}")
    for name in ("cornerLonLat", "interiorOrientation", "sensorMatrix"):
        out.extend(f"{name}[{i}] {bits(v)}" for i, v in enumerate(params[name]))
    out.extend(f"modelIntSettings[{i}] {v}" for i, v in enumerate(params["modelIntSettings"]))
    out.extend(f"modelRealSettings[{i}] {bits(v)}"
               for i, v in enumerate(params["modelRealSettings"]))
    members = ("time", "x", "y", "z", "vx", "vy", "vz", "omega", "phi", "kappa")
    for i, sample in enumerate(params["samples"]):
        out.extend(f"samples[{i}].{m} {bits(sample[m])}" for m in members)
    print("\n".join(out))


if __name__ == "__main__":
    main()
