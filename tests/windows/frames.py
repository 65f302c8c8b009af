"""Compares a screenshot with korvane-shot frames of the same input, pixel for pixel.

    frames.py [--moving X,Y,W,H]... SHOT.png REF.png [REF.png...]

The references are frames of the same state at different frame counts and clock times: where
they differ among themselves the picture moves (a colour cycle, the clock, a scroller), and those
pixels are left out, as are the rectangles named --moving (what moves further than the
references reach, such as the news ticker, which runs on with every frame). Every other pixel must equal the references exactly. Prints
"DIFFERENT COMPARED MOVING" and exits 1 when any compared pixel differs.
"""
import subprocess
import sys

import numpy


def pixels(path):
    raw = subprocess.run(["convert", path, "-crop", "800x600+0+0", "+repage", "-depth", "8", "rgb:-"],
                         check=True, capture_output=True).stdout
    if len(raw) != 800 * 600 * 3:
        sys.exit(f"{path}: not an 800 x 600 picture")
    return numpy.frombuffer(raw, dtype=numpy.uint8).reshape(600, 800, 3)


def main():
    args = sys.argv[1:]
    moving = numpy.zeros((600, 800), dtype=bool)
    while args[0] == "--moving":
        x, y, w, h = (int(v) for v in args[1].split(","))
        moving[y:y + h, x:x + w] = True
        args = args[2:]
    shot = pixels(args[0])
    refs = [pixels(p) for p in args[1:]]
    for ref in refs[1:]:
        moving |= (ref != refs[0]).any(axis=2)
    different = (shot != refs[0]).any(axis=2) & ~moving
    print(int(different.sum()), int((~moving).sum()), int(moving.sum()))
    if different.any():
        ys, xs = numpy.nonzero(different)
        print(f"first differing pixel: ({xs[0]}, {ys[0]})", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
