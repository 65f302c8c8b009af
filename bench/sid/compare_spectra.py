#!/usr/bin/python3
"""Compares the 30 s renders korvane-sid-bench --write-renders wrote with ReSIDfp's: the level, the
third-octave spectrum with the level difference taken out, the spectral centroid over the tune's
filtered opening (its first 7.5 s) and after it, and the share of power above 8 kHz (aliasing).

  compare_spectra.py DIR
"""
import sys

import numpy as np
from scipy.signal import welch

RATE = 44100
NAMES = ('residfp', 'residfp-resampled', 'resid', 'resid-fast')
THIRDS = [20 * 2 ** (i / 3) for i in range(31)]  # 20 Hz .. 20 kHz


def load(folder, name):
    return np.fromfile(f'{folder}/{name}.raw', dtype='<i2').astype(float)[0::2] / 32768


def thirds(sound):
    f, p = welch(sound, fs=RATE, nperseg=8192)
    return np.array([10 * np.log10(p[(f >= lo) & (f < lo * 2 ** (1 / 3))].sum() + 1e-20) for lo in THIRDS[:-1]]), f, p


def centroid(sound):
    spectrum = np.abs(np.fft.rfft(sound)) ** 2
    return (np.fft.rfftfreq(len(sound), 1 / RATE) * spectrum).sum() / spectrum.sum()


def main(folder):
    reference = load(folder, NAMES[0])
    ref_bands, _, _ = thirds(reference)
    audible = ref_bands > ref_bands.max() - 40
    half = RATE // 2
    print(f'{"emulation":<18} {"level":>6} {"band dev":>9} {"worst band":>14} {"centroid 0-7.5 s":>17} '
          f'{"7.5-30 s":>9} {">8 kHz":>7}')
    for name in NAMES:
        sound = load(folder, name)
        bands, f, p = thirds(sound)
        level = 20 * np.log10(np.sqrt(np.mean(sound ** 2)) / np.sqrt(np.mean(reference ** 2)))
        deviation = bands - ref_bands - level
        worst = np.argmax(np.abs(deviation) * audible)
        opening = [centroid(sound[i:i + half]) / centroid(reference[i:i + half]) for i in range(half, 15 * half, half)]
        later = [centroid(sound[i:i + half]) / centroid(reference[i:i + half]) for i in range(15 * half, 59 * half, half)]
        high = p[f > 8000].sum() / p.sum() * 100
        print(f'{name:<18} {level:+5.1f}dB {np.abs(deviation[audible]).mean():8.2f}dB '
              f'{deviation[worst]:+5.1f}dB@{THIRDS[worst] * 2 ** (1 / 6):5.0f}Hz '
              f'{min(opening):8.2f}-{max(opening):.2f} {np.median(later):9.2f} {high:6.2f}%')


if __name__ == '__main__':
    main(sys.argv[1])
