#!/usr/bin/python3
"""The sound of the whole run, every output the program opens one after the other, and the clicks
at its starts and stops.

  sound_transitions.py record FIFO OUT
      Reads SDL's disk audio driver from the FIFO and appends everything to OUT: every output the
      program opens writes into the FIFO afresh; between them the reader opens it again.
  sound_transitions.py analyse OUT MARKS PLAYERS_H
      MARKS holds one event a line, "kind name bytes": kind is start (the sound begins), stop (it
      ends), switch (it ends and another output begins); bytes is OUT's size just before the
      program was asked for it. Prints every edge with its largest sample step and the limit, the
      99.9th percentile of the steps in the music next to it; exits 1 when a step passes it.
"""
import os
import re
import sys

import numpy as np

RATE = 44100
FRAME_BYTES = 4
SILENCE_FRAMES = RATE * 3 // 1000  # a run of digital silence this long lies between two outputs
EDGE_MARGIN = RATE // 5            # music closer to an edge than this is not the music's own


def record(fifo, out):
    with open(out, 'ab', buffering=0) as sink:
        while True:
            with open(fifo, 'rb', buffering=0) as source:
                while True:
                    data = source.read(65536)
                    if not data:
                        break
                    sink.write(data)


def fade_lengths(header):
    text = open(header).read()
    value = lambda name: int(re.search(rf'{name}\s*=\s*(\d+)', text).group(1)) * RATE // 1000
    return {name: value(name) for name in
            ('MODULE_FADE_IN_MS', 'MODULE_FADE_OUT_MS', 'SID_FADE_IN_MS', 'SID_FADE_OUT_MS')}


def silent_runs(sound):
    """(first, end) frames of every run of digital silence of at least SILENCE_FRAMES."""
    silent = np.all(sound == 0, axis=1).astype(np.int8)
    edges = np.diff(np.concatenate(([0], silent, [0])))
    starts, ends = np.nonzero(edges == 1)[0], np.nonzero(edges == -1)[0]
    keep = ends - starts >= SILENCE_FRAMES
    return list(zip(starts[keep], ends[keep]))


def steps(sound, first, end):
    """Absolute sample differences over frames [first, end); outside the sound is silence."""
    padded = np.concatenate((np.zeros((1, 2)), sound, np.zeros((1, 2))))
    piece = padded[first:end + 1]  # padded frame i + 1 is sound frame i
    return np.abs(np.diff(piece, axis=0))


def analyse(out, marks, header):
    sound = np.fromfile(out, dtype='<i2')
    sound = sound[:len(sound) // 2 * 2].reshape(-1, 2).astype(np.int64)
    fades = fade_lengths(header)
    runs = silent_runs(sound)
    events = [line.split() for line in open(marks) if line.strip()]

    # Each event's edges, looked for between its mark and the next event's.
    edges = []  # (name, 'out' | 'in', frame)
    marks_at = [int(at) // FRAME_BYTES for _, _, at in events] + [len(sound)]
    for (kind, name, _), frame, until in zip(events, marks_at, marks_at[1:]):
        sounding = np.nonzero(np.any(sound[frame:until] != 0, axis=1))[0] + frame
        if len(sounding) == 0:
            sys.exit(f'{name}: no sound after it')
        if kind == 'start':
            edges.append((name, 'in', sounding[0]))
        elif kind == 'stop':
            edges.append((name, 'out', sounding[-1] + 1))
        else:
            run = next(((a, b) for a, b in runs if frame <= a and b <= until), None)
            if run is None:
                sys.exit(f'{name}: no silence between two outputs after it')
            edges.append((name, 'out', run[0]))
            edges.append((name, 'in', run[1]))

    # The music between edges, and its steps' 99.9th percentile.
    bounds = sorted(frame for _, _, frame in edges)
    failed = False
    print(f'{"edge":<28} {"frame":>9} {"largest step":>13} {"music p99.9":>12}')
    for name, side, frame in edges:
        if side == 'out':
            music = (max([b for b in bounds if b < frame], default=0), frame)
        else:
            music = (frame, min([b for b in bounds if b > frame], default=len(sound)))
        first, end = music[0] + EDGE_MARGIN, music[1] - EDGE_MARGIN
        if end - first < RATE // 2:
            sys.exit(f'{name}: less than half a second of music beside it')
        limit = np.percentile(steps(sound, first, end), 99.9)
        # Which player sounds beside it: the SID tune before the hand-over, modules after.
        sid = frame < next((f for n, s, f in edges if n == 'hand-over' and s == 'in'), len(sound) + 1)
        if side == 'out':
            fade = fades['SID_FADE_OUT_MS' if sid else 'MODULE_FADE_OUT_MS']
            window = (frame - fade // 3, frame + 1)
        else:
            fade = fades['SID_FADE_IN_MS' if sid else 'MODULE_FADE_IN_MS']
            window = (frame, frame + fade // 3)
        largest = steps(sound, *window).max()
        verdict = 'ok' if largest <= limit else 'CLICK'
        failed |= largest > limit
        print(f'{name + " (" + side + ")":<28} {frame:>9} {largest / 32768:>13.4f} {limit / 32768:>12.4f}  {verdict}')

    # The intro tune's start: the chip's power-on offset, as the largest 10 ms mean before the
    # first note (about 70 ms in).
    start = next(f for n, s, f in edges if s == 'in')
    means = [abs(sound[start + i:start + i + RATE // 100, 0].mean()) for i in range(0, 6 * RATE // 100, RATE // 100)]
    print(f'intro tune: sounds {start / RATE * 1000:.0f} ms after its output opened; '
          f'offset before its first note {max(means) / 32768:.4f} of full scale')
    # The hand-over's loudness: the intro tune's last 20 s against tune 1's first 7.68 s.
    out_edge = next((f for n, s, f in edges if n == 'hand-over' and s == 'out'), None)
    in_edge = next((f for n, s, f in edges if n == 'hand-over' and s == 'in'), None)
    if out_edge is not None and in_edge is not None:
        rms = lambda a: np.sqrt(np.mean(a.astype(float) ** 2)) / 32768
        first = max(start, out_edge - 20 * RATE)
        before = rms(sound[first:out_edge - RATE // 10])
        after = rms(sound[in_edge:in_edge + int(7.68 * RATE)])
        print(f'hand-over loudness: the intro tune\'s last {(out_edge - first) / RATE:.1f} s {20 * np.log10(before):.2f} dBFS, '
              f'tune 1\'s first 7.7 s {20 * np.log10(after):.2f} dBFS')
    sys.exit(1 if failed else 0)


if __name__ == '__main__':
    if sys.argv[1] == 'record':
        record(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == 'analyse':
        analyse(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        sys.exit(f'unknown command {sys.argv[1]}')
