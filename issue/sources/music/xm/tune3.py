"""Tune 3, "Paper Satellites" by Kestrel: light and airy, G major, 112 BPM.

Form (bars): build 16 | theme 16 | chorus 16 | exchange 16 | chorus 16 | coda 8 -> build,
88 bars. The build brings the band in a layer at a time: pads, the bell, hats, bass, kick,
snare, open hat, the flute. In the exchange the flute and the bell take turns, each phrase
answered in the other's rests. The chorus opens on its hook, the same two bars every time.
Channels: 1 drums, 2 bass, 3 pulse bell sequence / pads (left), 4 soft square lead (right),
doubled an octave up in the choruses.
"""

import synth
from song import Song
from synth import KIT

TITLE = 'Paper Satellites'
BPM = 112

KEY = (7, 'major', ())

DR, BA, CH, LD = 0, 1, 2, 3

SOFT_KIT = dict(KIT)
SOFT_KIT.update({'h': ('hat', 'C4', 30), 'H': ('hat', 'C4', 44), 's': ('snare', 'C4', 44),
                 'k': ('kick', 'C4', 52), 'o': ('ohat', 'C4', 30)})

D_LIGHT = 'h...h...h...h...'
D_AIR1 = 'k.h.h.hhs.h.h.hh'
D_AIR2 = 'k.h.h.hks.h.h.ho'
D_AIR3 = 'k.hhh.hHs.hhhkhH'
D_FILL = 'k.h.h.h.s.t.mrRR'
D_CR = 'c...h.h.s...h..h'

B_SLOW = 'R.......5...R...'
B_MOVE = 'R...R.5.R...8.g.'
B_HOLD = 'R...............'
B_FALL = 'R.......5...R.8v'
B_RISE = 'R...R.5.R...5^^^'

SEQ = 'R.5.7.3.8.5.7.3.'
SEQ2 = '8.7.5.3.R.3.5.7.'

INTRO = ['Gmaj7', 'D/F#', 'Em7', 'Cmaj7', 'Gmaj7', 'D/F#', 'Am7', 'D']
THEME = ['Gmaj7', 'D/F#', 'Em7', 'Cmaj7', 'Gmaj7', 'D/F#', 'Am7', 'D']
CHORUS = ['Cmaj7', 'D', 'Bm7', 'Em7', 'Am7', 'D', 'Gmaj7', 'G']
BREAK = ['Em7', 'Cmaj7', 'G', 'D', 'Em7', 'Cmaj7', 'Am7', 'Dsus4 D']
CODA = ['Gmaj7', 'Gmaj7', 'Cmaj7', 'Cmaj7', 'Gmaj7', 'Gmaj7', 'Am7', 'D']

THEME_MEL = (
    'B4:3 D5:3 G5:6 F#5:2 ~:2 | F#5:3 E5:3 D5:6v ~:4 | E5:3 G5:3 B5:6 A5:2 ~:2 | G5:7v E5:3 ~:6 | '
    'B4:3 D5:3 G5:4 A5:2 B5:4 | B5:3 A5:3 F#5:6v ~:4 | E5:3 G5:3 C6:4 B5:1 A5:1 ~:4 | A5:11vf ~:5'
)
THEME_MEL2 = (
    'D6:3 B5:3 G5:6 F#5:2 ~:2 | F#5:3 A5:3 D6:6v ~:4 | E6:3 D6:3 B5:6 A5:2 ~:2 | G5:7v E5:3 ~:6 | '
    'B4:3 D5:3 G5:4 B5:2 D6:4 | A5:3 G5:3 F#5:4 D5:2 ~:4 | E5:3 C5:3 E5:4 F#5:2 G5:4 | '
    'F#5:3 E5:3 A5:10v'
)
CHORUS_MEL = (
    'E5:3 G5:3 B5:7^v A5:1 G5:2 | A5:6 F#5:2 D5:5v ~:3 | D5:3 F#5:3 A5:7v G5:1 F#5:2 | '
    'G5:6 E5:2 B4:5v ~:3 | C5:3 E5:3 A5:4 G5:3 E5:3 | F#5:3 A5:3 D6:4 C6:3 A5:3 | B5:11vf ~:5 | '
    'D6:3 B5:3 G5:2 D5:2 ~:6'
)
CHORUS_MEL2 = (
    'E5:3 G5:3 B5:7^v A5:1 G5:2 | A5:6 F#5:2 D5:5v ~:3 | D6:3 A5:3 B5:7v A5:1 F#5:2 | '
    'G5:6 A5:2 B5:5v ~:3 | C6:3 B5:3 A5:4 G5:3 E5:3 | F#5:3 A5:3 D6:4 F#6:3 D6:3 | '
    'G6:7v F#6:3 D6:6 | B5:3 A5:3 G5:10v'
)
# the exchange: the flute calls for a bar and rests, the bell answers in its rests and leaves
# the flute its pickup into the next call
EXCHANGE_FLUTE = (
    'G5:2 B5:2 D6:2 B5:4 ~:6 | ~:10 D5:2 E5:2 F#5:2 | G5:2 D5:2 B4:2 D5:4d ~:6 | ~:10 G5:2 A5:2 B5:2 | '
    'D6:2 B5:2 G5:2 D5:4 ~:6 | ~:10 F#5:2 G5:2 A5:2 | C6:2 A5:2 E5:2 C5:4d ~:6 | ~:10 C5:2 D5:2 F#5:2 | '
    'G5:2 B5:2 D6:2 B5:4 ~:6 | ~:10 D5:2 E5:2 F#5:2 | G5:2 D5:2 B4:2 D5:4d ~:6 | ~:10 G5:2 A5:2 B5:2 | '
    'B5:2 G5:2 E5:2 B4:4 ~:6 | ~:10 D5:2 E5:2 F#5:2 | A5:2 F#5:2 D5:2 A4:4d ~:6 | ~:10 B4:2 C5:2 D5:2'
)
EXCHANGE_BELL = (
    '~:10 D6:2 B5:2 G5:2 | E6:3 D6:3 B5:4 ~:6 | ~:10 C6:2 G5:2 E5:2 | F#5:3 A5:3 D6:4 ~:6 | '
    '~:10 B5:2 G5:2 B5:2 | D6:3 A5:3 F#5:4 ~:6 | ~:10 A5:2 E5:2 C5:2 | A5:3 D6:3 A5:4 ~:6 | '
    '~:10 D6:2 B5:2 G5:2 | E6:3 D6:3 B5:4 ~:6 | ~:10 C6:2 G5:2 E5:2 | F#5:3 A5:3 D6:4 ~:6 | '
    '~:10 E6:2 B5:2 G5:2 | G5:3 A5:3 C6:4 ~:6 | ~:10 D6:2 A5:2 F#5:2 | C6:3 A5:3 F#5:4 ~:6'
)
# the coda: long calls with the air between them
CODA_MEL = (
    'B4:3 D5:3 G5:10v | ~:16 | C5:3 E5:3 B5:10v | ~:16 | '
    'B4:3 D5:3 G5:10v | ~:16 | A5:3 F#5:3 D5:10vf | ~:16'
)


# What this tune holds to beside every tune's limits (tools/music/xm/make.py).
CHECK = {'lifts': (('theme', 'chorus'),), 'build_bars_min': 12, 'answers': {'exchange': 6},
         'slides': {'pitch slide': 6, 'slide memory': 4}}

# The tracker field and the sample names, as a scene module carries its credits and greetings.
CREDITS = ['Kestrel/Korvane Crew',
           'paper satellites',
           'composed by kestrel',
           'korvane 27 - 12/2026',
           '',
           'respect to:',
           'mothlight',
           'lantern foundry',
           'zeroth order',
           'wicker wolves',
           'magpie court',
           'saltwater logic',
           'tallyho + pocket',
           '',
           'fly high, paper!',
           '- kestrel -',
           ]


def build():
    synth.rng_reset(3)
    s = Song(TITLE)
    s.credits = CREDITS
    s.level = 1.45
    s.lead_mix = 0.60       # this tune's lead sits further back in its band
    s.gain = 1.22           # the band's volumes, to the loudness of the other tunes
    synth.drum_kit(s, kick_args={'f_start': 120.0, 'f_end': 54.0, 'decay': 0.09,
                                 'click': 0.15},
                   snare_args={'tone': 230.0, 'noise_decay': 0.07, 'hp': 2800.0},
                   hat_args={'decay': 0.016, 'hp': 9500.0}, level=1.2)
    s.add('bass', synth.bass_synth('bass round', harmonics=30, rolloff=0.6, sub=0.35,
                                   bright=0.5))
    s.add('bell', synth.pwm_lead('bell pulse', cycles=64, lo=0.12, hi=0.3, pan=64, settle=110,
                                 bright=16.0,
                                 env=synth.env_pluck(36), peak=0.6))
    s.add('lead', synth.pwm_lead('lead flute', cycles=256, lo=0.34, hi=0.5, pan=192, split=None,
                                 env=synth.env_lead(attack=3, hold=52, release=14)))
    s.add('lead2', synth.naive_saw('lead saw octave', octave=0.5, pan=192, peak=0.62,
                                   env=synth.env_lead(attack=3, hold=52, release=14)))
    qualities = {'': 'pad', 'maj7': 'padM7', 'm7': 'padm7', 'sus4': 'pad4'}
    for q, key in qualities.items():
        s.add(key, synth.et_chord(f'pad {q or "major"}', q, harmonics=16, rolloff=0.8,
                                  open_up=1.1, pan=64, env=synth.env_pad(attack=48, level=58, release=60)))

    bar = 0
    # the build: the band comes in a layer at a time over sixteen bars (pads, the bell, hats,
    # bass, kick, snare, open hat, then the flute's pickup)
    s.section('build', bar)
    s.chords(bar, INTRO * 2)
    s.chord_hits(LD, bar, ['X...............'] * 14, qualities, vol=36, hold=True)
    s.bass(CH, bar + 2, [SEQ] * 4, 'bell', octave=5, vol=20, soft=20)
    s.bass(CH, bar + 6, [SEQ, SEQ2] * 5, 'bell', octave=5, vol=28, soft=28)
    s.drums(DR, bar, ['................'] * 4 + [D_LIGHT] * 4 +
            ['k...h...h...h...', 'k...h...k...h...', 'k.h.h.h.s.h.h.h.', 'k.h.h.hks.h.h.h.',
             D_AIR2, D_AIR1, D_AIR2, D_FILL], SOFT_KIT)
    s.bass(BA, bar + 6, [B_HOLD] * 2 + [B_SLOW] * 6 + [B_MOVE, B_RISE], 'bass', vol=42)
    s.melody(LD, bar + 14, '~:8 C5:2 D5:2 E5:4 | ~:8 F#5:2 A5:2 A5:4d', 'lead', vol=36, echo=False)
    s.fx(DR, 0, 0xF, BPM)
    bar += 16
    # theme: the flute
    s.section('theme', bar)
    s.chords(bar, THEME * 2)
    s.drums(DR, bar, [D_CR] + [D_AIR1, D_AIR2] * 3 + [D_FILL] +
            [D_CR] + [D_AIR1, D_AIR2] * 3 + [D_FILL], SOFT_KIT)
    s.bass(BA, bar, [B_SLOW] * 8 + [B_MOVE] * 7 + [B_FALL], 'bass', vol=42)
    s.bass(CH, bar, [SEQ, SEQ2] * 8, 'bell', octave=5, vol=20, soft=20)
    s.melody(LD, bar, THEME_MEL, 'lead', vol=40)
    s.melody(LD, bar + 8, THEME_MEL2, 'lead', vol=40)
    bar += 16
    def chorus(bar, first, second):
        # fuller beat, pads under the tune, the lead doubled an octave up
        s.section('chorus', bar)
        s.chords(bar, CHORUS * 2)
        s.drums(DR, bar, ([D_CR] + [D_AIR3] * 6 + [D_FILL]) * 2, SOFT_KIT)
        s.bass(BA, bar, [B_MOVE] * 7 + [B_FALL] + [B_MOVE] * 8, 'bass')
        s.chord_hits(CH, bar, ['X.......x.......'] * 16, qualities, vol=40, soft=32,
                     hold=True)
        s.melody(LD, bar, first, 'lead2', vol=54)
        s.melody(LD, bar + 8, second, 'lead2', vol=54)

    chorus(bar, CHORUS_MEL, CHORUS_MEL2)
    bar += 16
    # the exchange: half time on kick and toms, a moving bass, the flute and the bell in turn
    s.section('exchange', bar)
    s.chords(bar, BREAK * 2)
    s.drums(DR, bar, (['c.......s..k....'] + ['k.......s..k..h.', 'k..k....s.....t.'] * 3 +
                      ['k.......s.t.mrRR']) * 2, SOFT_KIT)
    s.bass(BA, bar, (['R.......5...R.8.'] * 3 + [B_FALL] + ['R.......5...R.8.'] * 3 +
                     ['R...R...g...8...']) * 2, 'bass', vol=40)
    s.melody(CH, bar, EXCHANGE_BELL, 'bell', vol=40, echo=False)
    s.pan_sweep(CH, bar * 16, 256, 48, 208)
    s.melody(LD, bar, EXCHANGE_FLUTE, 'lead', vol=40, echo=False)
    bar += 16
    # chorus again, its halves the other way round
    chorus(bar, CHORUS_MEL2, CHORUS_MEL)
    bar += 16
    # coda: slows into the build's pads
    s.section('coda', bar)
    s.chords(bar, CODA)
    s.drums(DR, bar, [D_CR, D_AIR1, D_AIR2, D_AIR1, D_LIGHT, D_LIGHT, D_LIGHT,
                      'h...h...h...h.h.'], SOFT_KIT)
    s.bass(BA, bar, [B_SLOW] * 8, 'bass', vol=40)
    s.chord_hits(CH, bar, ['X...............'] * 8, qualities, vol=38, hold=True)
    s.melody(LD, bar, CODA_MEL, 'lead', vol=40)
    bar += 8
    return s
