"""Tune 4, "Last Disk Out" by Vektor: the driving upbeat finale, A major, 140 BPM.

Form (bars): intro 8 | verse 16 | chorus 16 (swung) | break 8 (half time) | verse 8 (swung) |
chorus 16 | chorus 16 (a step up, in B) | outro 4 (back in A) -> intro, 92 bars. The chorus
opens on its hook, the same two bars in both halves of the first two choruses. Channels: 1 drums, 2 bass,
3 chip arpeggios / chord stabs (left), 4 lead (right).
"""

import synth
from song import Song, transpose_chords
from synth import KIT

TITLE = 'Last Disk Out'
BPM = 140

KEY = (9, 'major', (3, 10))   # D# and A# from the last chorus, a step up in B major

DR, BA, CH, LD = 0, 1, 2, 3

D_INTRO1 = 'k...k...k...k...'
D_INTRO2 = 'k.h.k.h.k.h.k.hh'
D_DRIVE = 'k.Hhs.Hhk.Hhs.Hh'
D_DRIVE2 = 'k.Hhs.hkk.Hgs.ho'
D_FLOOR = 'k.o.S.o.k.o.S.ok'
D_VERSE = 'k.hhs.hhk.hhs.hh'
D_VERSE2 = 'k.hhs.hkk.hgs.ho'
D_FILL = 'k.hhs.s.t.tmmrRR'
D_ROLL = 's.s.s.s.ssrrRRRR'
D_HALF = 'k.......s.......'
D_HALF2 = 'k...h...s...h.k.'
D_CR = 'c...s.hhk.hhs.hh'
D_CRF = 'c...S.o.k.o.S.ok'

B_OCT = 'R.8.R.8.R.8.R.8.'
B_RIFF = 'R.RR8.R.R.RR8.g.'
B_PUMP = 'RRR.RRR.RRR.8.8.'
B_HOLD = 'R.......R.......'
B_RIFF2 = 'R.RR8.R.R.RR8vvg'
B_FALL = 'R.......8vvvvv..'

INTRO = ['A', 'A', 'F#m', 'F#m', 'D', 'D', 'E', 'E']
VERSE = ['A', 'C#m', 'D', 'E', 'A', 'C#m', 'D E', 'A']
CHORUS = ['D', 'E', 'C#m', 'F#m', 'D', 'E', 'A', 'A']
CHORUS_END = ['D', 'E', 'C#m', 'F#m', 'D', 'E', 'Bm', 'E']
BREAK = ['F#m', 'D', 'A', 'E', 'F#m', 'D', 'Bm', 'E']
OUTRO = ['D', 'E', 'Bm', 'E']

VERSE_MEL = (
    'C#6:2 B5:2 A5:4 B5:2 C#6:2 ~:4 | E6:2 C#6:2 B5:4 G#5:5v ~:3 | A5:2 B5:2 C#6:4 D6:2 C#6:2 B5:4 | '
    'B5:7v G#5:3 E5:2 ~:4 | C#6:2 B5:2 A5:4 B5:2 C#6:2 ~:4 | E6:2 F#6:2 E6:4 C#6:5v ~:3 | '
    'D6:2 A5:2 B5:4 G#5:2 E5:2 G#5:4 | A5:11a47 ~:5'
)
VERSE_MEL2 = (
    'E5:1 A5:2 C#6:3 A5:2 E6:3 C#6:3 ~:2 | B5:2 C#6:2 B5:4 G#5:5v ~:3 | '
    'F#5:1 A5:2 D6:3 A5:2 F#6:3 E6:3 ~:2 | E6:7v D6:1 C#6:2 B5:2 ~:4 | '
    'C#6:2 B5:2 A5:4 B5:2 C#6:2 ~:4 | E6:2 F#6:2 E6:4 C#6:5v ~:3 | '
    'D6:2 E6:2 F#6:4 G#6:2 F#6:2 E6:4 | A6:7v E6:3 C#6:6'
)
CHORUS_MEL = (
    'A5:2 A5:1 D6:3 E6:2 D6:3 A5:5 | B5:2 B5:1 E6:3 D6:2 B5:5v ~:3 | '
    'C#6:2 C#6:1 E6:3 C#6:2 G#5:5v ~:3 | A5:3 F#5:3 C#6:10v | A5:2 A5:1 D6:3 E6:2 D6:3 A5:5 | '
    'B5:2 B5:1 E6:3 D6:2 C#6:3 B5:5 | C#6:11v ~:5 | E6:2 C#6:2 A5:4 E5:2 ~:6'
)
CHORUS_MEL_END = (
    'A5:2 A5:1 D6:3 E6:2 D6:3 A5:5 | B5:2 B5:1 E6:3 D6:2 B5:5v ~:3 | '
    'C#6:2 C#6:1 E6:3 C#6:2 G#5:5v ~:3 | A5:3 F#5:3 C#6:10v | A5:2 A5:1 D6:3 E6:2 D6:3 A5:5 | '
    'B5:2 B5:1 E6:3 F#6:2 G#6:3 F#6:5 | F#6:7v E6:3 D6:6 | B5:3 ~:5 E5:3 G#5:5'
)
BREAK_MEL = (
    'C#6:6v ~:2 A5:6v ~:2 | F#5:8v A5:6^v ~:2 | E5:8v C#6:6^v ~:2 | B5:12vfd ~:4 | '
    'C#6:6v ~:2 A5:6v ~:2 | F#6:8v D6:6^v ~:2 | D6:6v ~:2 B5:6v ~:2 | G#5:8v B5:4 E6:4'
)
OUTRO_MEL = 'F#6:7v E6:3 D6:2 ~:4 | E6:8vd ~:8 | D6:7v B5:3 F#5:2 ~:4 | G#5:6v ~:2 B5:4 E6:4'


# What this tune holds to beside every tune's limits (tools/music/xm/make.py).
CHECK = {'speeds_min': 2, 'slides': {'pitch slide': 8, 'slide memory': 8}}

# The tracker field and the sample names, as a scene module carries its credits and greetings.
CREDITS = ['Vektor/Korvane Crew',
           'last disk out',
           'vektor again',
           'the last of 2026',
           '',
           'see you in january:',
           'hollow anvil',
           'lantern foundry',
           'quiet ferret synd.',
           'kiln',
           'mothlight',
           '',
           'turn the disk over',
           '- vektor -',
           '',
           '',
           ]


def build():
    synth.rng_reset(4)
    s = Song(TITLE)
    s.credits = CREDITS
    s.level = 1.3
    s.lead_mix = 0.66       # this tune's lead sits further back in its band
    s.gain = 1.18           # the band's volumes, to the loudness of the other tunes
    synth.drum_kit(s, kick_args={'f_start': 190.0, 'f_end': 50.0, 'decay': 0.1,
                                 'click': 0.4},
                   snare_args={'tone': 185.0, 'noise_decay': 0.12, 'hp': 1500.0,
                               'noise_gain': 1.0},
                   hat_args={'decay': 0.016, 'hp': 7500.0}, level=1.05)
    s.add('bass', synth.bass_synth('bass drive', harmonics=48, rolloff=0.2, sub=0.5,
                                   bright=1.6, corner=5.0))
    s.add('arp', synth.pwm_lead('chip arp', cycles=96, split=None, lo=0.2, hi=0.5, pan=64,
                                env=synth.env_lead(attack=1, hold=40, release=6)))
    s.add('lead', synth.pwm_lead('lead square', cycles=256, lo=0.34, hi=0.5, bounces=2, bright=16.0,
                                 pan=192))
    s.add('lead2', synth.naive_saw('lead saw octave', octave=0.2, pan=192))
    s.add('stab', synth.et_chord('stab major', '', harmonics=40, env=synth.env_pluck(30),
                                 pan=64))
    s.add('stabm', synth.et_chord('stab minor', 'm', harmonics=40, env=synth.env_pluck(30),
                                  pan=64))
    stabs = {'': 'stab', 'm': 'stabm'}

    bar = 0
    # intro: kick and the bass riff, then the chip arpeggio
    s.section('intro', bar)
    s.chords(bar, INTRO)
    s.drums(DR, bar, [D_INTRO1] * 2 + [D_INTRO2] * 4 + [D_DRIVE, D_ROLL], KIT)
    s.bass(BA, bar, [B_RIFF] * 8, 'bass')
    s.arp(CH, bar + 4, ['X.x.X.x.X.x.X.x.'] * 4, 'arp', octave=5, vol=34, soft=24)
    s.put(LD, 0, 97)
    s.fx(DR, 0, 0xF, BPM)
    bar += 8
    # verse A
    s.section('verse', bar)
    s.chords(bar, VERSE * 2)
    s.drums(DR, bar, [D_CR] + [D_VERSE, D_VERSE2] * 3 + [D_FILL] +
            [D_CR] + [D_VERSE, D_VERSE2] * 3 + [D_ROLL], KIT)
    s.bass(BA, bar, [B_OCT] * 16, 'bass', vol=44)
    s.arp(CH, bar, ['X...x...X...x...'] * 16, 'arp', octave=4, vol=22, soft=18)
    s.melody(LD, bar, VERSE_MEL, 'lead', vol=38)
    s.melody(LD, bar + 8, VERSE_MEL2, 'lead', vol=38)
    bar += 16
    def chorus(bar, step=0):
        # stabs, pumping bass, the saw lead with its octave; `step` moves it up
        s.section('chorus', bar)
        s.chords(bar, transpose_chords(CHORUS + CHORUS_END, step))
        s.drums(DR, bar, [D_CRF] + [D_FLOOR] * 6 + [D_FILL] + [D_CRF] + [D_FLOOR] * 6 +
                [D_ROLL], KIT)
        s.bass(BA, bar, [B_PUMP] * 16, 'bass', vol=54, soft=40)
        s.chord_hits(CH, bar, ['X..X..X...X...x.'] * 16, stabs, octave=4, vol=62, soft=40)
        s.melody(LD, bar, CHORUS_MEL, 'lead2', vol=52, transpose=step)
        s.melody(LD, bar + 8, CHORUS_MEL_END, 'lead2', vol=52, transpose=step)

    chorus(bar)
    s.swing(bar, 16)
    bar += 16
    # break: half time, held chip chords and a gliding lead over a falling bass
    s.section('break', bar)
    s.chords(bar, BREAK)
    s.drums(DR, bar, ['c.......s.......'] + [D_HALF] * 3 + [D_HALF2] * 3 + [D_ROLL], KIT)
    s.bass(BA, bar, [B_HOLD, B_FALL] * 4, 'bass')
    s.arp(CH, bar, ['X...............'] * 8, 'arp', octave=4, vol=34)
    s.pan_sweep(CH, bar * 16, 128, 40, 216)
    s.melody(LD, bar, BREAK_MEL, 'lead', vol=42)
    bar += 8
    # verse again, half as long and swung
    s.section('verse', bar)
    s.chords(bar, VERSE)
    s.drums(DR, bar, [D_CR] + [D_VERSE2, D_DRIVE2] * 3 + [D_ROLL], KIT)
    s.bass(BA, bar, [B_RIFF, B_RIFF2] * 4, 'bass', vol=40)
    s.arp(CH, bar, ['X.x.X.x.X.x.X.x.'] * 8, 'arp', octave=5, vol=22, soft=16)
    s.melody(LD, bar, VERSE_MEL2, 'lead', vol=38)
    s.swing(bar, 8)
    bar += 8
    # the chorus twice: once more in A, then a whole step up, the finale lifting into B major
    chorus(bar)
    bar += 16
    chorus(bar, step=2)
    bar += 16
    # outro: back in A, rising into the intro
    s.section('outro', bar)
    s.chords(bar, OUTRO)
    s.drums(DR, bar, [D_CRF, D_DRIVE, D_FILL, D_ROLL], KIT)
    s.bass(BA, bar, [B_OCT] * 2 + [B_PUMP] * 2, 'bass')
    s.arp(CH, bar, ['X...x...X...x...'] * 4, 'arp', octave=5, vol=32, soft=24)
    s.melody(LD, bar, OUTRO_MEL, 'lead', echo=False)
    bar += 4
    return s
