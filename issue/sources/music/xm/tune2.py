"""Tune 2, "Night Shift" by Mirage: moody minor electro at night, D minor, 108 BPM.

Form (bars): intro 8 | theme A 16 | bridge B 8 | break 8 | theme A' 16 | bridge B' 8 |
outro 8 -> intro. Channels: 1 drums, 2 bass, 3 pads / pluck sequence, 4 lead.
"""

import synth
from song import Song
from synth import KIT

TITLE = 'Night Shift'
BPM = 108

KEY = (2, 'minor', (1,))   # C# from the A major chord

DR, BA, CH, LD = 0, 1, 2, 3

D_TICK = 'h...h...h...h...'
D_TICK2 = 'k...h...k...h..h'
D_E1 = 'k.hhx.hkh.khx.ho'
D_E2 = 'k.hhx.hkh.kgx.hh'
D_E3 = 'k.hhx.hkh.khx.hk'
D_FILL = 'k.hhx.hkx.x.xxxx'
D_TOMS = 'k.h.x.t.tm.mlll.'
D_CR = 'c...x.hkh.khx.ho'

B_PULSE = 'R.rR.rR.R.rR.r8.'
B_WALK = 'R..R..R.8..R..5.'
B_HOLD = 'R.......R.......'
B_OFF = 'R...............'

SEQ = 'R.5.8.5.3.5.8.5.'
SEQ2 = '8.5.3.5.R.5.3.5.'

INTRO = ['Dm', 'Bb', 'F', 'C', 'Dm', 'Bb', 'Gm', 'A']
THEME = ['Dm', 'Bb', 'F', 'C', 'Dm', 'Bb', 'Gm', 'A']
BRIDGE = ['Bb', 'C', 'Dm', 'Dm', 'Bb', 'C', 'A', 'A']
BREAK = ['Dm', 'Dm', 'Bb', 'Bb', 'Gm', 'Gm', 'A', 'A']
OUTRO = ['Dm', 'Bb', 'F', 'C', 'Gm', 'Bb', 'A', 'A']

THEME_MEL = (
    'A4:6 D5:2 F5:4 E5:2 D5:2 | F5:6 D5:2 Bb4:8v | A4:4 C5:4 F5:4 E5:2 F5:2 | G5:8v E5:4 C5:4 | '
    'A5:6 G5:2 F5:4 E5:2 D5:2 | F5:6 D5:2 Bb4:4 D5:4 | G5:4 F5:2 D5:2 Bb4:4 G4:4 | '
    'A4:4 C#5:4 E5:8v'
)
THEME_MEL2 = (
    'A4:6 D5:2 F5:4 E5:2 D5:2 | F5:6 D5:2 Bb4:8v | C6:4 A5:4 F5:4 G5:2 A5:2 | G5:8v E5:4 G5:4 | '
    'A5:6 Bb5:2 A5:4 G5:2 F5:2 | F5:6 G5:2 F5:4 D5:4 | D5:4 Bb4:2 D5:2 G5:4 F5:4 | '
    'E5:4 C#5:4 A4:8v'
)
BRIDGE_MEL = (
    'D6:8v C6:4 Bb5:4 | C6:8^v G5:4 E5:4 | F5:12vf ~:4 | A5:4 G5:4 F5:4 E5:4 | '
    'D5:8v F5:4 Bb5:4 | C6:8^v E6:4 C6:4 | C#6:12vf ~:4 | E5:4 A5:4 C#6:4 E6:4'
)
BRIDGE_MEL2 = (
    'D6:8v F6:4 D6:4 | E6:8v C6:4 G5:4 | A5:12v ~:4 | D6:4 C6:4 A5:4 F5:4 | '
    'F5:8v Bb5:4 D6:4 | E6:8v G6:4 E6:4 | E6:12v ~:4 | C#6:4 A5:4 E5:4 C#5:4'
)
BREAK_MEL = (
    'D5:4 ~:4 F5:4 ~:4 | A5:8 ~:8 | G5:4 ~:4 F5:4 ~:4 | D5:8 ~:8 | '
    'Bb4:4 ~:4 D5:4 ~:4 | G5:8 ~:8 | E5:4 ~:4 C#5:4 ~:4 | A4:8 ~:8'
)
OUTRO_MEL = (
    'D5:12vf ~:4 | F5:8v D5:4 ~:4 | C5:12vf ~:4 | E5:8v G5:4 ~:4 | '
    'Bb4:8v D5:4 ~:4 | D5:8v F5:4 ~:4 | E5:12vf ~:4 | C#5:8 ~:8'
)


def build():
    synth.rng_reset(2)
    s = Song(TITLE)
    synth.drum_kit(s, kick_args={'f_start': 130.0, 'f_end': 42.0, 'decay': 0.16},
                   snare_args={'tone': 170.0}, hat_args={'decay': 0.012, 'hp': 8000.0})
    s.add('bass', synth.bass_synth('bass square', harmonics=30, rolloff=0.55, sub=0.8,
                                   square=True, bright=0.5))
    s.add('pluck', synth.pluck('pluck', spectrum=synth.spec_square, harmonics=18,
                               decay_ticks=18, pan=88))
    s.add('lead', synth.lead_saw('lead saw', harmonics=11, cycles=200, rolloff=0.45, pan=168,
                                 env=synth.env_lead(attack=2, hold=50, release=16),
                                 octave_gain=0.0))
    s.add('pad', synth.chord_sample('pad major', '', harmonics=6, rolloff=0.8, pan=88,
                                    env=synth.env_pad(attack=40, level=60, release=50)))
    s.add('padm', synth.chord_sample('pad minor', 'm', harmonics=6, rolloff=0.8, pan=88,
                                     env=synth.env_pad(attack=40, level=60, release=50)))
    pads = {'': 'pad', 'm': 'padm'}

    bar = 0
    # intro: pads alone, then the ticking hats and the pluck sequence
    s.section('intro', bar)
    s.chords(bar, INTRO)
    s.drums(DR, bar, ['................'] * 4 + [D_TICK] * 2 + [D_TICK2, D_FILL], KIT)
    s.chord_hits(LD, bar, ['X...............'] * 8, pads, vol=44, hold=True)
    s.bass(CH, bar + 4, [SEQ] * 4, 'pluck', octave=4, vol=30, soft=30)
    s.bass(BA, bar, [B_OFF] * 4 + [B_HOLD] * 4, 'bass', vol=44)
    s.fx(DR, 0, 0xF, BPM)
    bar += 8
    # theme A
    s.section('verse', bar)
    s.chords(bar, THEME * 2)
    s.drums(DR, bar, [D_CR] + [D_E1, D_E2, D_E1, D_E3, D_E1, D_E2, D_FILL] +
            [D_CR] + [D_E1, D_E2, D_E1, D_E3, D_E1, D_E2, D_TOMS], KIT)
    s.bass(BA, bar, [B_PULSE] * 16, 'bass')
    s.bass(CH, bar, [SEQ, SEQ2] * 8, 'pluck', octave=4, vol=26, soft=26)
    s.melody(LD, bar, THEME_MEL, 'lead')
    s.melody(LD, bar + 8, THEME_MEL2, 'lead')
    bar += 16
    # bridge B: pads under a soaring lead
    s.section('chorus', bar)
    s.chords(bar, BRIDGE)
    s.drums(DR, bar, [D_CR] + [D_E2] * 6 + [D_FILL], KIT)
    s.bass(BA, bar, [B_WALK] * 8, 'bass')
    s.chord_hits(CH, bar, ['X.......x.......'] * 8, pads, vol=42, soft=36, hold=True)
    s.melody(LD, bar, BRIDGE_MEL, 'lead')
    bar += 8
    # break: no beat, the lead answered by its own echo
    s.section('break', bar)
    s.chords(bar, BREAK)
    s.drums(DR, bar, ['c...............'] + ['................'] * 3 +
            [D_TICK] * 3 + [D_TICK2], KIT)
    s.bass(BA, bar, [B_HOLD] * 8, 'bass', vol=40)
    s.chord_hits(CH, bar, ['X...............', '................'] * 4, pads, vol=46, hold=True)
    s.melody(LD, bar, BREAK_MEL, 'lead', vol=46, echo_vol=0.5)
    bar += 8
    # theme A again
    s.section('verse', bar)
    s.chords(bar, THEME * 2)
    s.drums(DR, bar, [D_CR] + [D_E1, D_E3, D_E1, D_E2, D_E1, D_E3, D_FILL] +
            [D_CR] + [D_E1, D_E3, D_E1, D_E2, D_E1, D_E3, D_TOMS], KIT)
    s.bass(BA, bar, [B_PULSE] * 16, 'bass')
    s.bass(CH, bar, [SEQ2, SEQ] * 8, 'pluck', octave=4, vol=26, soft=26)
    s.melody(LD, bar, THEME_MEL2, 'lead')
    s.melody(LD, bar + 8, THEME_MEL, 'lead')
    bar += 16
    # bridge B', higher
    s.section('chorus', bar)
    s.chords(bar, BRIDGE)
    s.drums(DR, bar, [D_CR] + [D_E1, D_E3] * 3 + [D_TOMS], KIT)
    s.bass(BA, bar, [B_PULSE] * 8, 'bass')
    s.chord_hits(CH, bar, ['X.......x.......'] * 8, pads, vol=42, soft=36, hold=True)
    s.melody(LD, bar, BRIDGE_MEL2, 'lead', vol=40)
    bar += 8
    # outro: the beat thins out, back to the intro's pads
    s.section('outro', bar)
    s.chords(bar, OUTRO)
    s.drums(DR, bar, [D_CR] + [D_E2] * 3 + [D_TICK2] * 3 + ['k...k...k...x.x.'], KIT)
    s.bass(BA, bar, [B_WALK] * 6 + [B_HOLD] * 2, 'bass')
    s.bass(CH, bar, [SEQ] * 8, 'pluck', octave=4, vol=24, soft=24)
    s.melody(LD, bar, OUTRO_MEL, 'lead', vol=38)
    bar += 8
    return s
