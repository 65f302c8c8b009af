"""Tune 2, "Night Shift" by Mirage: moody minor electro at night, D minor, 108 BPM.

Form (bars): intro 8 | theme 16 (swung) | bridge 8 | breakdown 8 (no drums) | theme 16
(swung) | bridge 16 | outro 4 -> intro, 76 bars. The bridge opens on its hook, the same two
bars all three times. Channels: 1 drums (claps for snares), 2 bass, 3 pads / pulse pluck
sequence (left), 4 saw lead (right).
"""

import synth
from song import Song
from synth import KIT

TITLE = 'Night Shift'
BPM = 108

KEY = (2, 'minor', (1,))   # C# from the A major chord

DR, BA, CH, LD = 0, 1, 2, 3

NIGHT_KIT = dict(KIT)
NIGHT_KIT.update({'r': ('clap', 'C4', 40, 0xE, 0x93), 'R': ('clap', 'C4', 50, 0xE, 0x92),
                  'h': ('hat', 'C4', 38), 'H': ('hat', 'C4', 52)})

D_TICK = 'h.hhh.hHh.hhh.hH'
D_TICK2 = 'k..hh.hHk..hh.hH'
D_E1 = 'k.hhx.hkh.khx.ho'
D_E2 = 'k.hhx.hkh.kgx.hh'
D_E3 = 'k.hhx.hkh.khx.hk'
D_FILL = 'k.hhx.hkx.x.rrRR'
D_TOMS = 'k.h.x.t.tm.mlll.'
D_CR = 'c..hx.hkh.khx.ho'
D_BREAK = 'h..hh..hh..hh.hh'
D_BREAK2 = 'h..hh..hx..hrrRR'

B_PULSE = 'R.rR.rR.R.rR.r8.'
B_WALK = 'R..R..R.8..R..g.'
B_HOLD = 'R.......R.......'
B_OFF = 'R...............'
B_SLIDE = 'R.......8vvv..g.'

SEQ = 'R.5.8.5.3.5.8.5.'
SEQ2 = '8.5.3.5.R.5.3.5.'

INTRO = ['Dm', 'Bb', 'F', 'C', 'Dm', 'Bb', 'Gm', 'A']
THEME = ['Dm', 'Bb', 'F', 'C', 'Dm', 'Bb', 'Gm', 'A']
BRIDGE = ['Bb', 'C', 'Dm', 'Dm', 'Bb', 'C', 'A', 'A']
BREAK = ['Gm', 'Bb', 'Dm', 'F', 'Gm', 'Bb', 'A', 'A']
OUTRO = ['Dm', 'Bb', 'Gm', 'A']

THEME_MEL = (
    'A4:4 D5:2 F5:2 D5:4 E5:2 ~:2 | F5:6 D5:2 Bb4:5^v ~:3 | A4:3 C5:3 F5:4 E5:1 F5:1 ~:4 | '
    'G5:7v E5:3 C5:2 ~:4 | A5:4 G5:2 F5:2 A5:4 D5:2 ~:2 | F5:3 D5:3 Bb4:4 D5:2 F5:4 | '
    'G5:4 F5:2 D5:2 Bb4:3 G4:5 | A4:3 C#5:3 E5:10vd'
)
THEME_MEL2 = (
    'A4:4 D5:2 F5:2 A5:4 G5:2 F5:2 | F5:4 G5:2 F5:2 D5:5v ~:3 | C6:3 A5:3 F5:4 G5:1 A5:1 ~:4 | '
    'G5:7v E5:3 G5:2 ~:4 | A5:4 Bb5:2 A5:2 G5:4 F5:2 ~:2 | F5:3 G5:3 F5:4 D5:2 F5:4 | '
    'D5:4 Bb4:2 D5:2 G5:3 F5:5 | E5:3 C#5:3 A4:10v'
)
BRIDGE_MEL = (
    'D6:6v C6:3 Bb5:3 A5:2 Bb5:2 | C6:7^v G5:3 E5:3 G5:3 | F5:11vf ~:5 | '
    'A5:4 G5:2 F5:2 D5:4 E5:2 F5:2 | D5:6v F5:3 Bb5:3 A5:2 Bb5:2 | C6:7v E6:3 C6:3 G5:3 | '
    'C#6:11vf ~:5 | E5:3 A5:3 C#6:3 E6:7v'
)
BRIDGE_MEL2 = (
    'D6:6v C6:3 Bb5:3 A5:2 Bb5:2 | C6:7^v G5:3 E5:3 G5:3 | A5:11vf ~:5 | '
    'D6:4 C6:2 A5:2 F5:4 D5:2 F5:2 | F5:6v Bb5:3 D6:3 C6:2 D6:2 | E6:7v G6:3 E6:3 C6:3 | '
    'E6:11vf ~:5 | C#6:3 A5:3 E5:3 C#5:7'
)
# the break: single calls far apart, each answered by its echo
BREAK_MEL = (
    'G5:3 ~:5 Bb5:3 ~:5 | D6:6v ~:10 | A5:3 ~:5 F5:3 ~:5 | C6:6v ~:10 | '
    'G5:3 ~:5 D6:3 ~:5 | F6:6vd ~:10 | E6:3 C#6:3 A5:10vf | ~:16'
)
OUTRO_MEL = 'D5:11vf ~:5 | F5:7v D5:3 ~:6 | E5:11vf ~:5 | C#5:8 ~:8'


# What this tune holds to beside every tune's limits (tools/music/xm/make.py).
CHECK = {'speeds_min': 2, 'drumless_bars_min': 8, 'lifts': (('theme', 'bridge'),),
         'slides': {'pitch slide': 6, 'slide memory': 6}}

# The tracker field and the sample names, as a scene module carries its credits and greetings.
CREDITS = ['Mirage/Korvane Crew',
           'night shift',
           'by mirage',
           'written 3am, again',
           'for korvane 27',
           '',
           'hi to the night owls:',
           'quiet ferret synd.',
           'magpie court',
           'hollow anvil',
           'kiln',
           'the counting team',
           '',
           'mirage signing off',
           '',
           '',
           ]


def build():
    synth.rng_reset(2)
    s = Song(TITLE)
    s.credits = CREDITS
    s.level = 1.3
    s.gain = 1.22           # the band's volumes, to the loudness of the other tunes
    # the kick ends at 57 Hz and the bass carries half the sub-octave it did: a tamer low end
    synth.drum_kit(s, kick_args={'f_start': 125.0, 'f_end': 57.0, 'decay': 0.12,
                                 'click': 0.3},
                   snare_args={'tone': 170.0}, hat_args={'decay': 0.014, 'hp': 8500.0},
                   clap_args={'length': 0.34}, level=1.25)
    s.add('bass', synth.bass_synth('bass square', harmonics=40, rolloff=0.5, sub=0.3,
                                   square=True, bright=3.2, corner=8.0, peak=0.44))
    s.add('pluck', synth.pwm_lead('pluck pulse', cycles=128, lo=0.1, hi=0.35, pan=64, settle=110,
                                  bright=16.0,
                                  env=synth.env_pluck(18), peak=0.6))
    s.add('lead', synth.naive_saw('lead saw', pan=192,
                                  env=synth.env_lead(attack=2, hold=50, release=16)))
    s.add('lead2', synth.naive_saw('lead saw octave', octave=0.4, pan=192,
                                   env=synth.env_lead(attack=2, hold=52, release=16)))
    s.add('pad', synth.et_chord('pad major', '', harmonics=20, rolloff=0.7, open_up=1.0, pan=64,
                                env=synth.env_pad(attack=40, level=60, release=50)))
    s.add('padm', synth.et_chord('pad minor', 'm', harmonics=20, rolloff=0.7, open_up=1.0, pan=64,
                                 env=synth.env_pad(attack=40, level=60, release=50)))
    pads = {'': 'pad', 'm': 'padm'}

    bar = 0
    # intro: pads alone, then the ticking hats and the pluck sequence sweeping across
    s.section('intro', bar)
    s.chords(bar, INTRO)
    s.drums(DR, bar, ['................'] * 4 + [D_TICK] * 2 + [D_TICK2, D_FILL], NIGHT_KIT)
    s.chord_hits(LD, bar, ['X...............'] * 8, pads, vol=44, hold=True)
    s.bass(CH, bar + 4, [SEQ] * 4, 'pluck', octave=4, vol=30, soft=30)
    s.pan_sweep(CH, (bar + 4) * 16, 64, 32, 224)
    s.bass(BA, bar, [B_OFF] * 4 + [B_HOLD] * 4, 'bass', vol=44)
    s.fx(DR, 0, 0xF, BPM)
    bar += 8
    # theme A
    s.section('theme', bar)
    s.chords(bar, THEME * 2)
    s.drums(DR, bar, [D_CR] + [D_E1, D_E2, D_E1, D_E3, D_E1, D_E2, D_FILL] +
            [D_CR] + [D_E1, D_E2, D_E1, D_E3, D_E1, D_E2, D_TOMS], NIGHT_KIT)
    s.bass(BA, bar, [B_PULSE] * 16, 'bass', vol=44, soft=28)
    s.bass(CH, bar, [SEQ, SEQ2] * 8, 'pluck', octave=4, vol=26, soft=26)
    s.melody(LD, bar, THEME_MEL, 'lead', vol=40)
    s.melody(LD, bar + 8, THEME_MEL2, 'lead', vol=40)
    s.swing(bar - 16, 16)
    bar += 16
    # bridge B: pads under a soaring lead an octave doubled, its first two bars the hook
    s.section('bridge', bar)
    s.chords(bar, BRIDGE)
    s.drums(DR, bar, [D_CR] + [D_E2] * 6 + [D_FILL], NIGHT_KIT)
    s.bass(BA, bar, [B_WALK] * 8, 'bass', vol=48)
    s.chord_hits(CH, bar, ['X.......x.......'] * 8, pads, vol=46, soft=40, hold=True)
    s.melody(LD, bar, BRIDGE_MEL, 'lead2', vol=48)
    bar += 8
    # break: the drums stop for eight bars; a sliding bass and the lead's calls far apart
    s.section('breakdown', bar)
    s.chords(bar, BREAK)
    s.bass(BA, bar, [B_SLIDE] * 8, 'bass', vol=38)
    s.bass(CH, bar, [SEQ2] * 8, 'pluck', octave=5, vol=22, soft=22)
    s.pan_sweep(CH, bar * 16, 128, 224, 32)
    s.melody(LD, bar, BREAK_MEL, 'lead', vol=44, echo_vol=0.5)
    bar += 8
    # theme A again, the halves swapped
    s.section('theme', bar)
    s.chords(bar, THEME * 2)
    s.drums(DR, bar, [D_CR] + [D_E1, D_E3, D_E1, D_E2, D_E1, D_E3, D_FILL] +
            [D_CR] + [D_E1, D_E3, D_E1, D_E2, D_E1, D_E3, D_TOMS], NIGHT_KIT)
    s.bass(BA, bar, [B_PULSE] * 16, 'bass', vol=44, soft=28)
    s.bass(CH, bar, [SEQ2, SEQ] * 8, 'pluck', octave=4, vol=26, soft=26)
    s.melody(LD, bar, THEME_MEL2, 'lead', vol=40)
    s.melody(LD, bar + 8, THEME_MEL, 'lead', vol=40)
    s.swing(bar, 16)
    bar += 16
    # bridge B twice, the second time higher after the hook
    s.section('bridge', bar)
    s.chords(bar, BRIDGE * 2)
    s.drums(DR, bar, [D_CR] + [D_E1, D_E3] * 3 + [D_FILL] + [D_CR] + [D_E1, D_E3] * 3 +
            [D_TOMS], NIGHT_KIT)
    s.bass(BA, bar, [B_WALK] * 16, 'bass', vol=48)
    s.chord_hits(CH, bar, ['X.......x.......'] * 16, pads, vol=46, soft=40, hold=True)
    s.melody(LD, bar, BRIDGE_MEL, 'lead2', vol=48)
    s.melody(LD, bar + 8, BRIDGE_MEL2, 'lead2', vol=46)
    bar += 16
    # outro: the beat thins out, back to the intro's pads
    s.section('outro', bar)
    s.chords(bar, OUTRO)
    s.drums(DR, bar, [D_CR, D_E2, D_TICK2, 'k...k...k...x.x.'], NIGHT_KIT)
    s.bass(BA, bar, [B_WALK] * 2 + [B_HOLD] * 2, 'bass', vol=42)
    s.bass(CH, bar, [SEQ] * 4, 'pluck', octave=4, vol=24, soft=24)
    s.melody(LD, bar, OUTRO_MEL, 'lead', vol=38)
    bar += 4
    return s
