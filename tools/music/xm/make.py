#!/usr/bin/python3
"""Builds an issue's four tune modules into its assets/ and checks them.

    /usr/bin/python3 tools/music/xm/make.py [issue-folder]            # modules + renders + stats + spectrograms
    /usr/bin/python3 tools/music/xm/make.py [issue-folder] --no-check # modules only

The compositions are the issue folder's sources/music/xm/tune1.py .. tune4.py (the folder is
issue/ unless named); they write with this folder's instruments and composition language.

The check renders each module once through to its loop with the xmp player, writes
out/tuneN.stats.txt (sox statistics of the whole pass), out/tuneN.png (spectrogram of 30 s
from the first theme), and out/tuning.txt (measured pitch of a single C-4 on every pitched
instrument of every tune) and out/harmony.txt (notes outside the key, notes on a beat that clash
with their chord).
"""

import importlib.util
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.abspath(os.path.join(HERE, '..', '..', '..'))
OUT = os.path.join(HERE, 'out')

import harmony        # noqa: E402
import pitch          # noqa: E402
from song import Song  # noqa: E402
from xmwriter import note_number  # noqa: E402

TUNE_COUNT = 4
# where the 30 s spectrogram starts (seconds): in the first theme of each tune
SPECTRO_START = {1: 15.0, 2: 20.0, 3: 18.0, 4: 14.0}


def load_tunes(issue):
    """The issue's compositions, tune1.py .. tune4.py, as modules."""
    tunes = []
    for i in range(1, TUNE_COUNT + 1):
        path = os.path.join(issue, 'sources', 'music', 'xm', f'tune{i}.py')
        spec = importlib.util.spec_from_file_location(f'tune{i}', path)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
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


def sox_stats(wav):
    r = subprocess.run(['sox', wav, '-n', 'stats'], capture_output=True, text=True)
    return r.stderr


def render(xm, wav):
    subprocess.run(['xmp', '-q', '-o', wav, xm], stdin=subprocess.DEVNULL, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def check_tuning(i, t, lines):
    """One C-4 per pitched instrument, alone, measured from the render."""
    full = t.build()
    probe = Song(t.TITLE)
    probe.instruments = full.instruments
    probe.ins_index = full.ins_index
    pitched = [k for k in full.ins_index
               if k not in ('kick', 'snare', 'hat', 'ohat', 'tom', 'crash', 'clap')]
    for j, key in enumerate(pitched):
        probe.put(0, j * 16, note_number('C4'), probe.ins(key), 48)
        probe.put(0, j * 16 + 12, 97)
    probe.length = len(pitched) * 16
    xm = os.path.join(OUT, 'probe.xm')
    wav = os.path.join(OUT, 'probe.wav')
    with open(xm, 'wb') as f:
        f.write(probe.module())
    render(xm, wav)
    x, rate = pitch.read_wav(wav)
    row = 0.12
    for j, key in enumerate(pitched):
        seg = x[int((j * 16 + 1) * row * rate):int((j * 16 + 10) * row * rate)]
        chord = key.startswith(('pad', 'stab'))
        # a chord sample's strongest partial may be its third or fifth: look at the root alone
        f0 = pitch.fundamental(seg, rate, lo=200.0, hi=275.0 if chord else 330.0)
        lines.append(f'tune{i} {key:8s} C-4 -> {f0:7.2f} Hz (target 261.63)')
    os.remove(xm)
    os.remove(wav)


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


def check(paths):
    os.makedirs(OUT, exist_ok=True)
    check_harmony(paths)
    tuning = []
    for i, t, song, path in paths:
        wav = os.path.join(OUT, f'tune{i}.wav')
        render(path, wav)
        stats = sox_stats(wav)
        dur = subprocess.run(['soxi', '-D', wav], capture_output=True, text=True).stdout.strip()
        with open(os.path.join(OUT, f'tune{i}.stats.txt'), 'w') as f:
            f.write(f'{t.TITLE}: one pass {float(dur):.2f} s\n{stats}')
        peak = [ln for ln in stats.splitlines() if ln.startswith('Pk lev dB')]
        rms = [ln for ln in stats.splitlines() if ln.startswith('RMS lev dB')]
        print(f'tune{i}: {float(dur):.2f} s  {peak[0] if peak else ""}  {rms[0] if rms else ""}')
        png = os.path.join(OUT, f'tune{i}.png')
        subprocess.run(['sox', wav, '-n', 'remix', '-', 'trim', str(SPECTRO_START[i]), '30',
                        'rate', '22050', 'spectrogram', '-x', '800', '-y', '200', '-z', '90',
                        '-t', f'tune {i}: {t.TITLE}', '-o', png], check=True)
        os.remove(wav)
        check_tuning(i, t, tuning)
    with open(os.path.join(OUT, 'tuning.txt'), 'w') as f:
        f.write('\n'.join(tuning) + '\n')
    print('\n'.join(tuning))


if __name__ == '__main__':
    folders = [a for a in sys.argv[1:] if not a.startswith('--')]
    issue_dir = os.path.abspath(folders[0] if folders else os.path.join(ROOT, 'issue'))
    p = write_modules(issue_dir, load_tunes(issue_dir))
    if '--no-check' not in sys.argv:
        check(p)
