#!/usr/bin/python3
"""Reads the raw stream that SDL's disk audio driver writes (44100 Hz, signed 16-bit little-endian,
stereo interleaved) for the sound tests.

  sound_probe.py seconds FILE               seconds of sound in the file so far
  sound_probe.py rms FILE FROM LENGTH       RMS (0..1) of LENGTH seconds from FROM (FROM < 0: from the end)
  sound_probe.py fingerprint FILE LENGTH    digest of the first LENGTH seconds after the leading silence
  sound_probe.py ending FILE FADE_MS        how the sound ends: the peak (0..1) of the last fifth of a
                                            fade of FADE_MS before the last sound, then the peak of
                                            the 100 ms before that fade began
"""
import hashlib
import os
import sys
from array import array

FRAME_BYTES = 4
RATE = 44100


def samples(path, first_frame, frames):
    with open(path, 'rb') as f:
        f.seek(first_frame * FRAME_BYTES)
        data = f.read(frames * FRAME_BYTES)
    data = data[:len(data) - len(data) % FRAME_BYTES]
    values = array('h')
    values.frombytes(data)
    if sys.byteorder != 'little':
        values.byteswap()
    return values


def main():
    command, path = sys.argv[1], sys.argv[2]
    total = os.path.getsize(path) // FRAME_BYTES
    if command == 'seconds':
        print(f'{total / RATE:.3f}')
    elif command == 'rms':
        start, length = float(sys.argv[3]), int(float(sys.argv[4]) * RATE)
        first = total + int(start * RATE) if start < 0 else int(start * RATE)
        values = samples(path, max(0, first), length)
        rms = (sum(v * v for v in values) / len(values)) ** 0.5 / 32768 if values else 0.0
        print(f'{rms:.5f}')
    elif command == 'fingerprint':
        values = samples(path, 0, total)
        lead = next((i for i, v in enumerate(values) if v != 0), len(values))
        lead -= lead % 2
        piece = values[lead:lead + int(float(sys.argv[3]) * RATE) * 2]
        if len(piece) < int(float(sys.argv[3]) * RATE) * 2:
            print('short')
        else:
            print(hashlib.md5(piece.tobytes()).hexdigest())
    elif command == 'ending':
        values = samples(path, 0, total)
        end = len(values)
        while end > 0 and values[end - 1] == 0:
            end -= 1
        end -= end % 2
        fade = int(float(sys.argv[3]) * RATE / 1000) * 2
        peak = lambda first, last: max((abs(v) for v in values[max(0, first):max(0, last)]), default=0) / 32768
        print(f'{peak(end - fade // 5, end):.5f} {peak(end - fade - RATE // 10 * 2, end - fade):.5f}')
    else:
        sys.exit(f'unknown command {command}')


if __name__ == '__main__':
    main()
