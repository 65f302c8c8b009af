"""Integrated loudness after ITU-R BS.1770 (K-weighting, 400 ms blocks overlapping by 75 %, an
absolute gate at -70 LUFS and a relative gate 10 LU below the ungated mean), for the tune
generators' checks. numpy only.

The two K-weighting stages, a high shelf (+4 dB above about 1.7 kHz, the head) and a high-pass
(about 38 Hz), are designed for the signal's own rate by the bilinear transform from the
published analogue parameters, so 44.1 kHz is weighted as the standard's 48 kHz tables are.
"""

import math

import numpy as np


def _iir(x, b, a):
    """A second-order section along axis 0, as the convolution with its impulse response
    (which these stable stages carry out until it is below 1e-13 of the input), by FFT."""
    b0, b1, b2 = b
    _, a1, a2 = a
    h = [b0, b1 - a1 * b0]
    h.append(b2 - a1 * h[1] - a2 * h[0])
    while len(h) < 1 << 18:
        h.append(-a1 * h[-1] - a2 * h[-2])
        if abs(h[-1]) < 1e-13 and abs(h[-2]) < 1e-13:
            break
    h = np.array(h)
    n = len(x)
    m = 1 << int(math.ceil(math.log2(n + len(h))))
    spectrum = np.fft.rfft(x, m, axis=0) * np.fft.rfft(h, m)[:, None]
    return np.fft.irfft(spectrum, m, axis=0)[:n]


def k_weighting(rate):
    """((b, a) shelf, (b, a) high-pass) for `rate`."""
    # high shelf: f0 1681.97 Hz, gain 3.99984 dB, Q 0.7071752
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = 10 ** (gain / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = ([(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0],
             [1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0])
    # high-pass: f0 38.14 Hz, Q 0.5003270
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1 + k / q + k * k
    hp = ([1.0, -2.0, 1.0], [1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0])
    return shelf, hp


def block_loudness(x, rate, block=0.4, overlap=0.75):
    """Loudness (LUFS) of every gating block of `x` (frames x channels, -1..1)."""
    x = np.asarray(x, dtype=np.float64)
    if x.ndim == 1:
        x = x[:, None]
    (sb, sa), (hb, ha) = k_weighting(rate)
    y = _iir(_iir(x, sb, sa), hb, ha)
    size = int(round(block * rate))
    hop = int(round(size * (1 - overlap)))
    power = np.cumsum(np.concatenate([np.zeros((1, y.shape[1])), y * y]), axis=0)
    starts = np.arange(0, len(y) - size + 1, hop)
    mean = (power[starts + size] - power[starts]) / size      # per channel
    z = mean.sum(axis=1)                                      # front channels weigh 1
    return -0.691 + 10 * np.log10(np.maximum(z, 1e-20))


def integrated(x, rate):
    """Integrated loudness in LUFS (-inf for silence)."""
    lk = block_loudness(x, rate)
    lk = lk[lk > -70.0]
    if not len(lk):
        return float('-inf')
    ungated = 10 * np.log10(np.mean(10 ** ((lk + 0.691) / 10))) - 0.691
    lk = lk[lk > ungated - 10.0]
    return float(10 * np.log10(np.mean(10 ** ((lk + 0.691) / 10))) - 0.691)
