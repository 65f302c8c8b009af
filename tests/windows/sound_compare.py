#!/usr/bin/python3
"""Compares streams of SDL's disk audio driver (44100 Hz, signed 16-bit little-endian, stereo).

  sound_compare.py A B SECONDS TOLERANCE
      Each stream from its first sound on (the leading silence skipped). Prints "FRAMES DIFFERING
      LARGEST" (samples that differ at all, the largest difference) and exits 1 when either stream
      is shorter than SECONDS after its silence or a sample differs by more than TOLERANCE.

  sound_compare.py seconds FILE
      Prints how many outputs FILE holds and the seconds of its last: from its first sound (after
      the leading silence or the run of digital silence that ends the output before it) to the end.

  sound_compare.py fades SID_REF MODULE_REF PLAYERS_H TOLERANCE RUN...
      Each RUN holds two outputs one after the other (the intro tune, faded out at the hand-over,
      then tune 1, faded in and then out at the sound switch); SID_REF and MODULE_REF are the same
      tunes played on without a fade out, from their first sound on. In each output, the sound
      before its fade out is the reference's exactly, the fade out is the desktop's own curve (half
      a cosine over the players' fade frames, from players.h) applied to the reference where it
      began, within TOLERANCE, and silence follows. Prints, for each run and output, "NAME: from
      frame K, FRAMES frames, DIFFERING LARGEST"; exits 1 when a check fails.
"""
import math
import re
import sys

import numpy

RATE = 44100
SILENCE_FRAMES = RATE * 3 // 1000  # a run of digital silence this long lies between two outputs


def frames(path):
    values = numpy.fromfile(path, dtype="<i2")
    return values[:len(values) // 2 * 2].reshape(-1, 2).astype(numpy.int64)


def sound(path, seconds):
    values = frames(path).reshape(-1)
    loud = numpy.flatnonzero(values)
    lead = loud[0] - loud[0] % 2 if len(loud) else len(values)
    return values[lead:lead + int(seconds * RATE) * 2]


def compare(a_path, b_path, seconds, tolerance):
    a, b = sound(a_path, seconds), sound(b_path, seconds)
    wanted = int(seconds * RATE) * 2
    if len(a) < wanted or len(b) < wanted:
        print(f"short: {len(a) // 2} and {len(b) // 2} frames of {wanted // 2}")
        return 1
    difference = numpy.abs(a - b)
    print(wanted // 2, int((difference > 0).sum()), int(difference.max()))
    return 0 if difference.max() <= tolerance else 1


def outputs(stream):
    """(first, end) frames of each output: from its first sound to where the next output's first
    sound is (the silence after it included), told apart by runs of digital silence between them."""
    silent = numpy.all(stream == 0, axis=1).astype(numpy.int8)
    edges = numpy.diff(numpy.concatenate(([0], silent, [0])))
    starts, ends = numpy.nonzero(edges == 1)[0], numpy.nonzero(edges == -1)[0]
    keep = ends - starts >= SILENCE_FRAMES
    firsts, at = [], 0
    for first, end in list(zip(starts[keep], ends[keep])) + [(len(stream), len(stream))]:
        sounding = numpy.nonzero(~silent[at:first].astype(bool))[0]
        if len(sounding):
            firsts.append(at + sounding[0])
        at = end
    return list(zip(firsts, firsts[1:] + [len(stream)]))


def seconds_of_last(path):
    pieces = outputs(frames(path))
    print(len(pieces), f"{(pieces[-1][1] - pieces[-1][0]) / RATE:.3f}" if pieces else "0")
    return 0


def lround(value):
    whole = math.floor(abs(value))
    if abs(value) - whole >= 0.5:
        whole += 1
    return whole if value >= 0 else -whole


def faded(reference, fade_frames):
    """The reference's frames as the players' fade out leaves them: position falls from full gain
    by 1 / fade_frames a frame, the gain is half a cosine of it, each sample rounded."""
    out = numpy.zeros_like(reference)
    position, step = 1.0, -1.0 / fade_frames
    for f in range(len(reference)):
        position = min(max(position + step, 0.0), 1.0)
        gain = 0.5 - 0.5 * math.cos(math.pi * position)
        out[f] = [lround(int(s) * gain) for s in reference[f]]
        if position <= 0.0:
            break
    return out


def check_fade(name, output, reference, fade_frames, tolerance):
    """Finds where the fade out began and checks the output against the curve from there."""
    length = min(len(output), len(reference))
    differs = numpy.nonzero(numpy.any(output[:length] != reference[:length], axis=1))[0]
    if len(differs) == 0:
        return f"{name}: no fade out in the first {length} frames"
    # The first frames of a fade round to the sound itself: it began at most a fade's length before.
    first_difference = differs[0]
    best = None
    for start in range(max(0, first_difference - fade_frames), first_difference + 1):
        if start + fade_frames > len(reference):
            return f"{name}: the reference ends before the fade out at frame {start}"
        model = faded(reference[start:start + fade_frames], fade_frames)
        piece = output[start:start + fade_frames]
        if len(piece) < fade_frames:
            return f"{name}: the output ends inside its fade out"
        difference = numpy.abs(piece - model)
        if best is None or difference.max() < best[1].max():
            best = (start, difference)
        if difference.max() == 0:
            break
    start, difference = best
    after = output[start + fade_frames:]
    print(f"{name}: from frame {start}, {fade_frames} frames, {int((difference > 0).sum())} {int(difference.max())}")
    if difference.max() > tolerance:
        return f"{name}: the fade out differs from the desktop's curve by {int(difference.max())}"
    if numpy.any(after != 0):
        return f"{name}: sound after the fade out"
    return None


def fades(sid_ref, module_ref, header, tolerance, runs):
    text = open(header).read()
    fade_out = lambda name: int(re.search(rf'{name}\s*=\s*(\d+)', text).group(1)) * RATE // 1000
    references = [("intro tune at the hand-over", sound(sid_ref, 60).reshape(-1, 2), fade_out("SID_FADE_OUT_MS")),
                  ("tune 1 at the sound switch", sound(module_ref, 60).reshape(-1, 2), fade_out("MODULE_FADE_OUT_MS"))]
    faults = []
    for run in runs:
        stream = frames(run)
        pieces = outputs(stream)
        if len(pieces) != 2:
            faults.append(f"{run}: {len(pieces)} outputs, expected the intro's and the reader's")
            continue
        for (first, end), (name, reference, fade_frames) in zip(pieces, references):
            fault = check_fade(f"{run.split('/')[-1]}, {name}", stream[first:end], reference, fade_frames, tolerance)
            if fault:
                faults.append(fault)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


def main():
    if sys.argv[1] == "seconds":
        return seconds_of_last(sys.argv[2])
    if sys.argv[1] == "fades":
        return fades(sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5]), sys.argv[6:])
    return compare(sys.argv[1], sys.argv[2], float(sys.argv[3]), int(sys.argv[4]))


if __name__ == "__main__":
    sys.exit(main())
