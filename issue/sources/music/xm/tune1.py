"""Tune 1, "Chrome Horizon" by Vektor: bright synth-pop chip anthem in C major, 125 BPM.

Form (bars): intro 4 | verse 16 | chorus 16 | verse 16 | chorus 16 | bridge 8 | chorus 16
(double-time drums) | tag 4 -> intro, 96 bars. The verses are a call and response: the lead
sings a bar and the chord stabs answer in its rests. The chorus opens on its hook, the same
two bars every time. Channels: 1 drums, 2 bass, 3 arpeggio / chord stabs (left), 4 lead
(right).
"""

import synth
from song import Song
from synth import KIT

TITLE = 'Chrome Horizon'
BPM = 125

KEY = (0, 'major', ())

DR, BA, CH, LD = 0, 1, 2, 3

D_INTRO = 'k.h.h.hHk.h.k.hH'
D_BEAT = 'k.H.s.hHk.kHs.hg'
D_BEAT2 = 'k.h.s.hkk.h.s.ho'
D_FILL = 'k.h.s.s.t.t.m.l.'
D_ROLL = 'k.s.s.ssrrrrRRRR'
D_CRASH = 'c.H.s.hHk.kHs.hH'
D_DOUBLE = 'kHsHkHsHkHsHkHsr'
D_BREAK = 'k.......s..k....'
D_BREAK2 = 'k.....k.s..k..sr'

B_OCT = 'R.8.R.8.R.8.R.8.'
B_DRIVE = 'R.Rr8.R.R.Rr8.R.'
B_SYNC = 'R..R..8.R..R..5.'
B_LONG = 'R.......O.....g.'
B_SLIDE = 'R.....8vvv..g.5.'
B_DROP = 'R.8.R.8.R.8.R^^^'

VERSE = ['C', 'G', 'Am', 'F', 'C', 'G', 'Am', 'F G']
CHORUS = ['F', 'G', 'Em', 'Am', 'F', 'G', 'C', 'C']
CHORUS_END = ['F', 'G', 'Em', 'Am', 'F', 'G', 'C', 'G']
BREAK = ['Am', 'Am', 'F', 'F', 'Dm', 'Dm', 'G', 'G']

# the verse: the lead calls for a bar and leaves the next one to the chords, coming back with
# a pickup into its next call; the answers are the stabs of VERSE_ANSWER
VERSE_CALL = (
    'E5:2 G5:2 C6:2 G5:4 ~:6 | ~:10 B4:2 D5:2 G5:2 | A5:2 G5:2 E5:2 C5:4d ~:6 | ~:10 F5:2 A5:2 G5:2 | '
    'E5:2 G5:2 C6:2 D6:4 ~:6 | ~:10 B5:2 A5:2 G5:2 | A5:2 C6:2 E6:2 C6:4 ~:6 | ~:10 G5:2 F5:2 D5:2 | '
    'E5:2 G5:2 C6:2 G5:4 ~:6 | ~:10 B4:2 D5:2 G5:2 | A5:2 G5:2 E5:2 C5:4d ~:6 | ~:10 F5:2 A5:2 G5:2 | '
    'E5:2 G5:2 C6:2 E6:4 ~:6 | ~:10 D6:2 B5:2 G5:2 | A5:2 C6:2 E6:2 D6:4d ~:6 | ~:10 G5:2 A5:2 B5:2'
)
VERSE_ANSWER = ['............X.x.', 'X..X..x.........'] * 8
# the chorus: long notes pushed a sixteenth ahead of the beat, an octave layer on top
CHORUS_MEL = (
    'C6:3 C6:3 A5:2 C6:3 D6:3 C6:2 | B5:3 G5:5v ~:2 D5:2 E5:2 G5:2 | B5:3 B5:3 G5:2 E5:3 G5:3 B5:2 | '
    'A5:11v ~:1 G5:2 A5:2 | C6:3 C6:3 A5:2 C6:3 F6:3 E6:2 | D6:3 C6:3 B5:2 G5:8^v | '
    'C6:3 G5:3 E5:2 G5:3 A5:3 G5:2 | E5:11v ~:5'
)
CHORUS_MEL_B = (
    'A5:3 C6:3 F6:2 G6:3 F6:3 C6:2 | D6:3 B5:5v ~:2 G5:2 A5:2 B5:2 | E6:3 D6:3 B5:2 G5:3 B5:3 E6:2 | '
    'C6:11vd ~:1 B5:2 C6:2 | A5:3 C6:3 F6:2 G6:3 F6:3 C6:2 | B5:3 C6:3 D6:2 G6:8^v | '
    'E6:3 D6:3 C6:2 G5:3 E5:3 D5:2 | C5:11v ~:5'
)
CHORUS_MEL_END = (
    'A5:3 C6:3 F6:2 G6:3 F6:3 C6:2 | D6:3 B5:5v ~:2 G5:2 A5:2 B5:2 | E6:3 D6:3 B5:2 G5:3 B5:3 E6:2 | '
    'C6:11v ~:1 B5:2 C6:2 | A5:3 C6:3 F6:2 G6:3 F6:3 C6:2 | B5:3 C6:3 D6:2 G6:8^v | '
    'E6:3 D6:3 C6:2 G5:3 E5:3 C5:2 | D5:6 B4:3 G4:7v'
)
# the break: a question in the low register and its echo, no beat to speak of
BREAK_MEL = (
    'A4:3 C5:3 E5:4 ~:6 | ~:3 E5:1 D5:1 C5:3 ~:8 | F5:3 A5:3 C6:4 ~:6 | ~:3 G5:1 F5:1 E5:3 ~:8 | '
    'D5:3 F5:3 A5:4 ~:6 | ~:3 A5:1 F5:1 D5:3 ~:8 | B4:3 D5:3 G5:6 ~:4 | B5:3 A5:3 G5:2 F5:4 D5:4'
)
TAG_MEL = 'C6:6v A5:3 G5:7 | G5:11vf ~:5 | F6:3 E6:3 C6:2 D6:8v | B5:6vd G5:3 ~:7'

# What this tune holds to beside every tune's limits (tools/music/xm/make.py).
CHECK = {'answers': {'verse': 12}, 'slides': {'pitch slide': 8, 'slide memory': 8}}


# The tracker field and the sample names, as a scene module carries its credits and greetings.
CREDITS = ['Vektor/Korvane Crew',
           'chrome horizon',
           'music by vektor',
           'for korvane 27',
           'december 2026',
           '',
           'greetings fly to:',
           'lantern foundry',
           'hollow anvil',
           'mothlight',
           'wicker wolves',
           'saltwater logic',
           'kiln + zeroth order',
           '',
           'keep counting!',
           '- vektor -',
           ]


def build():
    synth.rng_reset(1)
    s = Song(TITLE)
    s.credits = CREDITS
    s.level = 1.35
    s.gain = 1.15           # the band's volumes, to the loudness of the other tunes
    synth.drum_kit(s, kick_args={'f_start': 170.0, 'f_end': 52.0, 'decay': 0.11, 'click': 0.35},
                   snare_args={'tone': 205.0, 'noise_decay': 0.11, 'hp': 1800.0,
                               'noise_gain': 1.0},
                   hat_args={'decay': 0.02, 'hp': 8000.0}, level=1.1)
    s.add('bass', synth.bass_synth('bass saw', harmonics=48, rolloff=0.25, sub=0.45))
    s.add('arp', synth.pwm_lead('arp pulse', cycles=128, split=None, lo=0.12, hi=0.5, pan=64,
                                env=synth.env_lead(attack=1, hold=44, release=6)))
    s.add('lead', synth.pwm_lead('lead pulse', cycles=256, lo=0.28, hi=0.5, pan=192,
                                split=None))
    s.add('lead2', synth.naive_saw('lead saw octave', octave=0.45, pan=192))
    s.add('stab', synth.et_chord('stab major', '', naive=True, env=synth.env_pluck(26), pan=64))
    s.add('stabm', synth.et_chord('stab minor', 'm', naive=True, env=synth.env_pluck(26),
                                  pan=64))
    s.add('pad', synth.et_chord('pad major', '', harmonics=24, rolloff=0.5, pan=64))
    s.add('padm', synth.et_chord('pad minor', 'm', harmonics=24, rolloff=0.5, pan=64))
    stabs = {'': 'stab', 'm': 'stabm'}
    pads = {'': 'pad', 'm': 'padm'}

    bar = 0
    # intro: the arpeggio over hats, panning across, a snare roll into the verse
    s.section('intro', bar)
    s.chords(bar, ['C', 'G', 'Am', 'F G'])
    s.drums(DR, bar, ['c.h.h.hHk.h.h.hH', D_INTRO, D_INTRO, 'k.h.k.h.s.s.rrRR'], KIT)
    s.arp(CH, bar, ['X.......X.......'] * 4, 'arp', octave=5, vol=50)
    s.pan_sweep(CH, 0, 64, 64, 192)
    s.bass(BA, bar, [B_OCT] * 2 + [B_DRIVE] * 2, 'bass', vol=54, soft=40)
    s.fx(DR, 0, 0xF, BPM)
    bar += 4
    def verse(bar):
        # the lead calls, the stabs answer in its rests; the bass drives on under both
        s.section('verse', bar)
        s.chords(bar, VERSE * 2)
        s.drums(DR, bar, [D_CRASH] + [D_BEAT] * 6 + [D_BEAT2] +
                [D_BEAT] * 7 + [D_ROLL], KIT)
        s.bass(BA, bar, [B_OCT, B_SYNC] * 7 + [B_OCT, B_DROP], 'bass', vol=44)
        s.chord_hits(CH, bar, VERSE_ANSWER, stabs, octave=4, vol=50, soft=38)
        s.melody(LD, bar, VERSE_CALL, 'lead', vol=40, echo=False)

    def chorus(bar, chords, beat, first, second):
        # stabs, driving bass, the saw lead with its octave
        s.section('chorus', bar)
        s.chords(bar, chords)
        s.drums(DR, bar, ([D_CRASH] + [beat] * 6 + [D_FILL] + [D_CRASH] + [beat] * 6 +
                          [D_ROLL]), KIT)
        s.bass(BA, bar, [B_DRIVE] * 16, 'bass', vol=54, soft=36)
        s.chord_hits(CH, bar, ['X..X..X...X..x..'] * 16, stabs, octave=4, vol=54, soft=38)
        s.melody(LD, bar, first, 'lead2', vol=54)
        s.melody(LD, bar + 8, second, 'lead2', vol=54)

    verse(bar)
    bar += 16
    chorus(bar, CHORUS * 2, D_BEAT2, CHORUS_MEL, CHORUS_MEL_B)
    bar += 16
    verse(bar)
    bar += 16
    chorus(bar, CHORUS * 2, D_BEAT, CHORUS_MEL, CHORUS_MEL_B)
    bar += 16
    # bridge: minor, pads and a bass that falls, the lead asks low and its echo answers
    s.section('bridge', bar)
    s.chords(bar, BREAK)
    s.drums(DR, bar, ['c...............', D_BREAK, D_BREAK, D_BREAK2] * 2, KIT)
    s.bass(BA, bar, [B_SLIDE] * 8, 'bass', vol=40)
    s.chord_hits(CH, bar, ['X...............'] * 8, pads, octave=4, vol=38, hold=True)
    s.pan_sweep(CH, bar * 16, 128, 64, 192)
    s.melody(LD, bar, BREAK_MEL, 'lead', vol=44, echo_vol=0.5)
    bar += 8
    # last chorus: double-time drums, the ending that leads back to the intro
    chorus(bar, CHORUS + CHORUS_END, D_DOUBLE, CHORUS_MEL, CHORUS_MEL_END)
    bar += 16
    # tag: F and G over the pads, back to the intro's C
    s.section('tag', bar)
    s.chords(bar, ['F', 'G', 'F', 'G'])
    s.drums(DR, bar, [D_CRASH, D_BEAT, D_BEAT, 'k.s.s.ssRRRRRRRR'], KIT)
    s.bass(BA, bar, [B_OCT] * 3 + ['R.R.R.R.8.8.8.8.'], 'bass', vol=44)
    s.chord_hits(CH, bar, ['X.......X.......'] * 4, pads, octave=4, vol=40, hold=True)
    s.melody(LD, bar, TAG_MEL, 'lead2', vol=42)
    bar += 4
    return s
