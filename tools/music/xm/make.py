#!/usr/bin/python3
"""Builds an issue's four tune modules into its assets/ and checks them.

    /usr/bin/python3 tools/music/xm/make.py [issue-folder]            # modules, check, listening sheets
    /usr/bin/python3 tools/music/xm/make.py [issue-folder] --no-check # modules only
    /usr/bin/python3 tools/music/xm/make.py [issue-folder] --verify   # the check alone (CTest)

The compositions are the issue folder's sources/music/xm/tune1.py .. tune4.py (the folder is
issue/ unless named); they write with this folder's instruments and composition language.

The check (analyse.py) renders every module with xmp and openmpt123 and measures it against the
limits in `check_tune` / `check_set`; it writes out/summary.txt, out/harmony.txt and, when
matplotlib is installed, a listening sheet out/tuneN.png per tune (sheet.py). `--verify`
builds the modules in memory, fails when the committed ones differ from them, and checks the
committed ones; it draws nothing.
"""

import importlib.util
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))   # loudness.py
ROOT = os.path.abspath(os.path.join(HERE, '..', '..', '..'))
OUT = None  # the issue folder's sources/music/xm/out/, set once the folder is known

import analyse        # noqa: E402
import harmony        # noqa: E402

TUNE_COUNT = 4

# what every tune must meet: the range of real tracker modules, measured the same way (xmp at
# its defaults, mono, 8192-point spectra)
LUFS_RANGE = (-18.0, -14.0)      # integrated loudness (BS.1770)
PEAK_MAX = -1.0                  # dBFS, in both players
CENTROID_RANGE = (350.0, 800.0)  # Hz
LOW_MID_MIN = 0.16               # power at 120-400 Hz
MID_MAX = 0.32                   # power at 400-2000 Hz
HIGH_SHARE = (0.025, 0.09)       # power above 2 kHz
LEAD_MAX = 0.30                  # the lead channel's share of the power
LENGTH_RANGE = (120.0, 300.0)    # seconds
LENGTH_AGREE = 0.1               # s, xmp against openmpt123
CONTOUR_MIN = 0.95               # correlation of bar loudness, xmp against openmpt123
OFFBEAT_MIN = 0.15               # lead notes on sixteenth off-beats
SILENCE_MIN = 0.20               # lead silent in at least one section where it plays
LIFT_RANGE = (0.5, 4.0)          # dB, chorus above the verse before it (a tune may narrow it)
TUNING_CENTS = 3.0
# a held note's spectral centroid falls this far between 30 and 250 ms, in octaves (real
# modules' instruments: 0.34 to 2.76): every pitched instrument but the bass, at the note it
# plays most (a bass falls as far as its tune's low mids allow: its figure is in the summary)
MOVE_MIN = 0.34
# the tracker used as a tracker: every tune slides, echoes, rolls, pans and accents
EFFECTS_NEEDED = [('bass slide',), ('lead slide',), ('note delay',), ('retrigger',),
                  ('vol-col pan', 'set pan', 'pan slide', 'vol-col pan slide'), ('accents',)]
RMS_SPREAD = 6.0                 # dB across the four


def load_tunes(issue):
    """The issue's compositions, tune1.py .. tune4.py, as modules."""
    tunes = []
    for i in range(1, TUNE_COUNT + 1):
        path = os.path.join(issue, 'sources', 'music', 'xm', f'tune{i}.py')
        loader_spec = importlib.util.spec_from_file_location(f'tune{i}', path)
        module = importlib.util.module_from_spec(loader_spec)
        loader_spec.loader.exec_module(module)
        tunes.append(module)
    return tunes


def write_modules(issue, tunes):
    paths = []
    assets = os.path.join(issue, 'assets')
    os.makedirs(assets, exist_ok=True)
    for i, t in enumerate(tunes, 1):
        song = t.build()
        data = song.module()
        path = os.path.join(assets, f'tune{i}.xm')
        with open(path, 'wb') as f:
            f.write(data)
        orders, patterns = song.build()
        print(f'tune{i}.xm: {len(data)} bytes, {len(orders)} orders, {len(patterns)} patterns, '
              f'{len(song.instruments)} instruments, {song.seconds(t.BPM):.1f} s')
        paths.append((i, t, song, path))
    return paths



# every tune's hook: a phrase of HOOK_BARS bars the lead plays note for note HOOK_TIMES times
HOOK_BARS, HOOK_TIMES = 2, 3
# a call and response: answers of the chords in the lead's rests, and the share of the chord
# channel's notes that keep to those rests
ANSWER_SHARE = 0.8
# a long build: in the opening section, instruments enter one after another over that many bars
BUILD_LAYERS = 5

# what a tune may ask of itself (its CHECK), beside the limits above: a lift of a section over
# the one before it (`lifts`: pairs of section names), a call and response in the sections
# named in `answers` (name -> answers at least), a build over `build_bars_min` bars, and
# pitch slides (`slides`: effect name -> count at least, the names of analyse.pattern_stats)
TUNE_CHECKS = {'speeds_min': 1, 'drumless_bars_min': 0, 'volume_slides_min': 20,
               'lift': LIFT_RANGE, 'offbeat_min': OFFBEAT_MIN, 'effects': EFFECTS_NEEDED,
               'lifts': (('verse', 'chorus'),), 'answers': {}, 'build_bars_min': 0,
               'slides': {}}


def check_tune(i, r, own=None):
    """Failures of one tune against the limits and its own CHECK: `speeds_min` (a swung tune
    runs at two speeds or more), `drumless_bars_min` (a breakdown), `volume_slides_min`, and in
    place of the common ones its `lift`, `offbeat_min` and `effects`."""
    bad = []
    name = f'tune{i}'
    own = dict(TUNE_CHECKS, **(own or {}))
    if len(r['speeds']) < own['speeds_min']:
        bad.append(f'{name}: plays at speeds {r["speeds"]}, fewer than {own["speeds_min"]}')
    if r['drumless_bars'] < own['drumless_bars_min']:
        bad.append(f'{name}: the drums stop for {r["drumless_bars"]} bars at most, not '
                   f'{own["drumless_bars_min"]}')
    if r['effects'].get('volume slide', 0) < own['volume_slides_min']:
        bad.append(f'{name}: {r["effects"].get("volume slide", 0)} volume slides (Axx), fewer than '
                   f'{own["volume_slides_min"]}')
    if not LUFS_RANGE[0] <= r['lufs'] <= LUFS_RANGE[1]:
        bad.append(f'{name}: {r["lufs"]:.2f} LUFS outside {LUFS_RANGE}')
    if not CENTROID_RANGE[0] <= r['centroid'] <= CENTROID_RANGE[1]:
        bad.append(f'{name}: spectral centroid {r["centroid"]:.0f} Hz outside {CENTROID_RANGE}')
    if r['low_mid'] < LOW_MID_MIN:
        bad.append(f'{name}: {100 * r["low_mid"]:.1f}% of the power at 120-400 Hz, under '
                   f'{100 * LOW_MID_MIN:.0f}%')
    if r['mid'] > MID_MAX:
        bad.append(f'{name}: {100 * r["mid"]:.1f}% of the power at 400-2000 Hz, over {100 * MID_MAX:.0f}%')
    if r['lead_share'] > LEAD_MAX:
        bad.append(f'{name}: the lead carries {100 * r["lead_share"]:.1f}% of the power, over '
                   f'{100 * LEAD_MAX:.0f}%')
    for who, pk in (('xmp', r['peak']), ('openmpt123', r['ompt_peak'])):
        if pk > PEAK_MAX:
            bad.append(f'{name}: {who} peak {pk:.2f} dBFS above {PEAK_MAX}')
    high = r['high']
    if not HIGH_SHARE[0] <= high <= HIGH_SHARE[1]:
        bad.append(f'{name}: {100 * high:.1f}% of the power above 2 kHz, outside '
                   f'{100 * HIGH_SHARE[0]:.0f}-{100 * HIGH_SHARE[1]:.0f}%')
    if not LENGTH_RANGE[0] <= r['xmp_seconds'] <= LENGTH_RANGE[1]:
        bad.append(f'{name}: {r["xmp_seconds"]:.1f} s long')
    if abs(r['ompt_seconds'] - r['xmp_seconds']) > LENGTH_AGREE:
        bad.append(f'{name}: openmpt123 plays {r["ompt_seconds"]:.2f} s, xmp {r["xmp_seconds"]:.2f} s')
    if not r['contour_r'] >= CONTOUR_MIN:
        bad.append(f'{name}: bar loudness in openmpt123 correlates {r["contour_r"]:.3f} with xmp')
    if r['offbeat'] < own['offbeat_min']:
        bad.append(f'{name}: {100 * r["offbeat"]:.0f}% of lead notes on sixteenth off-beats')
    played = [sh for sh in r['silence'] if sh[1] < 1.0]
    if not played or max(sh[1] for sh in played) < SILENCE_MIN:
        bad.append(f'{name}: the lead is never silent {100 * SILENCE_MIN:.0f}% of a section')
    for low, high, lift in lifts(r['section_db'], own['lifts']):
        if not own['lift'][0] <= lift <= own['lift'][1]:
            bad.append(f'{name}: section {high} lifts {lift:+.2f} dB over section {low}')
    if not lifts(r['section_db'], own['lifts']):
        bad.append(f'{name}: no ' + ' or '.join(f'{a} followed by a {b}' for a, b in own['lifts']))
    bad += check_form(name, r, own)
    seam, p999 = r['seam']
    for who, (step, _) in (('xmp', r['seam']), ('openmpt123', r['ompt_seam'])):
        if step > p999:
            bad.append(f'{name}: {who} loop seam step {step:.4f} above the music\'s 99.9th '
                       f'percentile {p999:.4f}')
    for kinds in own['effects']:
        if not any(r['effects'].get(k, 0) for k in kinds):
            bad.append(f'{name}: no {" or ".join(kinds)}')
    bad += check_movement(name, r)
    for key, note, tone, cents in r['tuning']:
        if not abs(cents) <= TUNING_CENTS:
            bad.append(f'{name}: {key} {note} +{tone} st is {cents:+.1f} cents off')
    return bad


def check_movement(name, r):
    """Failures of instruments whose held notes stay one colour (analyse.movement)."""
    return [f'{name}: {key} at note {note} falls {moved:+.2f} octave from 30 to 250 ms, under '
            f'{MOVE_MIN}' for key, note, moved in r['movement']
            if moved < MOVE_MIN and not key.startswith('bass')]


def check_form(name, r, own):
    """Failures of what a listener follows in a tune's patterns (analyse.pattern_stats): its
    hook heard note for note, the chords answering the lead where its CHECK asks, a build that
    brings the band in over many bars, and the pitch slides it asks for."""
    bad = []
    times, starts, inside = r['hook']
    if times < HOOK_TIMES or len(inside) < 2:
        bad.append(f'{name}: no {HOOK_BARS}-bar lead phrase heard {HOOK_TIMES} times note for note '
                   f'in two sections or more (the most: {times} times, bars {starts})')
    for section, least in own['answers'].items():
        answers, share = r['exchanges'].get(section, (0, 0.0))
        if answers < least or share < ANSWER_SHARE:
            bad.append(f'{name}: {section}: the chords answer the lead {answers} times (not '
                       f'{least}), {100 * share:.0f}% of their notes in its rests')
    if own['build_bars_min']:
        entries = r['layers']
        span = entries[-1] - entries[0] if entries else 0
        if len(set(entries)) < BUILD_LAYERS or span < own['build_bars_min']:
            bad.append(f'{name}: the opening brings in instruments at bars {entries}, not '
                       f'{BUILD_LAYERS} entries over {own["build_bars_min"]} bars')
    for kind, least in own['slides'].items():
        kinds = ('slide up', 'slide down') if kind == 'pitch slide' else (kind,)
        got = sum(r['effects'].get(k, 0) for k in kinds)
        if got < least:
            bad.append(f'{name}: {got} {kind} effects, fewer than {least}')
    return bad


def lifts(section_db, pairs=(('verse', 'chorus'),)):
    """(index, index, dB) for every section named as the second of a pair that follows one
    named as the first (the lift of a chorus over the verse before it)."""
    out = []
    last = {}
    for k, (n, v) in enumerate(section_db):
        for low, high in pairs:
            if n == high and low in last:
                out.append((last[low][0], k, v - last.pop(low)[1]))
        if any(n == low for low, _ in pairs):
            last[n] = (k, v)
    return out


def check_ours(i, o):
    """Failures of a tune as the program's own mixer plays it (analyse.ours_figures): the
    loudness, peak and mix ranges, and the contour of xmp's render."""
    name, bad = f'tune{i} (our player)', []
    if not LUFS_RANGE[0] <= o['lufs'] <= LUFS_RANGE[1]:
        bad.append(f'{name}: {o["lufs"]:.2f} LUFS outside {LUFS_RANGE}')
    if o['peak'] > PEAK_MAX:
        bad.append(f'{name}: peak {o["peak"]:.2f} dBFS above {PEAK_MAX}')
    if not CENTROID_RANGE[0] <= o['centroid'] <= CENTROID_RANGE[1]:
        bad.append(f'{name}: spectral centroid {o["centroid"]:.0f} Hz outside {CENTROID_RANGE}')
    if o['low_mid'] < LOW_MID_MIN:
        bad.append(f'{name}: {100 * o["low_mid"]:.1f}% of the power at 120-400 Hz')
    if o['mid'] > MID_MAX:
        bad.append(f'{name}: {100 * o["mid"]:.1f}% of the power at 400-2000 Hz')
    if not HIGH_SHARE[0] <= o['high'] <= HIGH_SHARE[1]:
        bad.append(f'{name}: {100 * o["high"]:.1f}% of the power above 2 kHz')
    if not o['contour_r'] >= CONTOUR_MIN:
        bad.append(f'{name}: bar loudness correlates {o["contour_r"]:.3f} with xmp\'s')
    return bad


def check_set(results):
    """Failures of the four together: loudness spread, and forms that differ (no two tunes
    with the same sequence of sections, nor the same length in bars)."""
    bad = []
    rms = [r['rms'] for r in results]
    if max(rms) - min(rms) > RMS_SPREAD:
        bad.append(f'RMS spread {max(rms) - min(rms):.2f} dB above {RMS_SPREAD}')
    for a in range(len(results)):
        for b in range(a + 1, len(results)):
            fa, fb = results[a]['form'], results[b]['form']
            if fa['letters'] == fb['letters']:
                bad.append(f'tune{a + 1} and tune{b + 1} have the same form {fa["letters"]}')
            if fa['bars'] == fb['bars']:
                bad.append(f'tune{a + 1} and tune{b + 1} are both {fa["bars"]} bars long')
    return bad


def check(paths, write=True, ours=None):
    """Measures every tune; with `write`, out/ gets the summary, the harmony list and the
    listening sheets; with `ours` (korvane-web-audio, built from these modules), the tunes
    are measured as the program's own mixer plays them too."""
    if write:
        os.makedirs(OUT, exist_ok=True)
        check_harmony(paths)
    results, bad, lines = [], [], []
    with analyse.tempdir() as tmp:
        for i, t, song, path in paths:
            r = analyse.measure(song, path, tmp)
            results.append(r)
            lines.append(analyse.summary(i, r))
            own = dict(TUNE_CHECKS, **(getattr(t, 'CHECK', None) or {}))
            lines.append('  lift: ' + ', '.join(f'{d:+.2f} dB' for _, _, d in
                                                lifts(r['section_db'], own['lifts'])))
            bad += check_tune(i, r, getattr(t, 'CHECK', None))
            print(lines[-2] + '\n' + lines[-1], flush=True)
            if ours:
                o = analyse.ours_figures(analyse.render_ours(ours, i, len(r['x']), tmp), r)
                lines.append(f'  our player: {o["lufs"]:.2f} LUFS  peak {o["peak"]:.2f} dBFS  '
                             f'centroid {o["centroid"]:.0f} Hz  120-400 Hz {100 * o["low_mid"]:.1f}%  '
                             f'400-2000 Hz {100 * o["mid"]:.1f}%  above 2 kHz {100 * o["high"]:.1f}%  '
                             f'bar contour r = {o["contour_r"]:.3f} against xmp')
                print(lines[-1], flush=True)
                bad += check_ours(i, o)
            if write:
                draw_sheet(i, t, r)
    bad += check_set(results)
    rms = [r['rms'] for r in results]
    lines.append(f'RMS spread {max(rms) - min(rms):.2f} dB')
    lines += ['FAIL ' + b for b in bad] or ['all limits met']
    print('\n'.join(lines[-1 - len(bad):]))
    if write:
        with open(os.path.join(OUT, 'summary.txt'), 'w') as f:
            f.write('\n'.join(lines) + '\n')
    return not bad


def draw_sheet(i, t, r):
    try:
        import sheet
    except ImportError as e:
        print(f'no listening sheet ({e})')
        return
    sheet.draw(os.path.join(OUT, f'tune{i}.png'), f'tune {i}: {t.TITLE}', r)


def verify(issue, tunes):
    """The committed modules are the generator's output, and they meet the limits (through
    the program's own mixer as well when KORVANE_MIXER_RENDER names korvane-web-audio)."""
    bad = []
    paths = []
    for i, t in enumerate(tunes, 1):
        song = t.build()
        path = os.path.join(issue, 'assets', f'tune{i}.xm')
        with open(path, 'rb') as f:
            if f.read() != song.module():
                bad.append(f'{path} is not what tune{i}.py writes: run make.py')
        paths.append((i, t, song, path))
    ok = check(paths, write=False, ours=os.environ.get('KORVANE_MIXER_RENDER'))
    for b in bad:
        print('FAIL ' + b)
    return ok and not bad


def check_harmony(paths):
    lines = []
    for i, t, song, path in paths:
        tonic, mode, extra = t.KEY
        found = harmony.check(song, tonic, mode, extra=extra)
        lines.append(f'tune{i} {t.TITLE}: {len(found)} notes to look at')
        lines += ['  ' + f for f in found]
    with open(os.path.join(OUT, 'harmony.txt'), 'w') as f:
        f.write('\n'.join(lines) + '\n')
    print('\n'.join(ln for ln in lines if not ln.startswith(' ')))


if __name__ == '__main__':
    folders = [a for a in sys.argv[1:] if not a.startswith('--')]
    issue_dir = os.path.abspath(folders[0] if folders else os.path.join(ROOT, 'issue'))
    OUT = os.path.join(issue_dir, 'sources', 'music', 'xm', 'out')
    if '--verify' in sys.argv:
        sys.exit(0 if verify(issue_dir, load_tunes(issue_dir)) else 1)
    p = write_modules(issue_dir, load_tunes(issue_dir))
    if '--no-check' not in sys.argv:
        sys.exit(0 if check(p) else 1)
