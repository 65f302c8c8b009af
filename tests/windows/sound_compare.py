#!/usr/bin/python3
"""Compares two raw streams of SDL's disk audio driver (44100 Hz, signed 16-bit little-endian,
stereo), each from its first sound on (the leading silence skipped).

  sound_compare.py A B SECONDS TOLERANCE

Prints "FRAMES DIFFERING LARGEST" (samples that differ at all, the largest difference) and exits 1
when either stream is shorter than SECONDS after its silence or a sample differs by more than
TOLERANCE.
"""
import sys

import numpy

RATE = 44100


def sound(path, seconds):
    values = numpy.fromfile(path, dtype="<i2")
    values = values[:len(values) - len(values) % 2]
    loud = numpy.flatnonzero(values)
    lead = loud[0] - loud[0] % 2 if len(loud) else len(values)
    return values[lead:lead + int(seconds * RATE) * 2].astype(numpy.int32)


def main():
    seconds, tolerance = float(sys.argv[3]), int(sys.argv[4])
    a, b = sound(sys.argv[1], seconds), sound(sys.argv[2], seconds)
    wanted = int(seconds * RATE) * 2
    if len(a) < wanted or len(b) < wanted:
        print(f"short: {len(a) // 2} and {len(b) // 2} frames of {wanted // 2}")
        return 1
    difference = numpy.abs(a - b)
    print(wanted // 2, int((difference > 0).sum()), int(difference.max()))
    return 0 if difference.max() <= tolerance else 1


if __name__ == "__main__":
    sys.exit(main())
