#!/usr/bin/python3
"""Counts the holes in renders of the intro tune's songs: 5 ms stretches more than 10 dB under
the music on both sides (its loudest 5 ms within 50 ms before and after), 15 ms or longer. A
driver that silences a voice before each note (a gate-off hard restart) opens one wherever the
three voices change note together; the limit is fewer than 3 a minute in every song.

    /usr/bin/python3 tools/music/sid/dips.py song1.wav [song2.wav ...]

Prints the count per minute of each render (its first second, the chip's settling, left out)
and the times of the first few holes; exits 1 when a song reaches the limit.
"""
import os
import sys
import wave

import numpy as np

FRAME_MS, SIDE_MS, DEPTH_DB, SHORTEST_MS = 5, 50, 10.0, 15
LIMIT_PER_MINUTE = 3


def levels(path):
    with wave.open(path) as w:
        rate = w.getframerate()
        x = np.frombuffer(w.readframes(w.getnframes()), '<i2').astype(np.float64)
        x = x.reshape(-1, w.getnchannels()).mean(axis=1) / 32768.0
    x = x[rate:]
    size = rate * FRAME_MS // 1000
    n = len(x) // size
    power = np.mean(x[:n * size].reshape(n, size) ** 2, axis=1)
    return 10 * np.log10(power + 1e-18), n * size / rate


def holes(level):
    side = SIDE_MS // FRAME_MS
    found, run = [], 0
    for i in range(side, len(level) - side):
        around = min(level[i - side:i].max(), level[i + 1:i + 1 + side].max())
        if around > -60.0 and level[i] < around - DEPTH_DB:
            run += 1
            continue
        if run * FRAME_MS >= SHORTEST_MS:
            found.append((i - run) * FRAME_MS / 1000.0 + 1.0)
        run = 0
    return found


def main(paths):
    bad = False
    for path in paths:
        level, seconds = levels(path)
        found = holes(level)
        per_minute = len(found) * 60.0 / seconds
        bad |= per_minute >= LIMIT_PER_MINUTE
        print(f'{os.path.basename(path)}: {per_minute:.1f} holes a minute (limit {LIMIT_PER_MINUTE})'
              + ''.join(f' {t:.2f}' for t in found[:8]))
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
