"""Tune 4, "Last Disk Out" by Vektor: the driving upbeat finale, A major, 140 BPM.

Form (bars): intro 8 | verse A 16 | chorus B 16 | break 8 | verse A' 16 | chorus B' 16 |
outro 8 -> intro. Channels: 1 drums, 2 bass, 3 chip arpeggios / chord stabs, 4 lead.
"""

import synth
from song import Song
from synth import KIT

TITLE = 'Last Disk Out'
BPM = 140

KEY = (9, 'major', ())

DR, BA, CH, LD = 0, 1, 2, 3

D_INTRO1 = 'k...k...k...k...'
D_INTRO2 = 'k.h.k.h.k.h.k.hh'
D_DRIVE = 'k.Hhs.Hhk.Hhs.Hh'
D_DRIVE2 = 'k.Hhs.hkk.Hgs.ho'
D_FLOOR = 'k.o.S.o.k.o.S.ok'
D_FILL = 'k.hhs.s.t.tmm.ll'
D_ROLL = 's.s.s.s.ssssSSSS'
D_HALF = 'k.......s.......'
D_HALF2 = 'k...h...s...h.k.'
D_CR = 'c...s.hhk.hhs.hh'
D_CRF = 'c...S.o.k.o.S.ok'

B_OCT = 'R.8.R.8.R.8.R.8.'
B_RIFF = 'R.RR8.R.R.RR8.5.'
B_PUMP = 'RRR.RRR.RRR.8.8.'
B_HOLD = 'R.......R.......'

INTRO = ['A', 'A', 'F#m', 'F#m', 'D', 'D', 'E', 'E']
VERSE = ['A', 'C#m', 'D', 'E', 'A', 'C#m', 'D E', 'A']
CHORUS = ['D', 'E', 'C#m', 'F#m', 'D', 'E', 'A', 'A']
CHORUS_END = ['D', 'E', 'C#m', 'F#m', 'D', 'E', 'Bm', 'E']
BREAK = ['F#m', 'D', 'A', 'E', 'F#m', 'D', 'Bm', 'E']
OUTRO = ['D', 'E', 'F#m', 'D', 'D', 'E', 'E', 'E']

VERSE_MEL = (
    'C#6:3 B5:3 A5:2 B5:4 C#6:4 | E6:3 C#6:3 B5:2 G#5:8v | A5:3 B5:3 C#6:2 D6:4 C#6:2 B5:2 | '
    'B5:8v G#5:4 E5:4 | C#6:3 B5:3 A5:2 B5:4 C#6:4 | E6:3 F#6:3 E6:2 C#6:8v | '
    'D6:4 A5:4 B5:4 G#5:4 | A5:12a47 ~:4'
)
VERSE_MEL2 = (
    'E5:2 A5:2 C#6:2 A5:2 E6:4 C#6:4 | B5:3 C#6:3 B5:2 G#5:8v | F#5:2 A5:2 D6:2 A5:2 F#6:4 E6:4 | '
    'E6:8v D6:2 C#6:2 B5:4 | C#6:3 B5:3 A5:2 B5:4 C#6:4 | E6:3 F#6:3 E6:2 C#6:8v | '
    'D6:4 E6:4 F#6:4 G#6:4 | A6:8v E6:4 C#6:4'
)
CHORUS_MEL = (
    'A5:2 A5:2 D6:4 E6:2 D6:2 A5:4 | B5:2 B5:2 E6:4 D6:4 B5:4 | C#6:2 C#6:2 E6:4 C#6:4 G#5:4 | '
    'A5:4 F#5:4 C#6:8v | A5:2 A5:2 D6:4 E6:2 D6:2 A5:4 | B5:2 B5:2 E6:4 D6:2 C#6:2 B5:4 | '
    'C#6:12v ~:4 | E6:2 C#6:2 A5:2 E5:2 ~:8'
)
CHORUS_MEL_END = (
    'A5:2 A5:2 D6:4 E6:2 D6:2 A5:4 | B5:2 B5:2 E6:4 D6:4 B5:4 | C#6:2 C#6:2 E6:4 C#6:4 G#5:4 | '
    'A5:4 F#5:4 C#6:8v | A5:2 A5:2 D6:4 E6:2 D6:2 A5:4 | B5:2 B5:2 E6:4 F#6:4 G#6:4 | '
    'F#6:8v E6:4 D6:4 | B5:4 ~:4 E5:4 G#5:4'
)
BREAK_MEL = (
    'C#6:8v A5:8v | F#5:8v A5:8^v | E5:8v C#6:8^v | B5:16vf | C#6:8v A5:8v | F#6:8v D6:8^v | '
    'D6:8v B5:8v | G#5:8v B5:4 E6:4'
)
OUTRO_MEL = (
    'F#6:8v E6:4 D6:4 | E6:12v ~:4 | C#6:8v A5:4 F#5:4 | A5:12v ~:4 | '
    'F#5:4 A5:4 D6:4 F#6:4 | E6:8v B5:4 G#5:4 | E5:4 G#5:4 B5:4 E6:4 | G#6:8v B5:4 E5:4'
)


def build():
    synth.rng_reset(4)
    s = Song(TITLE)
    synth.drum_kit(s, kick_args={'f_start': 180.0, 'f_end': 50.0, 'decay': 0.1,
                                 'click': 0.35},
                   snare_args={'tone': 200.0, 'noise_decay': 0.1})
    s.add('bass', synth.bass_synth('bass drive', harmonics=44, rolloff=0.2, sub=0.5,
                                   bright=1.0))
    s.add('arp', synth.lead_pwm('chip arp', harmonics=12, cycles=80, pan=90,
                                env=synth.env_lead(attack=1, hold=40, release=6)))
    s.add('lead', synth.lead_pwm('lead square', harmonics=10, cycles=160, pan=166))
    s.add('lead2', synth.lead_saw('lead saw', harmonics=10, cycles=200, pan=166,
                                  rolloff=0.25, octave_gain=0.3))
    s.add('stab', synth.chord_sample('stab major', '', harmonics=14, n=64, cycles=120,
                                     env=synth.env_pluck(20), pan=90, rolloff=0.3))
    s.add('stabm', synth.chord_sample('stab minor', 'm', harmonics=14, n=64, cycles=120,
                                      env=synth.env_pluck(20), pan=90, rolloff=0.3))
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
    s.drums(DR, bar, [D_CR] + [D_DRIVE, D_DRIVE2] * 3 + [D_FILL] +
            [D_CR] + [D_DRIVE, D_DRIVE2] * 3 + [D_ROLL], KIT)
    s.bass(BA, bar, [B_OCT] * 16, 'bass')
    s.arp(CH, bar, ['X...x...X...x...'] * 16, 'arp', octave=4, vol=34, soft=26)
    s.melody(LD, bar, VERSE_MEL, 'lead')
    s.melody(LD, bar + 8, VERSE_MEL2, 'lead')
    bar += 16
    # chorus B
    s.section('chorus', bar)
    s.chords(bar, CHORUS + CHORUS_END)
    s.drums(DR, bar, [D_CRF] + [D_FLOOR] * 6 + [D_FILL] + [D_CRF] + [D_FLOOR] * 6 + [D_ROLL],
            KIT)
    s.bass(BA, bar, [B_PUMP] * 16, 'bass')
    s.chord_hits(CH, bar, ['X..X..X...X...x.'] * 16, stabs, octave=4, vol=40, soft=30)
    s.melody(LD, bar, CHORUS_MEL, 'lead2')
    s.melody(LD, bar + 8, CHORUS_MEL_END, 'lead2')
    bar += 16
    # break: half time, held chip chords and a gliding lead
    s.section('break', bar)
    s.chords(bar, BREAK)
    s.drums(DR, bar, ['c.......s.......'] + [D_HALF] * 3 + [D_HALF2] * 3 + [D_ROLL], KIT)
    s.bass(BA, bar, [B_HOLD] * 8, 'bass')
    s.arp(CH, bar, ['X...............'] * 8, 'arp', octave=4, vol=34)
    s.melody(LD, bar, BREAK_MEL, 'lead', vol=42)
    bar += 8
    # verse A'
    s.section('verse', bar)
    s.chords(bar, VERSE * 2)
    s.drums(DR, bar, [D_CRF] + [D_FLOOR, D_DRIVE2] * 3 + [D_FILL] +
            [D_CRF] + [D_FLOOR, D_DRIVE2] * 3 + [D_ROLL], KIT)
    s.bass(BA, bar, [B_RIFF] * 16, 'bass')
    s.arp(CH, bar, ['X.x.X.x.X.x.X.x.'] * 16, 'arp', octave=5, vol=30, soft=24)
    s.melody(LD, bar, VERSE_MEL2, 'lead2')
    s.melody(LD, bar + 8, VERSE_MEL, 'lead')
    bar += 16
    # chorus B'
    s.section('chorus', bar)
    s.chords(bar, CHORUS + CHORUS_END)
    s.drums(DR, bar, [D_CRF] + [D_FLOOR] * 6 + [D_FILL] + [D_CRF] + [D_FLOOR] * 6 + [D_ROLL],
            KIT)
    s.bass(BA, bar, [B_PUMP] * 16, 'bass')
    s.chord_hits(CH, bar, ['X..X..X...X...x.'] * 16, stabs, octave=4, vol=40, soft=30)
    s.melody(LD, bar, CHORUS_MEL, 'lead2')
    s.melody(LD, bar + 8, CHORUS_MEL_END, 'lead2')
    bar += 16
    # outro: build-up back into the intro
    s.section('outro', bar)
    s.chords(bar, OUTRO)
    s.drums(DR, bar, [D_CRF] + [D_DRIVE] * 5 + [D_FILL, D_ROLL], KIT)
    s.bass(BA, bar, [B_OCT] * 6 + [B_PUMP] * 2, 'bass')
    s.arp(CH, bar, ['X...x...X...x...'] * 8, 'arp', octave=5, vol=32, soft=24)
    s.melody(LD, bar, OUTRO_MEL, 'lead')
    bar += 8
    return s
