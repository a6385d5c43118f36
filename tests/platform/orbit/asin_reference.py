#!/usr/bin/python3
"""Writes the arcsine reference of portable_asin_test: arguments over
[-1, 1] with full random mantissas (log-uniform magnitudes, uniform values,
the ends near +-1 and the seam at 1/2), each with the correctly rounded
asin, computed with mpmath at 200 bits and rounded once to a double. Pairs
of little-endian 64-bit patterns. Without mpmath the file is written empty
and the test says why it skips.

usage: asin_reference.py OUT COUNT
       asin_reference.py check PAIRS   (pairs of argument and asin to check;
                                        status 1 when any is not the rounding)
"""
import random
import struct
import sys


def full_mantissa(rng, exponent):
    return (1.0 + rng.getrandbits(52) / 2.0 ** 52) * 2.0 ** exponent


def arguments(rng, count):
    for i in range(count):
        kind = i % 10
        if kind < 4:  # log-uniform magnitudes, 2^-30 to 1
            x = full_mantissa(rng, rng.randint(-30, -1))
        elif kind < 8:  # uniform values over [0, 1)
            exponent = -1
            while rng.random() < 0.5 and exponent > -60:
                exponent -= 1
            x = full_mantissa(rng, exponent)
        elif kind == 8:  # near 1
            x = 1.0 - full_mantissa(rng, rng.randint(-53, -2))
        else:  # around the seam at 1/2
            x = 0.5 + (rng.random() - 0.5) * 2.0 ** rng.randint(-52, -4)
        yield -x if rng.getrandbits(1) else x


def check(path):
    import mpmath
    mpmath.mp.prec = 200
    with open(path, "rb") as f:
        data = f.read()
    wrong = 0
    for k in range(0, len(data) - 15, 16):
        x, y = struct.unpack("<dd", data[k:k + 16])
        exact = float(mpmath.asin(mpmath.mpf(x)))
        if exact != y:
            wrong += 1
            print(f"asin({x.hex()}) = {y.hex()}, correctly rounded {exact.hex()}")
    print(f"asin_reference: {wrong} of {len(data) // 16} values off the correctly rounded arcsine")
    return 1 if wrong else 0


def main(out, count):
    try:
        import mpmath
    except ImportError:
        open(out, "wb").close()
        print("asin_reference: python3-mpmath is missing; the reference is empty")
        return 0
    mpmath.mp.prec = 200
    rng = random.Random(20270104)
    with open(out, "wb") as f:
        for x in arguments(rng, count):
            y = float(mpmath.asin(mpmath.mpf(x)))
            f.write(struct.pack("<dd", x, y))
    return 0


if __name__ == "__main__":
    if sys.argv[1] == "check":
        sys.exit(check(sys.argv[2]))
    sys.exit(main(sys.argv[1], int(sys.argv[2])))
