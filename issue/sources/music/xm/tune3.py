"""Tune 3, "Paper Satellites" by Kestrel: light and airy, G major, 112 BPM.

Form (bars): intro 8 | theme A 16 | chorus B 16 | break 8 | theme A' 8 | chorus B' 16 |
coda 4 -> intro. Channels: 1 drums, 2 bass, 3 bell sequence / pads, 4 flute lead.
"""

import synth
from song import Song
from synth import KIT

TITLE = 'Paper Satellites'
BPM = 112

KEY = (7, 'major', ())

DR, BA, CH, LD = 0, 1, 2, 3

SOFT_KIT = dict(KIT)
SOFT_KIT.update({'h': ('hat', 'C4', 22), 'H': ('hat', 'C4', 34), 's': ('snare', 'C4', 40),
                 'k': ('kick', 'C4', 50), 'o': ('ohat', 'C4', 26)})

D_LIGHT = 'h...h...h...h...'
D_AIR1 = 'k...h.h.s...h..h'
D_AIR2 = 'k...h.hks...h.ho'
D_AIR3 = 'k.h.h.h.s.h.hkh.'
D_FILL = 'k...h.h.s.t.m.l.'
D_CR = 'c...h.h.s...h..h'

B_SLOW = 'R.......5...R...'
B_MOVE = 'R...R.5.R...8.5.'
B_HOLD = 'R...............'

SEQ = 'R.5.7.3.8.5.7.3.'
SEQ2 = '8.7.5.3.R.3.5.7.'

INTRO = ['Gmaj7', 'D/F#', 'Em7', 'Cmaj7', 'Gmaj7', 'D/F#', 'Am7', 'D']
THEME = ['Gmaj7', 'D/F#', 'Em7', 'Cmaj7', 'Gmaj7', 'D/F#', 'Am7', 'D']
CHORUS = ['Cmaj7', 'D', 'Bm7', 'Em7', 'Am7', 'D', 'Gmaj7', 'G']
BREAK = ['Em7', 'Cmaj7', 'G', 'D', 'Em7', 'Cmaj7', 'Am7', 'Dsus4 D']
CODA = ['Cmaj7', 'D', 'Cmaj7', 'D']

THEME_MEL = (
    'B4:4 D5:4 G5:6 F#5:2 | F#5:4 E5:4 D5:8v | E5:4 G5:4 B5:6 A5:2 | G5:8v E5:4 ~:4 | '
    'B4:4 D5:4 G5:6 A5:2 | B5:4 A5:4 F#5:8v | E5:4 G5:4 C6:4 B5:2 A5:2 | A5:12vf ~:4'
)
THEME_MEL2 = (
    'D6:4 B5:4 G5:6 F#5:2 | F#5:4 A5:4 D6:8v | E6:4 D6:4 B5:6 A5:2 | G5:8v E5:4 ~:4 | '
    'B4:4 D5:4 G5:4 B5:4 | A5:6 G5:2 F#5:4 D5:4 | E5:4 C5:4 E5:4 F#5:4 | '
    'F#5:2 G5:2 E5:2 F#5:2 A5:8v'
)
CHORUS_MEL = (
    'E5:2 G5:2 B5:8v A5:2 G5:2 | A5:6 F#5:2 D5:8v | D5:2 F#5:2 A5:8v G5:2 F#5:2 | '
    'G5:6 E5:2 B4:8v | C5:2 E5:2 A5:4 G5:4 E5:4 | F#5:4 A5:4 D6:4 C6:4 | B5:12vf ~:4 | '
    'D6:2 B5:2 G5:2 D5:2 ~:8'
)
CHORUS_MEL2 = (
    'E5:2 G5:2 B5:8v C6:2 B5:2 | A5:6 F#5:2 D6:8v | D6:2 A5:2 B5:8v A5:2 F#5:2 | '
    'G5:6 A5:2 B5:8v | C6:2 B5:2 A5:4 G5:4 E5:4 | F#5:4 A5:4 D6:4 F#6:4 | G6:8v F#6:4 D6:4 | '
    'B5:4 A5:4 G5:8v'
)
BREAK_MEL = (
    'G5:2 B5:2 D6:4 B5:4 ~:4 | E6:4 D6:4 B5:4 ~:4 | D6:2 B5:2 G5:4 D5:4 ~:4 | '
    'F#5:4 A5:4 D6:4 ~:4 | G5:2 B5:2 D6:4 E6:4 ~:4 | G6:4 E6:4 B5:4 ~:4 | '
    'A5:4 C6:4 E6:4 D6:4 | G5:8 F#5:4 ~:4'
)
CODA_MEL = 'E5:8v G5:4 B5:4 | A5:12vf ~:4 | G5:8v E5:4 C5:4 | D5:12vf ~:4'


def build():
    synth.rng_reset(3)
    s = Song(TITLE)
    synth.drum_kit(s, kick_args={'f_start': 120.0, 'f_end': 52.0, 'decay': 0.09,
                                 'click': 0.1},
                   snare_args={'tone': 220.0, 'noise_decay': 0.06, 'hp': 2500.0},
                   hat_args={'decay': 0.014, 'hp': 9000.0})
    s.add('bass', synth.bass_synth('bass round', harmonics=14, rolloff=0.9, sub=0.35,
                                   bright=0.3))
    s.add('bell', synth.pluck('bell', spectrum=synth.spec_triangle, harmonics=9,
                              decay_ticks=36, pan=80))
    s.add('flute', synth.lead_soft('flute', pan=176))
    qualities = {'': 'pad', 'maj7': 'padM7', 'm7': 'padm7', 'sus4': 'pad4'}
    for q, key in qualities.items():
        s.add(key, synth.chord_sample(f'pad {q or "major"}', q, harmonics=5, rolloff=1.0,
                                      pan=80, sub=0.3,
                                      env=synth.env_pad(attack=48, level=58, release=60)))

    bar = 0
    # intro: the bell sequence over soft pads, hats coming in
    s.section('intro', bar)
    s.chords(bar, INTRO)
    s.chord_hits(LD, bar, ['X...............'] * 8, qualities, vol=36, hold=True)
    s.bass(CH, bar + 2, [SEQ] * 6, 'bell', octave=5, vol=34, soft=34)
    s.drums(DR, bar, ['................'] * 4 + [D_LIGHT] * 3 + ['h...h...h.t.m.l.'],
            SOFT_KIT)
    s.bass(BA, bar, [B_HOLD] * 4 + [B_SLOW] * 4, 'bass', vol=44)
    s.fx(DR, 0, 0xF, BPM)
    bar += 8
    # theme A: the flute
    s.section('verse', bar)
    s.chords(bar, THEME * 2)
    s.drums(DR, bar, [D_CR] + [D_AIR1, D_AIR2] * 3 + [D_FILL] +
            [D_CR] + [D_AIR1, D_AIR2] * 3 + [D_FILL], SOFT_KIT)
    s.bass(BA, bar, [B_SLOW] * 8 + [B_MOVE] * 8, 'bass')
    s.bass(CH, bar, [SEQ, SEQ2] * 8, 'bell', octave=5, vol=32, soft=32)
    s.melody(LD, bar, THEME_MEL, 'flute', vol=46)
    s.melody(LD, bar + 8, THEME_MEL2, 'flute', vol=46)
    bar += 16
    # chorus B: fuller beat, pads under the tune
    s.section('chorus', bar)
    s.chords(bar, CHORUS * 2)
    s.drums(DR, bar, [D_CR] + [D_AIR3] * 6 + [D_FILL] + [D_CR] + [D_AIR3] * 6 + [D_FILL],
            SOFT_KIT)
    s.bass(BA, bar, [B_MOVE] * 16, 'bass')
    s.chord_hits(CH, bar, ['X.......x.......'] * 16, qualities, vol=40, soft=32, hold=True)
    s.melody(LD, bar, CHORUS_MEL, 'flute', vol=48)
    s.melody(LD, bar + 8, CHORUS_MEL2, 'flute', vol=48)
    bar += 16
    # break: no drums, the bell takes the tune, the flute rests
    s.section('break', bar)
    s.chords(bar, BREAK)
    s.drums(DR, bar, ['c...............'] + ['................'] * 5 +
            [D_LIGHT, 'h...h...s.t.m.l.'], SOFT_KIT)
    s.bass(BA, bar, [B_HOLD] * 8, 'bass', vol=40)
    s.melody(CH, bar, BREAK_MEL, 'bell', vol=40, echo_vol=0.45)
    s.chord_hits(LD, bar, ['X...............'] * 8, qualities, vol=34, hold=True)
    bar += 8
    # theme A'
    s.section('verse', bar)
    s.chords(bar, THEME)
    s.drums(DR, bar, [D_CR] + [D_AIR1, D_AIR2] * 3 + [D_FILL], SOFT_KIT)
    s.bass(BA, bar, [B_MOVE] * 8, 'bass')
    s.bass(CH, bar, [SEQ2, SEQ] * 4, 'bell', octave=5, vol=32, soft=32)
    s.melody(LD, bar, THEME_MEL2, 'flute', vol=46)
    bar += 8
    # chorus B'
    s.section('chorus', bar)
    s.chords(bar, CHORUS * 2)
    s.drums(DR, bar, [D_CR] + [D_AIR3] * 6 + [D_FILL] + [D_CR] + [D_AIR3] * 6 + [D_FILL],
            SOFT_KIT)
    s.bass(BA, bar, [B_MOVE] * 16, 'bass')
    s.chord_hits(CH, bar, ['X.......x.......'] * 16, qualities, vol=40, soft=32, hold=True)
    s.melody(LD, bar, CHORUS_MEL2, 'flute', vol=48)
    s.melody(LD, bar + 8, CHORUS_MEL, 'flute', vol=48)
    bar += 8 + 8
    # coda: slows into the intro's pads
    s.section('coda', bar)
    s.chords(bar, CODA)
    s.drums(DR, bar, [D_CR, D_AIR1, D_LIGHT, 'h...h...h...h.h.'], SOFT_KIT)
    s.bass(BA, bar, [B_SLOW] * 4, 'bass')
    s.chord_hits(CH, bar, ['X...............'] * 4, qualities, vol=38, hold=True)
    s.melody(LD, bar, CODA_MEL, 'flute', vol=42)
    bar += 4
    return s
