"""Instrument synthesis for the tune modules.

Pitched sounds are additive: every oscillator completes a whole number of cycles over the loop,
so the loop joins without a click. A sample holds C-4 with `N` samples per cycle; the writer
derives relative note and finetune from the implied rate (261.626 Hz x N).
Drums are one-shot samples at 22050 Hz, low-passed below the rate's limit, as a tracker's
sampled kit is: the air of a hat or a snare stops short of 10 kHz.

Naive waves (a pulse or a saw computed sample by sample, not band-limited) are the tracker's
own sound: their edges carry partials up to the sample rate, and the player's interpolation
adds the rest. They stay in tune because every cycle has the same whole number of samples.
"""

import math

import numpy as np

from xmwriter import Sample, Instrument, Envelope

C4 = 440.0 * 2 ** (-9 / 12)   # 261.626 Hz
DRUM_RATE = 22050
HAT_RATE = 22050

_rng = np.random.default_rng(27)


def rng_reset(seed):
    global _rng
    _rng = np.random.default_rng(seed)


def _normalise(x, peak):
    m = np.max(np.abs(x))
    return x * (peak / m) if m > 0 else x


# --- harmonic spectra -------------------------------------------------------------------------

def spec_saw(h):
    return 1.0 / h, 0.0


def spec_square(h):
    return (1.0 / h, 0.0) if h % 2 else (0.0, 0.0)


def spec_triangle(h):
    if h % 2 == 0:
        return 0.0, 0.0
    return (1.0 / (h * h)) * (1 if (h // 2) % 2 == 0 else -1), 0.0


def osc(n_samples, cycles_per_loop, loop_len, spectrum, harmonics, rolloff=0.0, phase=0.0,
        max_cycles_per_loop=None):
    """Band-limited periodic wave: `cycles_per_loop` whole cycles over `loop_len` samples.

    Harmonics stop below half the stored sample rate. The wave is periodic in whole samples, so
    what the player's interpolation adds is harmonic too; `rolloff` darkens the upper harmonics
    (amplitude x h**-rolloff).
    """
    n = np.arange(n_samples)
    out = np.zeros(n_samples)
    limit = loop_len // 2
    for h in range(1, harmonics + 1):
        c = cycles_per_loop * h
        if c >= limit:
            break
        a, ph = spectrum(h)
        if a == 0.0:
            continue
        a *= h ** (-rolloff)
        out += a * np.sin(2 * math.pi * c * n / loop_len + ph + phase * h)
    return out


def looped_instrument(name, n_per_cycle, voices, cycles=1, attack=None, peak=0.5,
                      envelope=None, fadeout=0, panning=128, volume=64, vibrato=(0, 0, 0, 0)):
    """voices: list of (ratio_num, ratio_den, detune_cycles, spectrum, harmonics, rolloff, gain).

    The loop holds `cycles` cycles of C-4 (N samples each). A voice plays at num/den times the
    base pitch plus `detune_cycles` extra cycles over the loop. `attack` (samples before the loop,
    a multiple of the loop length is not needed) gets a bright transient: a function
    (t_array) -> gain for an extra copy of the voices with doubled harmonics.
    """
    loop_len = n_per_cycle * cycles
    pre = 0 if attack is None else attack[0]
    total = pre + loop_len
    wave = np.zeros(total)
    for num, den, det, spectrum, harm, roll, gain in voices:
        c = cycles * num
        assert c % den == 0, (name, cycles, num, den)
        c = c // den + det
        wave += gain * osc(total, c, loop_len, spectrum, harm, roll)
    if attack is not None:
        pre_len, bright_voices, decay = attack
        t = np.arange(total)
        env = np.exp(-t / decay) * np.clip(1.0 - t / pre_len, 0.0, 1.0) ** 2
        for num, den, det, spectrum, harm, roll, gain in bright_voices:
            c = (cycles * num) // den + det
            wave += gain * env * osc(total, c, loop_len, spectrum, harm, roll)
    wave = _normalise(wave, peak)
    rate = C4 * n_per_cycle
    s = Sample(name, wave, rate, loop_start=pre, loop_len=loop_len, volume=volume,
               panning=panning)
    return Instrument(name, s, envelope=envelope, fadeout=fadeout, vibrato=vibrato)


def one_shot(name, wave, peak=0.7, envelope=None, fadeout=0, panning=128, volume=64, bits=16,
             rate=DRUM_RATE):
    wave = _normalise(np.asarray(wave, dtype=np.float64), peak)
    s = Sample(name, wave, rate, volume=volume, panning=panning, bits=bits)
    return Instrument(name, s, envelope=envelope, fadeout=fadeout)


# --- drums ------------------------------------------------------------------------------------

def _t(seconds, rate=DRUM_RATE):
    return np.arange(int(seconds * rate)) / rate


def _fade_tail(x, ms=4, rate=DRUM_RATE):
    n = int(ms * rate / 1000)
    x = x.copy()
    x[-n:] *= np.linspace(1, 0, n)
    return x


def _highpass(x, cutoff, rate=DRUM_RATE):
    # one-pole high-pass applied twice
    a = math.exp(-2 * math.pi * cutoff / rate)
    for _ in range(2):
        y = np.zeros_like(x)
        prev_x = prev_y = 0.0
        for i, v in enumerate(x):
            prev_y = a * (prev_y + v - prev_x)
            prev_x = v
            y[i] = prev_y
        x = y
    return x


def _lowpass(x, cutoff, rate=DRUM_RATE):
    a = math.exp(-2 * math.pi * cutoff / rate)
    y = np.zeros_like(x)
    acc = 0.0
    for i, v in enumerate(x):
        acc = (1 - a) * v + a * acc
        y[i] = acc
    return y


def kick(f_start=150.0, f_end=48.0, sweep=0.035, length=0.32, decay=0.12, click=0.25):
    t = _t(length)
    f = f_end + (f_start - f_end) * np.exp(-t / sweep)
    phase = 2 * math.pi * np.cumsum(f) / DRUM_RATE
    body = np.sin(phase) * np.exp(-t / decay)
    noise = _rng.standard_normal(len(t)) * np.exp(-t / 0.004) * click
    x = np.tanh(1.6 * (body + _lowpass(noise, 3000)))
    return _fade_tail(x)


def snare(tone=190.0, length=0.28, tone_decay=0.05, noise_decay=0.085, noise_gain=0.8,
          hp=1200.0):
    """A skin that drops in pitch and dies within a few tens of ms, under a noise burst that
    rings on longer and darkens as it decays (its bright part fades three times as fast)."""
    t = _t(length)
    f = tone * (0.8 + 0.7 * np.exp(-t / 0.012))
    body = np.sin(2 * math.pi * np.cumsum(f) / DRUM_RATE) * np.exp(-t / min(tone_decay, 0.03))
    raw = _highpass(_rng.standard_normal(len(t)), min(hp, 900.0))
    dark = _lowpass(_lowpass(raw, 3500.0), 5000.0)
    noise = dark * np.exp(-t / (1.6 * noise_decay)) + (raw - dark) * np.exp(-t / (0.5 * noise_decay))
    return _fade_tail(_lowpass(0.7 * body + noise_gain * noise, 9000.0))


def clap(length=0.3):
    t = _t(length)
    env = np.zeros(len(t))
    for k, d in enumerate((0.0, 0.011, 0.022)):
        env += (t >= d) * np.exp(-np.clip(t - d, 0, None) / 0.006) * (0.8 if k < 2 else 1.0)
    env += (t >= 0.022) * np.exp(-np.clip(t - 0.022, 0, None) / 0.09) * 0.6
    noise = _highpass(_rng.standard_normal(len(t)), 900)
    return _fade_tail(_lowpass(noise, 6000) * env)


def hihat(length=0.07, decay=0.018, hp=7000.0):
    t = _t(length, HAT_RATE)
    # metallic: a few square partials plus noise
    metal = np.zeros(len(t))
    for f in (3140.0, 4650.0, 5270.0, 6380.0, 7210.0, 8130.0):
        metal += np.sign(np.sin(2 * math.pi * f * t + _rng.uniform(0, 6.28)))
    noise = _rng.standard_normal(len(t))
    x = _highpass(0.35 * metal + noise, min(hp, 5500.0), HAT_RATE) * np.exp(-t / decay)
    return _fade_tail(_lowpass(_lowpass(x, 8000.0, HAT_RATE), 9000.0, HAT_RATE), 4, HAT_RATE)


def tom(f_start=220.0, f_end=140.0, length=0.42, decay=0.15):
    t = _t(length)
    f = f_end + (f_start - f_end) * np.exp(-t / 0.06)
    body = np.sin(2 * math.pi * np.cumsum(f) / DRUM_RATE) * np.exp(-t / decay)
    noise = _lowpass(_rng.standard_normal(len(t)), 2500) * np.exp(-t / 0.02) * 0.3
    return _fade_tail(np.tanh(1.3 * (body + noise)))


def crash(length=1.4, decay=0.45):
    t = _t(length)
    metal = np.zeros(len(t))
    for f in (2950.0, 3730.0, 4410.0, 5600.0, 6230.0, 7770.0, 8810.0):
        metal += np.sign(np.sin(2 * math.pi * f * t + _rng.uniform(0, 6.28)))
    noise = _rng.standard_normal(len(t))
    x = _highpass(0.25 * metal + noise, 3500) * np.exp(-t / decay)
    x *= 1 - np.exp(-t / 0.002)
    return _fade_tail(_lowpass(_lowpass(x, 7000.0), 8000.0), 20)


# --- envelopes ---------------------------------------------------------------------------------

def env_pluck(decay_ticks=30, floor=0):
    return Envelope([(0, 64), (3, 52), (decay_ticks // 2, 26), (decay_ticks, floor)])


def env_lead(attack=1, hold=48, release=10):
    return Envelope([(0, 0), (attack, 64), (attack + 8, hold), (attack + 8 + release, 0)],
                    sustain=2)


def env_pad(attack=24, level=56, release=40):
    return Envelope([(0, 0), (attack // 2, level * 2 // 3), (attack, level),
                     (attack + release, 0)], sustain=2)


# A held chord drifts a little to either side of its channel's place and back, over about six
# seconds (a looped panning envelope of 50 ticks a second).
PAN_DRIFT = Envelope([(0, 32), (80, 24), (160, 32), (240, 40), (320, 32)], loop=(0, 4))


def env_bass(hold=44, release=4):
    return Envelope([(0, 64), (6, hold), (6 + release, 0)], sustain=1)


# --- ready-made pitched instruments --------------------------------------------------------------

def _falling(bright, dark, head, tau):
    """A sample that fades from the loop `bright` into the loop `dark` (both periodic over
    the same length) over `head` samples, by exp(-t / tau), and goes on as `dark`: the loop
    starts at `head`, at the phase the fade reached. The bright loop is brought to the dark
    one's RMS first: the note's colour changes, not its level (and the sample's peak, which
    sets its level in the module, stays the loop's). Returns (wave, loop start)."""
    loop = len(dark)
    bright = bright * math.sqrt(np.mean(dark ** 2) / np.mean(bright ** 2))
    reps = -(-head // loop)
    t = np.arange(head)
    fade = np.exp(-t / tau)
    fade = (fade - fade[-1]) / (1.0 - fade[-1])
    body = fade * np.tile(bright, reps)[:head] + (1.0 - fade) * np.tile(dark, reps)[:head]
    return np.concatenate([body, np.roll(dark, -(head % loop))]), head


def _lowpassed(wave, corner):
    """A periodic wave through a gentle two-pole low-pass at `corner` partials of the wave
    (the bins of its FFT)."""
    spectrum = np.fft.rfft(wave - wave.mean())
    h = np.arange(len(spectrum))
    return np.fft.irfft(spectrum / (1.0 + (h / corner) ** 4) ** 0.5, len(wave))


# Bass samples: one for notes below BASS_SPLIT, one from it up, each falling from bright to
# dark over BASS_FALL seconds at the C at the bottom of its register (C-2, C-3), so a note
# speaks alike across the keyboard and a high note is no low sample played fast.
BASS_SPLIT = 37            # C-3
BASS_FALL = (0.32, 0.08)   # head, time constant (s)
BASS_OPEN = 28.0           # partials of the note in the bright start


def bass_synth(name, harmonics=40, rolloff=0.35, sub=0.6, square=False, env=None, peak=0.4,
               pan=128, bright=0.8, corner=7.0):
    """Saw (or square) with a sub-octave square, in two samples (below and from C-3): each
    speaks with every partial and falls to a dark loop (`corner`: partials of the note kept);
    `bright` sets how open the start is (more of the undarkened partials)."""
    spectrum = spec_square if square else spec_saw
    n = 128
    samples = []
    for part, (slow, top) in enumerate(((4, harmonics), (2, max(8, harmonics // 2)))):
        # two cycles of C-4 at n samples each: the sub-octave completes one
        loop = 2 * n
        body = osc(loop, 2, loop, spectrum, top, rolloff) + sub * osc(loop, 1, loop, spec_square,
                                                                     top // 3, 0.8)
        opened = body + bright * osc(loop, 2, loop, spectrum, top, 0.0)
        dark = _lowpassed(body, 2 * corner)
        head = int(BASS_FALL[0] * C4 * n / slow)
        wave, start = _falling(_lowpassed(opened, 2 * BASS_OPEN), dark, head,
                               BASS_FALL[1] * C4 * n / slow)
        wave = _normalise(wave, peak)
        samples.append(Sample(f'{name} {"low" if part == 0 else "high"}', wave, C4 * n,
                              loop_start=start, loop_len=loop, panning=pan))
    keymap = [0] * (BASS_SPLIT - 1) + [1] * (96 - BASS_SPLIT + 1)
    return Instrument(name, samples, envelope=env or env_bass(), fadeout=0x800, keymap=keymap)


# --- naive waves and equal-tempered chords ---------------------------------------------------------

def _pulse_cycle(n, width):
    """One naive pulse cycle of n samples, high for `width` of it around the cycle's middle.
    Both edges move, symmetrically, so a changing width leaves the phase of every partial
    where it is (one moving edge would bend the pitch while the width changes); the edge
    samples are box-filtered, so the width moves smoothly rather than in whole samples."""
    a = n * (1.0 - width) / 2
    b = n * (1.0 + width) / 2
    k = np.arange(n)
    high = np.clip(np.minimum(k + 1, b) - np.maximum(k, a), 0.0, 1.0)
    return 2.0 * high - 1.0


# Brightness over a held note: a naive wave's cycles pass a low-pass of their own harmonics whose
# corner falls from BRIGHT to DARK harmonics over the first SETTLE_CYCLES cycles of the sample
# (0.4 s at C-5), and the loop holds the dark tail: the note speaks bright and mellows.
BRIGHT, DARK, SETTLE_CYCLES = 12.0, 2.4, 200


def _mellowed(cycle, corner):
    """One cycle through a gentle two-pole low-pass in the harmonic domain."""
    spectrum = np.fft.rfft(cycle)
    h = np.arange(len(spectrum))
    spectrum *= 1.0 / (1.0 + (h / corner) ** 4) ** 0.5
    return np.fft.irfft(spectrum, len(cycle))


def _settling(cycles, loop_from, bright=BRIGHT, dark=DARK, settle=SETTLE_CYCLES):
    """The sample of a run of cycles: the first `settle` cycles from bright to dark, then the
    cycles from `loop_from` on (the loop) at the dark corner. Returns (wave, loop start)."""
    head = [_mellowed(cycles[k % len(cycles)], bright * (dark / bright) ** (k / settle))
            for k in range(settle)]
    tail = [_mellowed(cycles[(loop_from + k) % len(cycles)], dark) for k in range(len(cycles))]
    return np.concatenate(head + tail), sum(len(c) for c in head)


# Leads and sequences in two samples: below LEAD_SPLIT and from it up, the upper one settling
# over twice the cycles (the same time an octave up) into a loop a little darker in partials,
# so a high note mellows as a low one does instead of a low sample played fast.
LEAD_SPLIT = 73            # C-6


def _two_samples(name, make_wave, n, settle, bright, dark, volume, pan, split):
    """The instrument's samples and keymap: one sample, or with `split` (a note number) a
    second for the notes from there up."""
    samples = []
    for part, (more, darker) in enumerate(((1, 1.0), (2, 0.6))[:1 if split is None else 2]):
        wave, start = make_wave(settle * more, bright, dark * darker)
        samples.append(Sample(f'{name} {"low" if part == 0 else "high"}', wave, C4 * n,
                              loop_start=start, loop_len=len(wave) - start, volume=volume,
                              panning=pan))
    if split is None:
        return samples, None
    return samples, [0] * (split - 1) + [1] * (96 - split + 1)


def pwm_lead(name, n=32, cycles=256, lo=0.16, hi=0.48, bounces=1, env=None, fadeout=0x300,
             peak=0.6, pan=128, vibrato=(0, 0, 0, 0), volume=64, bright=BRIGHT, dark=DARK,
             settle=SETTLE_CYCLES, split=LEAD_SPLIT):
    """Naive pulse whose width bounces between `lo` and `hi` (a triangle, `bounces` times
    over the loop): the classic chip lead, bright at the start of a note and mellowing into
    its loop over `settle` cycles (from note `split` up, a second sample: see LEAD_SPLIT).
    Every cycle has n samples, so the pitch is exact."""
    cyc = []
    for k in range(cycles):
        ph = (k / cycles * bounces) % 1.0
        tri = 1.0 - abs(2.0 * ph - 1.0)          # 0 -> 1 -> 0
        w = lo + (hi - lo) * (0.5 - 0.5 * math.cos(math.pi * tri))
        c = _pulse_cycle(n, w)
        cyc.append(c - c.mean())

    def make(settle, bright, dark):
        wave, start = _settling(cyc, settle, bright, dark, settle)
        return _normalise(wave, peak), start
    samples, keymap = _two_samples(name, make, n, settle, bright, dark, volume, pan, split)
    return Instrument(name, samples, envelope=env or env_lead(), fadeout=fadeout,
                      vibrato=vibrato, keymap=keymap)


def naive_saw(name, n=32, env=None, fadeout=0x300, peak=0.6, pan=128, octave=0.0,
              volume=64, vibrato=(0, 0, 0, 0), split=LEAD_SPLIT):
    """A naive saw, bright at the start and mellowing into a single looped cycle; `octave`
    mixes in a saw an octave up (the chorus layer)."""
    k = np.arange(n)
    wave = 1.0 - 2.0 * k / n
    if octave:
        wave = wave + octave * (1.0 - 2.0 * ((2 * k) % n) / n)
    cycle = wave - wave.mean()

    def make(settle, bright, dark):
        wave, start = _settling([cycle], 0, bright, dark, settle)
        return _normalise(wave, peak), start
    samples, keymap = _two_samples(name, make, n, SETTLE_CYCLES, BRIGHT, DARK, volume, pan,
                                   split)
    return Instrument(name, samples, envelope=env or env_lead(), fadeout=fadeout,
                      vibrato=vibrato, keymap=keymap)


CHORD_FALL = (0.45, 0.1)   # s at C-4: the chord samples' head, and the time constant of its fade

ET_CYCLES = {'': 277, 'm': 275, 'm7': 275, 'maj7': 277, '7': 289, 'sus4': 257, 'sus2': 261,
             'add9': 273, 'm9': 285, '5': 295}


def et_chord(name, quality, n=64, harmonics=40, rolloff=0.0, naive=False, env=None,
             fadeout=0x200, peak=0.7, pan=128, volume=64, octave_up=0.0, open_up=None):
    """A whole chord in equal temperament. Every tone completes a whole number of cycles over
    the loop (the nearest to its equal-tempered pitch; off by well under a cent), either as a
    naive saw or as a saw of `harmonics` partials."""
    from song import CHORD_TONES
    tones = CHORD_TONES[quality]
    c = ET_CYCLES[quality]
    loop = n * c
    k = np.arange(loop)
    wave = np.zeros(loop)
    parts = [(t, 1.0) for t in tones]
    if octave_up:
        parts.append((12, octave_up))
    for t, g in parts:
        cyc = int(round(c * 2 ** (t / 12)))
        if naive:
            wave += g * (1.0 - 2.0 * ((cyc * k / loop) % 1.0))
        else:
            wave += g * osc(loop, cyc, loop, spec_saw, harmonics, rolloff)
    # the chord speaks bright and mellows: over its first CHORD_FALL seconds (at C-4) it fades
    # from a bright copy (rolled off from the 24th harmonic of its root) into the dark one
    # (from the 5th), which goes on as the loop; `open_up` tilts the bright copy up (by
    # default as far as `rolloff` took the partials down, so a soft pad opens like a saw) (both are periodic over the loop, so the
    # fade joins it without a step)
    spectrum = np.fft.rfft(wave - wave.mean())
    f = np.arange(len(spectrum)) / c           # in harmonics of the chord's root
    open_up = rolloff if open_up is None else open_up
    bright = np.fft.irfft(spectrum * (1.0 + f / 2.0) ** open_up / (1.0 + (f / 24.0) ** 4) ** 0.5,
                          loop)
    dark = np.fft.irfft(spectrum / (1.0 + (f / 5.0) ** 4) ** 0.5, loop)
    wave, head = _falling(bright, dark, int(CHORD_FALL[0] * C4 * n), CHORD_FALL[1] * C4 * n)
    wave = _normalise(wave, peak)
    smp = Sample(name, wave, C4 * n, loop_start=head, loop_len=loop, volume=volume, panning=pan)
    ins = Instrument(name, smp, envelope=env or env_pad(), fadeout=fadeout,
                     pan_envelope=PAN_DRIFT)
    ins.tones = tones
    return ins


def drum_kit(song, kick_args=None, snare_args=None, hat_args=None, open_args=None,
             tom_args=None, crash_args=None, clap_args=None, pan=128, level=1.0):
    """Adds kick, snare, closed and open hat, three toms, crash and clap to the song;
    `level` scales every drum's peak."""
    def pk(p):
        return min(0.98, p * level)
    song.add('kick', one_shot('kick', kick(**(kick_args or {})), peak=pk(0.8), panning=pan))
    song.add('snare', one_shot('snare', snare(**(snare_args or {})), peak=pk(0.7), panning=pan))
    song.add('hat', one_shot('hihat closed', hihat(**(hat_args or {})), peak=pk(0.45),
                             panning=pan, rate=HAT_RATE))
    song.add('ohat', one_shot('hihat open', hihat(**(open_args or
                                                    {'length': 0.38, 'decay': 0.12})),
                              peak=pk(0.4), panning=pan, bits=8, rate=HAT_RATE))
    song.add('tom', one_shot('tom', tom(**(tom_args or {})), peak=pk(0.75), panning=pan))
    # the crash carries a kick of its own: one drum channel cannot sound both at once
    cr = crash(**(crash_args or {}))
    k = kick(**(kick_args or {}))
    cr[:len(k)] += 1.4 * k * np.max(np.abs(cr)) / np.max(np.abs(k))
    song.add('crash', one_shot('crash', cr, peak=pk(0.7), panning=pan, bits=8))
    song.add('clap', one_shot('clap', clap(**(clap_args or {})), peak=pk(0.6), panning=pan))


# drum characters: instrument key, note, volume (and an effect: E9x retriggers every x ticks)
KIT = {
    'r': ('snare', 'C4', 46, 0xE, 0x93), 'R': ('snare', 'C4', 54, 0xE, 0x92),
    'k': ('kick', 'C4', 56), 'K': ('kick', 'C4', 64),
    's': ('snare', 'C4', 50), 'S': ('snare', 'C4', 60), 'g': ('snare', 'C4', 22),
    'h': ('hat', 'C4', 30), 'H': ('hat', 'C4', 44), 'o': ('ohat', 'C4', 36),
    'c': ('crash', 'C4', 48), 'x': ('clap', 'C4', 52),
    't': ('tom', 'G4', 50), 'm': ('tom', 'D4', 50), 'l': ('tom', 'A3', 52),
}
