"""Measures the fundamental of a stretch of a WAV render (used to check instrument tuning)."""
import sys
import wave

import numpy as np


def read_wav(path):
    with wave.open(path) as w:
        n = w.getnframes()
        data = np.frombuffer(w.readframes(n), dtype='<i2').astype(np.float64)
        ch = w.getnchannels()
        rate = w.getframerate()
    return data.reshape(-1, ch).mean(axis=1), rate


def fundamental(x, rate, lo=40.0, hi=2000.0):
    """Peak of the spectrum between lo and hi Hz, refined by parabolic interpolation."""
    x = x * np.hanning(len(x))
    n = 1 << (len(x) * 4 - 1).bit_length()
    spectrum = np.abs(np.fft.rfft(x, n))
    f = np.fft.rfftfreq(n, 1.0 / rate)
    band = (f >= lo) & (f <= hi)
    i = np.argmax(np.where(band, spectrum, 0))
    a, b, c = np.log(spectrum[i - 1:i + 2] + 1e-12)
    off = 0.5 * (a - c) / (a - 2 * b + c)
    return (i + off) * rate / n


if __name__ == '__main__':
    x, rate = read_wav(sys.argv[1])
    t0, t1 = float(sys.argv[2]), float(sys.argv[3])
    lo = float(sys.argv[4]) if len(sys.argv) > 4 else 40.0
    print('%.2f' % fundamental(x[int(t0 * rate):int(t1 * rate)], rate, lo))
