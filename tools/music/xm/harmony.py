"""Checks a song's notes against its key and its chords.

Lists every note outside the key's scale, and every note that starts on a beat and clashes with
the chord that sounds there (a semitone from one of the chord's tones or a tritone from its root,
not itself a chord tone). Drums are skipped.
"""

from song import ROWS_PER_BAR, parse_chord

SCALES = {'major': (0, 2, 4, 5, 7, 9, 11), 'minor': (0, 2, 3, 5, 7, 8, 10)}
NAMES = ['C', 'C#', 'D', 'D#', 'E', 'F', 'F#', 'G', 'G#', 'A', 'A#', 'B']


def note_name(n):
    return f'{NAMES[(n - 1) % 12]}{(n - 1) // 12}'


def check(song, tonic, mode, channels=(1, 2, 3), extra=()):
    scale = {(tonic + s) % 12 for s in SCALES[mode]} | set(extra)
    drum_ins = {song.ins(k) for k in ('kick', 'snare', 'hat', 'ohat', 'tom', 'crash', 'clap')
                if k in song.ins_index}
    chord_ins = {i for k, i in song.ins_index.items() if k.startswith(('pad', 'stab'))}
    out = []
    for ch in channels:
        ins = 0
        for row in sorted(song.cells[ch]):
            c = song.cells[ch][row]
            if c.ins:
                ins = c.ins
            if not c.note or c.note == 97 or ins in drum_ins:
                continue
            if row not in song.chord_at:
                continue
            root, q, tones, bass = parse_chord(song.chord_at[row])
            if ins in chord_ins:
                pcs = [(c.note - 1 + t) % 12 for t in tones]
            else:
                pcs = [(c.note - 1) % 12]
            where = f'ch{ch + 1} bar {row // ROWS_PER_BAR} row {row % ROWS_PER_BAR:2d}'
            for pc in pcs:
                if pc not in scale:
                    out.append(f'{where}: {note_name(c.note)} out of key '
                               f'({NAMES[pc]} over {song.chord_at[row]})')
            if ins in chord_ins or row % 4:
                continue
            chord_pcs = {(root + t) % 12 for t in tones} | {bass}
            pc = pcs[0]
            if pc in chord_pcs:
                continue
            # a semitone against any chord tone, or a tritone against the root (a tritone
            # against the third is the dominant seventh, which is wanted)
            clash = [t for t in chord_pcs if (pc - t) % 12 in (1, 11)] + \
                [root for _ in [0] if (pc - root) % 12 == 6]
            if clash:
                out.append(f'{where}: {note_name(c.note)} clashes with {song.chord_at[row]}')
    return out
