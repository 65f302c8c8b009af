"""Measures a tune: its patterns (from the song) and its sound (renders by two players).

Everything here needs numpy and the players only (`xmp`, `openmpt123`); the pictures of the
listening sheet are drawn by sheet.py.

Figures per tune:
- levels of the xmp render at its defaults (RMS and peak in dBFS), the share of power per band;
- loudness per bar and per section (section names come from the song's `section` marks);
- length and bar loudness contour against openmpt123 (a second, independent player);
- loop seam: the largest sample step around the loop point of a looped render, against the
  99.9th percentile of steps inside the music;
- lead notes on sixteenth off-beats, and per section the share of rows the lead is silent;
- effect counts (effect column and volume column);
- tuning: every pitched instrument plays notes alone in a probe module; a single tone is
  measured by its period, a chord by the partial of each of its tones.
"""

import math
import os
import shutil
import subprocess
import tempfile
import wave

import numpy as np

import loudness
from song import ROWS_PER_BAR, Song
from xmwriter import NOTE_OFF, note_number

RATE = 44100
BANDS = [(0, 80), (80, 250), (250, 2000), (2000, 4000), (4000, 8000), (8000, 22050)]
DRUM_PREFIXES = ('kick', 'snare', 'hihat', 'tom', 'crash', 'clap', 'perc', 'shaker', 'rim')

FX_NAMES = {
    0x0: 'arpeggio', 0x1: 'slide up', 0x2: 'slide down', 0x3: 'tone porta', 0x4: 'vibrato',
    0x8: 'set pan', 0xA: 'volume slide', 0xC: 'set volume', 0xF: 'speed/BPM',
    0x19: 'pan slide', 0x1B: 'retrigger',
}
EX_NAMES = {0x9: 'retrigger', 0xC: 'note cut', 0xD: 'note delay', 0xA: 'fine vol up',
            0xB: 'fine vol down'}


# --- rendering -----------------------------------------------------------------------------------

def read_wav(path):
    """Stereo float samples (-1..1) of a 16-bit WAV."""
    with wave.open(path) as w:
        assert w.getsampwidth() == 2, path
        n = w.getnframes()
        data = np.frombuffer(w.readframes(n), dtype='<i2').astype(np.float64) / 32768.0
        ch = w.getnchannels()
        rate = w.getframerate()
    assert rate == RATE, (path, rate)
    return data.reshape(-1, ch)


def render_xmp(xm, wav, loop_seconds=None, solo=None):
    """xmp at its defaults; one pass up to the loop, or with `loop_seconds` looped that long;
    `solo` plays that channel (0-based) alone."""
    cmd = ['xmp', '-q', '-o', wav]
    if solo is not None:
        cmd += ['-S', str(solo)]
    if loop_seconds:
        cmd += ['-l', '-t', str(int(math.ceil(loop_seconds)))]
    subprocess.run(cmd + [xm], stdin=subprocess.DEVNULL, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return read_wav(wav)


def render_openmpt(xm, tmp, repeat=0):
    """openmpt123 at its defaults but 44.1 kHz, 16-bit; `repeat` extra passes."""
    copy = os.path.join(tmp, 'ompt.xm')
    shutil.copyfile(xm, copy)
    subprocess.run(['openmpt123', '--batch', '--quiet', '--render', '--force', '--no-float',
                    '--dither', '0',
                    '--samplerate', str(RATE), '--repeat', str(repeat), copy],
                   stdin=subprocess.DEVNULL, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    return read_wav(copy + '.wav')


def render_ours(tool, tune, frames, tmp):
    """Tune `tune` (1-4) as the program's own mixer plays it: `tool` is korvane-web-audio
    (the desktop's ModuleMixer on the modules the program was built with), 16-bit stereo."""
    raw = os.path.join(tmp, 'ours.raw')
    subprocess.run([tool, 'module', str(tune), str(frames), raw], stdin=subprocess.DEVNULL,
                   check=True, stdout=subprocess.DEVNULL)
    return np.fromfile(raw, dtype='<i2').astype(np.float64).reshape(-1, 2) / 32768.0


def ours_figures(y, r):
    """Loudness, peak, the mix and the bar loudness contour against xmp's of a render `y` of
    the tune measured in `r`."""
    out = {'lufs': loudness.integrated(y, RATE), 'peak': db(float(np.abs(y).max()))}
    out.update(mix_figures(y))
    bars = bar_rms_db(y, r['times'])
    n = min(len(bars), len(r['bar_db']))
    out['contour_r'] = float(np.corrcoef(bars[:n], r['bar_db'][:n])[0, 1])
    return out


def db(x):
    return 20 * math.log10(max(x, 1e-9))


# --- timing --------------------------------------------------------------------------------------

def row_times(song, bpm0=125, speed0=6):
    """Start time in seconds of every row (and one past the end), following Fxx."""
    times = [0.0]
    bpm, speed = bpm0, speed0
    for r in range(song.length):
        for ch in range(song.channels):
            c = song.cells[ch].get(r)
            if c is not None and c.fx == 0xF and c.param:
                if c.param < 0x20:
                    speed = c.param
                else:
                    bpm = c.param
        times.append(times[-1] + speed * 2.5 / bpm)
    return np.array(times)


def sections(song):
    """[(name, first row, end row)] from the song's section marks."""
    marks = sorted(song.marks, key=lambda m: m[1])
    out = []
    for i, (name, row) in enumerate(marks):
        end = marks[i + 1][1] if i + 1 < len(marks) else song.length
        out.append((name, row, end))
    return out


# --- patterns ------------------------------------------------------------------------------------

def lead_keys(song):
    return {k for k in song.ins_index if k.startswith('lead')}


def pattern_stats(song, lead_channel=3):
    """Lead onsets on sixteenth off-beats, lead silence per section, effect counts."""
    onsets = sorted(r for r, _ in song.lead_notes)
    off = sum(1 for r in onsets if r % 2 == 1)
    sounding = lead_sounding(song, lead_channel)
    silence = [(name, 1.0 - float(sounding[a:b].mean())) for name, a, b in sections(song)]
    counts = {}
    accents = 0
    for ch in range(song.channels):
        vols = [c.vol - 0x10 for c in song.cells[ch].values() if c.note and 0x10 <= c.vol <= 0x50]
        med = float(np.median(vols)) if vols else 0
        accents += sum(1 for v in vols if v >= med + 8)
        for c in song.cells[ch].values():
            if c.fx == 0xE:
                name = EX_NAMES.get(c.param >> 4, f'E{c.param >> 4:X}x')
            elif c.fx == 0x3 and ch in (1, lead_channel):
                name = 'bass slide' if ch == 1 else 'lead slide'
            elif c.fx or c.param:
                name = FX_NAMES.get(c.fx, f'fx {c.fx:02X}')
            else:
                name = None
            if name:
                counts[name] = counts.get(name, 0) + 1
            if c.fx in (0x1, 0x2, 0x3) and not c.param:
                # a slide going on at the speed it was given before (the effect's memory)
                counts['slide memory'] = counts.get('slide memory', 0) + 1
            v = c.vol
            if 0x60 <= v <= 0x9F:
                counts['vol-col slide'] = counts.get('vol-col slide', 0) + 1
            elif 0xC0 <= v <= 0xCF:
                counts['vol-col pan'] = counts.get('vol-col pan', 0) + 1
            elif 0xD0 <= v <= 0xEF:
                counts['vol-col pan slide'] = counts.get('vol-col pan slide', 0) + 1
            elif 0xF0 <= v:
                counts['vol-col porta'] = counts.get('vol-col porta', 0) + 1
    counts['accents'] = accents
    # the speeds the rows run at (the header's 6 first), and the longest run of whole bars
    # without a drum note
    speeds = {6} | {c.param for ch in range(song.channels) for c in song.cells[ch].values()
                    if c.fx == 0xF and 0 < c.param < 0x20}
    drum_bars = {r // ROWS_PER_BAR for r, c in song.cells[0].items() if c.note}
    run = longest = 0
    for b in range(-(-song.length // ROWS_PER_BAR)):
        run = 0 if b in drum_bars else run + 1
        longest = max(longest, run)
    return {'lead_notes': len(onsets), 'offbeat': off / max(1, len(onsets)),
            'form': form(song), 'hook': hook(song), 'layers': layers(song),
            'exchanges': {n: exchanges(song, (n,)) for n in {m[0] for m in song.marks}},
            'silence': silence, 'effects': counts, 'speeds': sorted(speeds),
            'drumless_bars': longest}


# --- form --------------------------------------------------------------------------------------

def form(song):
    """The tune's form as a listener follows it: its sections' names in order, their letters
    (A for the first name, B for the next new one, ...: renaming a section changes nothing),
    and its length in bars."""
    names = [n for n, _, _ in sections(song)]
    letters = {}
    for n in names:
        letters.setdefault(n, chr(ord('A') + len(letters)))
    return {'names': names, 'letters': ''.join(letters[n] for n in names),
            'bars': -(-song.length // ROWS_PER_BAR)}


def hook(song, lead_channel=3, bars=2, min_notes=6):
    """The phrase of `bars` whole bars (from a bar line) heard most often on the lead channel
    note for note and row for row: (times, first bars, sections it sounds in). A phrase is its
    notes (key-offs included) at their rows; volumes and effects may differ, and a phrase
    of fewer than `min_notes` notes is no hook. Repeats do not overlap."""
    cells = song.cells[lead_channel]
    total = -(-song.length // ROWS_PER_BAR)
    where = {}
    for b in range(total - bars + 1):
        a = b * ROWS_PER_BAR
        key = tuple((r - a, cells[r].note) for r in range(a, a + bars * ROWS_PER_BAR)
                    if r in cells and cells[r].note)
        if sum(1 for _, n in key if n != NOTE_OFF) >= min_notes:
            where.setdefault(key, []).append(b)
    best = (0, [], [])
    marks = sections(song)
    for starts in where.values():
        kept = []
        for b in starts:
            if not kept or b >= kept[-1] + bars:
                kept.append(b)
        if len(kept) > best[0]:
            inside = sorted({k for k, (_, a, e) in enumerate(marks) for b in kept
                             if a <= b * ROWS_PER_BAR < e})
            best = (len(kept), kept, inside)
    return best


def lead_sounding(song, lead_channel=3):
    """Per row: a lead instrument sounds on the lead channel (from its note to the key-off,
    a note cut or a volume of 0)."""
    lead_ins = {song.ins(k) for k in lead_keys(song)}
    sounding = np.zeros(song.length, bool)
    ins, on = 0, False
    cells = song.cells[lead_channel]
    for r in range(song.length):
        c = cells.get(r)
        if c is not None:
            if c.ins:
                ins = c.ins
            if c.note == NOTE_OFF:
                on = False
            elif c.note:
                on = ins in lead_ins
            if c.vol == 0x10:
                on = False
        sounding[r] = on
        if c is not None and c.fx == 0xE and c.param >> 4 == 0xC:
            on = False
    return sounding


def exchanges(song, names, lead_channel=3, chord_channel=2, min_rest=4):
    """Call and response in the sections named `names`: (answers, share of the chord
    channel's notes that fall in the lead's rests). An answer is two notes or more on the
    chord channel inside one rest of the lead of `min_rest` rows or more, with the lead
    sounding before the rest and again after it."""
    sounding = lead_sounding(song, lead_channel)
    cells = song.cells[chord_channel]
    answers = notes = in_rests = 0
    for name, a, e in sections(song):
        if name not in names:
            continue
        onsets = [r for r in range(a, e) if r in cells and cells[r].note and
                  cells[r].note != NOTE_OFF]
        notes += len(onsets)
        in_rests += sum(1 for r in onsets if not sounding[r])
        r = a
        while r < e:
            if sounding[r]:
                r += 1
                continue
            end = r
            while end < e and not sounding[end]:
                end += 1
            inside = sum(1 for o in onsets if r <= o < end)
            if (end - r >= min_rest and inside >= 2 and r > a and sounding[r - 1]
                    and end < e and sounding[end]):
                answers += 1
            r = end
    return answers, in_rests / max(1, notes)


def layers(song):
    """The opening section's build: the bar where each layer first sounds in it, sorted. A
    layer is an instrument, and the chord samples together are one (the pads in every
    quality)."""
    name, a, e = sections(song)[0]
    chords = {i for k, i in song.ins_index.items() if len(song.tones.get(k, (0,))) > 1}
    first = {}
    for ch in range(song.channels):
        ins = 0
        for r in range(a, e):
            c = song.cells[ch].get(r)
            if c is None:
                continue
            if c.ins:
                ins = c.ins
            if c.note and c.note != NOTE_OFF and ins:
                first.setdefault('chords' if ins in chords else ins, r // ROWS_PER_BAR)
    return sorted(first.values())


# --- sound ---------------------------------------------------------------------------------------

def band_shares(x):
    mono = x.mean(axis=1)
    n = 1 << 15
    hop = n
    frames = len(mono) // hop
    win = np.hanning(n)
    power = np.zeros(n // 2 + 1)
    for i in range(frames):
        power += np.abs(np.fft.rfft(mono[i * hop:i * hop + n] * win)) ** 2
    f = np.fft.rfftfreq(n, 1.0 / RATE)
    total = power.sum()
    return [float(power[(f >= lo) & (f < hi)].sum() / total) for lo, hi in BANDS]


def mix_figures(x):
    """The mix as real modules are measured (mono, 8192-point spectra): spectral centroid in Hz
    and the shares of power at 120-400 Hz, 400-2000 Hz and above 2 kHz."""
    mono = x.mean(axis=1)
    n = 8192
    win = np.hanning(n)
    power = np.zeros(n // 2 + 1)
    for i in range(0, len(mono) - n, n):
        power += np.abs(np.fft.rfft(mono[i:i + n] * win)) ** 2
    f = np.fft.rfftfreq(n, 1.0 / RATE)
    total = power.sum()
    share = lambda lo, hi: float(power[(f >= lo) & (f < hi)].sum() / total)  # noqa: E731
    return {'centroid': float((power * f).sum() / total), 'low_mid': share(120, 400),
            'mid': share(400, 2000), 'high': share(2000, RATE)}


def bar_rms_db(x, times, rows_per_bar=ROWS_PER_BAR):
    out = []
    for b in range(0, len(times) - 1, rows_per_bar):
        a = int(times[b] * RATE)
        e = int(times[min(b + rows_per_bar, len(times) - 1)] * RATE)
        seg = x[a:e]
        out.append(db(math.sqrt(float(np.mean(seg ** 2)))) if len(seg) else -90.0)
    return np.array(out)


def section_rms_db(x, song, times):
    out = []
    for name, a, b in sections(song):
        seg = x[int(times[a] * RATE):int(times[b] * RATE)]
        out.append((name, db(math.sqrt(float(np.mean(seg ** 2))))))
    return out


def seam_step(looped, loop_seconds):
    """Largest sample step within 20 ms of the loop point, and the 99.9th percentile of steps."""
    steps = np.abs(np.diff(looped, axis=0)).max(axis=1)
    at = int(round(loop_seconds * RATE))
    w = int(0.02 * RATE)
    around = float(steps[max(0, at - w):at + w].max())
    return around, float(np.percentile(steps[:at], 99.9))


def bar_features(x, times, rows_per_bar=ROWS_PER_BAR, bands=24):
    """Per bar: log energy in `bands` log-spaced bands (for the self-similarity matrix)."""
    edges = np.geomspace(40, 16000, bands + 1)
    feats = []
    n = 4096
    f = np.fft.rfftfreq(n, 1.0 / RATE)
    idx = [(f >= edges[i]) & (f < edges[i + 1]) for i in range(bands)]
    mono = x.mean(axis=1)
    win = np.hanning(n)
    for b in range(0, len(times) - 1, rows_per_bar):
        a = int(times[b] * RATE)
        e = int(times[min(b + rows_per_bar, len(times) - 1)] * RATE)
        spectrum = np.zeros(n // 2 + 1)
        for s in range(a, max(a + 1, min(e, len(mono)) - n), n // 2):
            spectrum += np.abs(np.fft.rfft(mono[s:s + n] * win, n)) ** 2
        feats.append([math.log10(spectrum[m].sum() + 1e-9) for m in idx])
    return np.array(feats)


def self_similarity(feats):
    z = feats - feats.mean(axis=0)
    z /= np.linalg.norm(z, axis=1, keepdims=True) + 1e-9
    return z @ z.T


# --- tuning --------------------------------------------------------------------------------------

def pitched_keys(song):
    return [k for k, i in song.ins_index.items()
            if not song.instruments[i - 1].name.startswith(DRUM_PREFIXES)]


def probe_song(song, notes_of, held, step):
    """Every pitched instrument plays each of notes_of(key), (label, note number) pairs, alone:
    held for `held` rows, one note every `step` rows. The plan lists (key, label, first row)."""
    probe = Song(song.title)
    probe.instruments = song.instruments
    probe.ins_index = song.ins_index
    plan = []
    row = 0
    for key in pitched_keys(song):
        for label, note in notes_of(key):
            probe.put(0, row, note, probe.ins(key), 48)
            probe.put(0, row + held, NOTE_OFF)
            plan.append((key, label, row))
            row += step
    probe.length = row
    return probe, plan


def partial_cents(seg, f_expect, window_cents=45.0):
    """Frequency of the strongest peak within `window_cents` of f_expect, in cents off it."""
    seg = seg * np.hanning(len(seg))
    n = 1 << 19
    spectrum = np.abs(np.fft.rfft(seg, n))
    f = np.fft.rfftfreq(n, 1.0 / RATE)
    lo, hi = f_expect * 2 ** (-window_cents / 1200), f_expect * 2 ** (window_cents / 1200)
    band = np.nonzero((f >= lo) & (f <= hi))[0]
    i = band[np.argmax(spectrum[band])]
    if spectrum[i] <= 1e-9:
        return float('nan'), 0.0
    a, b, c = np.log(spectrum[i - 1:i + 2] + 1e-12)
    den = a - 2 * b + c
    off = 0.5 * (a - c) / den if den < 0 else 0.0
    fp = (i + max(-1.0, min(1.0, off))) * RATE / n
    strength = spectrum[i] / (spectrum.max() + 1e-12)
    return 1200 * math.log2(fp / f_expect), strength


def period_cents(seg, f_expect, window_cents=45.0):
    """Pitch from the autocorrelation at the lag of k whole periods (about 1000 samples),
    in cents off f_expect. A pulse whose width moves stays periodic cycle by cycle, where its
    spectrum's peaks are smeared by the moving partial amplitudes."""
    period = RATE / f_expect
    k = max(1, int(round(1000 / period)))
    n = 1 << (2 * len(seg) - 1).bit_length()
    spectrum = np.fft.rfft(seg, n)
    ac = np.fft.irfft(spectrum * np.conj(spectrum), n)[:len(seg)]
    lo = int(k * period * 2 ** (-window_cents / 1200))
    hi = int(math.ceil(k * period * 2 ** (window_cents / 1200)))
    i = lo + int(np.argmax(ac[lo:hi + 1]))
    a, b, c = ac[i - 1], ac[i], ac[i + 1]
    den = a - 2 * b + c
    off = 0.5 * (a - c) / den if den < 0 else 0.0
    lag = i + max(-1.0, min(1.0, off))
    return 1200 * math.log2((k * RATE / lag) / f_expect)


def render_probe(probe, tmp, name):
    """A probe song rendered by xmp in mono, and the time each of its rows starts."""
    xm = os.path.join(tmp, name + '.xm')
    with open(xm, 'wb') as f:
        f.write(probe.module())
    return render_xmp(xm, os.path.join(tmp, name + '.wav')).mean(axis=1), row_times(probe)


def tuning(song, tmp):
    """[(instrument key, note, tone, cents)] for every tone of every pitched instrument."""
    # each of four notes for 24 rows (2.88 s at BPM 125)
    probe, plan = probe_song(song, lambda key: [(n, note_number(n)) for n in ('C3', 'C4', 'A5', 'E6')], 22, 24)
    x, times = render_probe(probe, tmp, 'probe')
    out = []
    for key, name, row in plan:
        seg = x[int((times[row] + 0.12) * RATE):int(times[row + 20] * RATE)]
        f0 = 440.0 * 2 ** ((note_number(name) - 58) / 12)
        tones = song.tones.get(key, (0,))
        if len(tones) == 1:
            out.append((key, name, tones[0], period_cents(seg, f0 * 2 ** (tones[0] / 12))))
            continue
        # a chord: every tone is a partial of its own
        for t in tones:
            cents, _ = partial_cents(seg, f0 * 2 ** (t / 12))
            out.append((key, name, t, cents))
    return out


def commonest_notes(song):
    """Instrument key -> the note it plays most in the song (a chord sample: its root)."""
    keys = {i: k for k, i in song.ins_index.items()}
    counts = {}
    for ch in range(song.channels):
        for c in song.cells[ch].values():
            if c.ins and c.note and c.note != NOTE_OFF:
                per = counts.setdefault(keys[c.ins], {})
                per[c.note] = per.get(c.note, 0) + 1
    return {k: max(per, key=per.get) for k, per in counts.items()}


def centroid(seg):
    power = np.abs(np.fft.rfft(seg * np.hanning(len(seg)))) ** 2
    f = np.fft.rfftfreq(len(seg), 1.0 / RATE)
    return float((power * f).sum() / max(power.sum(), 1e-18))


MOVE_AT = (0.03, 0.25)   # s into a held note


def movement(song, tmp):
    """[(instrument key, note, octaves)]: how far the spectral centroid of every pitched
    instrument falls between 30 and 250 ms of a held note (1024-point windows there), at the
    note it plays most in the tune, alone in xmp."""
    common = commonest_notes(song)
    probe, plan = probe_song(song, lambda key: [(common[key], common[key])] if key in common else [], 10, 16)
    x, times = render_probe(probe, tmp, 'move')
    out = []
    for key, note, row in plan:
        at = [int((times[row] + t) * RATE) for t in MOVE_AT]
        early, late = (centroid(x[a - 512:a + 512]) for a in at)
        out.append((key, note, math.log2(early / late)))
    return out


def kick_end_hz(song):
    """The kick's pitch where its sweep has settled (zero crossings from 100 to 250 ms)."""
    if 'kick' not in song.ins_index:
        return float('nan')
    smp = song.instruments[song.ins('kick') - 1].samples[0]
    x = smp.data[int(0.1 * smp.rate):int(0.25 * smp.rate)]
    up = np.nonzero((x[:-1] < 0) & (x[1:] >= 0))[0]
    if len(up) < 2:
        return float('nan')
    return (len(up) - 1) * smp.rate / float(up[-1] - up[0])


# --- the whole check -----------------------------------------------------------------------------

def measure(song, xm, tmp, openmpt=True, lead_channel=3):
    r = {'title': song.title}
    times = row_times(song)
    x = render_xmp(xm, os.path.join(tmp, 'x.wav'))
    r['xmp_seconds'] = len(x) / RATE
    r['rms'] = db(math.sqrt(float(np.mean(x ** 2))))
    r['peak'] = db(float(np.abs(x).max()))
    r['bands'] = band_shares(x)
    r['lufs'] = loudness.integrated(x, RATE)
    r.update(mix_figures(x))
    # the lead's share: its channel alone, against the whole mix
    lead = render_xmp(xm, os.path.join(tmp, 'lead.wav'), solo=lead_channel)
    n = min(len(lead), len(x))
    r['lead_share'] = float(np.mean(lead[:n] ** 2) / np.mean(x[:n] ** 2))
    r['bar_db'] = bar_rms_db(x, times)
    r['section_db'] = section_rms_db(x, song, times)
    r['features'] = bar_features(x, times)
    looped = render_xmp(xm, os.path.join(tmp, 'xl.wav'), loop_seconds=r['xmp_seconds'] + 3)
    r['seam'] = seam_step(looped, r['xmp_seconds'])
    if openmpt:
        # openmpt123 pads the end of a render: one pass is what a second pass adds
        y = render_openmpt(xm, tmp)
        y2 = render_openmpt(xm, tmp, repeat=1)
        r['ompt_seconds'] = (len(y2) - len(y)) / RATE
        r['ompt_seam'] = seam_step(y2, r['ompt_seconds'])
        ob = bar_rms_db(y, times)
        n = min(len(ob), len(r['bar_db']))
        r['ompt_bar_db'] = ob
        r['contour_r'] = float(np.corrcoef(ob[:n], r['bar_db'][:n])[0, 1])
        r['ompt_offset'] = float(np.mean(ob[:n] - r['bar_db'][:n]))
        r['ompt_peak'] = db(float(np.abs(y).max()))
    r['x'] = x
    r['times'] = times
    r['sections'] = sections(song)
    r.update(pattern_stats(song))
    r['tuning'] = tuning(song, tmp)
    r['movement'] = movement(song, tmp)
    r['kick_hz'] = kick_end_hz(song)
    return r


def summary(i, r):
    names = ['<80', '80-250', '250-2k', '2k-4k', '4k-8k', '>8k']
    lines = [f'tune{i} "{r["title"]}"']
    lines.append(f'  xmp: {r["xmp_seconds"]:.2f} s  {r["lufs"]:.2f} LUFS  RMS {r["rms"]:.2f} dBFS  '
                 f'peak {r["peak"]:.2f} dBFS')
    lines.append(f'  mix: centroid {r["centroid"]:.0f} Hz  120-400 Hz {100 * r["low_mid"]:.1f}%  '
                 f'400-2000 Hz {100 * r["mid"]:.1f}%  above 2 kHz {100 * r["high"]:.1f}%  '
                 f'lead {100 * r["lead_share"]:.1f}% of the power')
    if 'ompt_seconds' in r:
        lines.append(f'  openmpt123: {r["ompt_seconds"]:.2f} s (diff '
                     f'{r["ompt_seconds"] - r["xmp_seconds"]:+.3f})  peak {r["ompt_peak"]:.2f}'
                     f'  bar contour r = {r["contour_r"]:.3f}, offset {r["ompt_offset"]:+.2f} dB')
    lines.append('  bands: ' + '  '.join(f'{n} {100 * s:.1f}%' for n, s in zip(names, r['bands'])) +
                 f'  | above 2k {100 * sum(r["bands"][3:]):.1f}%')
    lines.append(f'  kick settles at {r["kick_hz"]:.1f} Hz')
    lines.append('  sections: ' + '  '.join(f'{n} {v:.1f}' for n, v in r['section_db']))
    lines.append(f'  lead: {r["lead_notes"]} notes, {100 * r["offbeat"]:.0f}% on sixteenth '
                 f'off-beats; silent ' + '  '.join(f'{n} {100 * s:.0f}%' for n, s in r['silence']))
    lines.append(f'  loop seam step xmp {r["seam"][0]:.4f}, openmpt123 {r.get("ompt_seam", (0,))[0]:.4f} '
                 f'(99.9th pct of steps {r["seam"][1]:.4f})')
    lines.append('  effects: ' + ', '.join(f'{k} {v}' for k, v in sorted(r['effects'].items())))
    fm, (times, starts, inside) = r['form'], r['hook']
    lines.append(f'  form {fm["letters"]} ({" ".join(fm["names"])}), {fm["bars"]} bars; hook of 2 bars '
                 f'{times} times (bars {", ".join(str(b) for b in starts)}); the opening brings '
                 f'instruments in at bars {", ".join(str(b) for b in r["layers"])}')
    lines.append('  chords answering the lead in its rests: ' +
                 ', '.join(f'{n} {a} ({100 * sh:.0f}% in rests)'
                           for n, (a, sh) in sorted(r['exchanges'].items()) if a))
    lines.append(f'  speeds {", ".join(str(v) for v in r["speeds"])}; longest stretch without drums '
                 f'{r["drumless_bars"]} bars')
    per = {}
    for key, note, tone, cents in r['tuning']:
        if key not in per or abs(cents) > abs(per[key]):
            per[key] = cents
    lines.append('  brightness falls between 30 and 250 ms of a held note (octaves): ' +
                 ', '.join(f'{k} {m:+.2f}' for k, _, m in r['movement']))
    lines.append(f'  tuning, cents off equal temperament (worst tone of C-3, C-4, A-5, E-6): ' +
                 ', '.join(f'{k} {c:+.1f}' for k, c in per.items()))
    return '\n'.join(lines)


def tempdir():
    return tempfile.TemporaryDirectory(prefix='korvane-tunes-')
