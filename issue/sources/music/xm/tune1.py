"""Tune 1, "Chrome Horizon" by Vektor: bright synth-pop chip anthem in C major, 125 BPM.

Form (bars): intro 8 | verse 16 | chorus 16 | break 8 | verse' 16 | chorus' 16 | tag 4 -> intro.
Channels: 1 drums, 2 bass, 3 arpeggio / chord stabs / pad, 4 lead.
"""

import synth
from song import Song
from synth import KIT

TITLE = 'Chrome Horizon'
BPM = 125

KEY = (0, 'major', ())

DR, BA, CH, LD = 0, 1, 2, 3

D_HATS = 'h.h.h.h.h.h.h.hH'
D_HALF = 'k...h...k...h..h'
D_BEAT = 'k.H.s.h.k.kHs.hg'
D_BEAT2 = 'k.h.s.hkk.h.s.ho'
D_FILL = 'k.h.s.s.t.t.m.l.'
D_FILL2 = 's.s.sssstttmmmll'
D_CRASH = 'c...s.h.k.khs.h.'

B_OCT = 'R.8.R.8.R.8.R.8.'
B_DRIVE = 'R.RrR.R.R.RrR.8.'
B_SYNC = 'R..R..8.R..R..5.'
B_LONG = 'R.......5.......'

VERSE = ['C', 'G', 'Am', 'F', 'C', 'G', 'Am', 'F G']
CHORUS = ['F', 'G', 'Em', 'Am', 'F', 'G', 'C', 'C']
CHORUS_END = ['F', 'G', 'Em', 'Am', 'F', 'G', 'C', 'G']
BREAK = ['Am', 'F', 'C', 'G', 'Am', 'F', 'Dm', 'G']

VERSE_MEL = (
    'E5:4 G5:2 E5:2 D5:4 C5:4 | D5:6 B4:2 G4:4 ~:4 | C5:4 E5:2 D5:2 C5:4 A4:4 | '
    'A4:4 C5:4 F5:6 E5:2 | E5:4 G5:2 E5:2 D5:4 C5:4 | D5:4 G5:4 B5:6 A5:2 | '
    'A5:4 G5:2 E5:2 C5:4 E5:4 | D5:4 C5:4 D5:8v'
)
VERSE_MEL2 = (
    'E5:2 E5:2 G5:2 E5:2 D5:2 C5:2 D5:2 E5:2 | D5:6 B4:2 G4:2 A4:2 B4:4 | '
    'C5:4 E5:2 A5:2 G5:4 E5:4 | F5:6 E5:2 C5:4 A4:4 | E5:2 E5:2 G5:2 E5:2 D5:2 C5:2 D5:2 E5:2 | '
    'D5:4 G5:4 B5:6 C6:2 | D6:4 C6:2 A5:2 E5:4 G5:4 | A5:4 F5:4 D5:8v'
)
CHORUS_MEL = (
    'C6:2 C6:2 A5:4 C6:4 A5:2 G5:2 | B5:6 G5:2 D5:8v | E5:2 G5:2 B5:4 G5:2 E5:2 G5:4 | '
    'A5:12a37 ~:4 | C6:2 C6:2 A5:4 C6:4 D6:4 | D6:6 C6:2 B5:4 G5:4 | '
    'C6:4 G5:2 E5:2 G5:4 E5:2 D5:2 | C5:12a47 ~:4'
)
CHORUS_MEL_END = (
    'C6:2 C6:2 A5:4 C6:4 A5:2 G5:2 | B5:6 G5:2 D5:8v | E5:2 G5:2 B5:4 G5:2 E5:2 G5:4 | '
    'A5:12v ~:4 | C6:2 C6:2 A5:4 C6:4 D6:4 | D6:6 C6:2 B5:4 D6:4 | '
    'E6:4 D6:2 C6:2 G5:4 E5:2 D5:2 | D5:4 B4:4 G4:8v'
)
CHORUS_MEL_B = (
    'A5:2 C6:2 F6:4 C6:4 A5:2 C6:2 | B5:6 G5:2 D6:8v | E6:2 D6:2 B5:4 G5:2 B5:2 E6:4 | '
    'A5:12a37 ~:4 | C6:2 C6:2 A5:4 C6:4 F6:4 | E6:4 D6:2 C6:2 B5:4 D6:4 | '
    'C6:4 E6:2 D6:2 C6:4 G5:2 E5:2 | C6:12a47 ~:4'
)
BREAK_MEL = (
    'A5:6 G5:2 E5:4 ~:4 | F5:6 E5:2 C5:4 ~:4 | E5:6 D5:2 C5:4 G4:4 | B4:8 D5:4 ~:4 | '
    'C5:6 B4:2 A4:4 ~:4 | A4:4 C5:4 F5:4 ~:4 | F5:6 E5:2 D5:4 ~:4 | B4:4 D5:4 G5:4 ~:4'
)


def build():
    synth.rng_reset(1)
    s = Song(TITLE)
    synth.drum_kit(s, kick_args={'f_start': 160.0, 'f_end': 50.0})
    s.add('bass', synth.bass_synth('bass saw', harmonics=40, rolloff=0.3, sub=0.5))
    s.add('arp', synth.lead_pwm('arp square', harmonics=12, cycles=100, pan=96,
                                env=synth.env_lead(attack=1, hold=44, release=6)))
    s.add('lead', synth.lead_pwm('lead pulse', harmonics=14, cycles=160, pan=160))
    s.add('lead2', synth.lead_saw('lead saw', harmonics=12, cycles=200, pan=160,
                                  octave_gain=0.25))
    s.add('stab', synth.chord_sample('stab major', '', harmonics=12, n=64, cycles=120,
                                     env=synth.env_pluck(28), pan=96, rolloff=0.4))
    s.add('stabm', synth.chord_sample('stab minor', 'm', harmonics=12, n=64, cycles=120,
                                      env=synth.env_pluck(28), pan=96, rolloff=0.4))
    s.add('pad', synth.chord_sample('pad major', '', harmonics=7, pan=96))
    s.add('padm', synth.chord_sample('pad minor', 'm', harmonics=7, pan=96))
    stabs = {'': 'stab', 'm': 'stabm'}
    pads = {'': 'pad', 'm': 'padm'}

    bar = 0
    # intro: arpeggios and hats, then the beat comes in
    s.section('intro', bar)
    s.chords(bar, VERSE)
    s.drums(DR, bar, [D_HATS] * 3 + [D_HALF] + [D_HALF] * 3 + [D_FILL], KIT)
    s.arp(CH, bar, ['X...............'] * 8, 'arp', octave=4, vol=34)
    s.bass(BA, bar, [B_LONG] * 4 + [B_OCT] * 4, 'bass')
    s.chord_hits(LD, bar, ['X...............'] * 8, pads, octave=4, vol=26, hold=True)
    s.fx(DR, 0, 0xF, BPM)
    bar += 8
    # verse
    s.section('verse', bar)
    s.chords(bar, VERSE * 2)
    s.drums(DR, bar, ['c...s.h.k.khs.h.'] + [D_BEAT] * 6 + [D_BEAT2] +
            [D_BEAT] * 7 + [D_FILL], KIT)
    s.bass(BA, bar, [B_OCT] * 16, 'bass')
    s.arp(CH, bar, ['X.......x.......'] * 16, 'arp', octave=4, vol=36, soft=28)
    s.melody(LD, bar, VERSE_MEL, 'lead')
    s.melody(LD, bar + 8, VERSE_MEL2, 'lead')
    bar += 16
    # chorus
    s.section('chorus', bar)
    s.chords(bar, CHORUS * 2)
    s.drums(DR, bar, [D_CRASH] + [D_BEAT] * 6 + [D_FILL] + [D_CRASH] + [D_BEAT] * 6 +
            [D_FILL2], KIT)
    s.bass(BA, bar, [B_DRIVE] * 16, 'bass')
    s.chord_hits(CH, bar, ['X..X..X...X..x..'] * 16, stabs, octave=4, vol=40, soft=30)
    s.melody(LD, bar, CHORUS_MEL, 'lead2')
    s.melody(LD, bar + 8, CHORUS_MEL_B, 'lead2')
    bar += 16
    # break: pads, long bass, the lead alone with its echo
    s.section('break', bar)
    s.chords(bar, BREAK)
    s.drums(DR, bar, ['c...............'] + ['................'] * 3 +
            [D_HALF] * 3 + [D_FILL2], KIT)
    s.bass(BA, bar, [B_LONG] * 8, 'bass')
    s.chord_hits(CH, bar, ['X...............'] * 8, pads, octave=4, vol=40, hold=True)
    s.melody(LD, bar, BREAK_MEL, 'lead', vol=40, echo_vol=0.5)
    bar += 8
    # verse again, busier
    s.section('verse', bar)
    s.chords(bar, VERSE * 2)
    s.drums(DR, bar, [D_CRASH] + [D_BEAT, D_BEAT2] * 3 + [D_FILL] +
            [D_CRASH] + [D_BEAT, D_BEAT2] * 3 + [D_FILL2], KIT)
    s.bass(BA, bar, [B_SYNC, B_OCT] * 8, 'bass')
    s.arp(CH, bar, ['X...x...X...x...'] * 16, 'arp', octave=5, vol=32, soft=24)
    s.melody(LD, bar, VERSE_MEL2, 'lead2')
    s.melody(LD, bar + 8, VERSE_MEL, 'lead')
    bar += 16
    # last chorus
    s.section('chorus', bar)
    s.chords(bar, CHORUS + CHORUS_END)
    s.drums(DR, bar, [D_CRASH] + [D_BEAT2] * 6 + [D_FILL] + [D_CRASH] + [D_BEAT2] * 6 +
            [D_FILL2], KIT)
    s.bass(BA, bar, [B_DRIVE] * 16, 'bass')
    s.chord_hits(CH, bar, ['X..X..X...X..x..'] * 16, stabs, octave=4, vol=40, soft=30)
    s.melody(LD, bar, CHORUS_MEL, 'lead2')
    s.melody(LD, bar + 8, CHORUS_MEL_END, 'lead2')
    bar += 16
    # tag: back to the intro's C
    s.section('tag', bar)
    s.chords(bar, ['F', 'G', 'F', 'G'])
    s.drums(DR, bar, [D_CRASH, D_BEAT, D_BEAT, D_FILL2], KIT)
    s.bass(BA, bar, [B_OCT] * 3 + ['R.R.R.R.8.8.8.8.'], 'bass')
    s.chord_hits(CH, bar, ['X.......X.......'] * 4, pads, octave=4, vol=36, hold=True)
    s.melody(LD, bar, 'C6:8v A5:4 G5:4 | G5:12vf ~:4 | C6:8v D6:4 C6:4 | B5:8v D6:4 ~:4', 'lead2')
    bar += 4
    return s
