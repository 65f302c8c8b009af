#!/usr/bin/python3
"""The tune generator's checks of form and colour, on small songs written for the fault: two
tunes of one form, a hook that changes a note where it comes back, chords that play over the
lead instead of answering it, a band that starts all at once, a tune without the slides its
check asks for (patterns only), and a held note that keeps one colour (rendered by xmp)."""
import os
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "music", "xm"))
sys.path.insert(0, os.path.join(ROOT, "tools", "music"))
import analyse  # noqa: E402
import make  # noqa: E402
import synth  # noqa: E402
from song import Song  # noqa: E402

DR, BA, CH, LD = 0, 1, 2, 3
HOOK = 'C5:2 E5:2 G5:2 E5:2 C5:4 ~:4 | D5:2 F5:2 A5:4 G5:4 ~:4'
OTHER = 'E5:4 D5:4 C5:4 ~:4 | G4:4 A4:4 B4:4 ~:4'


def song(sections, lead=None, answers=None, entries=None, bass=None):
    """A song of `sections` (name, bars); `lead` (bar -> melody), chord hits `answers`
    (bar -> 16-character bar patterns), `entries` (bar -> one bar of drums), `bass`
    (bar -> bass bar patterns)."""
    s = Song('fixture')
    s.add('kick', synth.one_shot('kick', [0.0, 0.5, 0.0]))
    s.add('hat', synth.one_shot('hihat', [0.0, 0.3, 0.0]))
    for key in ('bass', 'lead', 'bell'):
        s.add(key, synth.one_shot(key, [0.0, 0.4, 0.0]))
    s.add('pad', synth.et_chord('pad major', '', harmonics=4))
    bar = 0
    for name, bars in sections:
        s.section(name, bar)
        s.chords(bar, ['C'] * bars)
        bar += bars
    for b, text in (lead or {}).items():
        s.melody(LD, b, text, 'lead', echo=False)
    for b, pats in (answers or {}).items():
        s.chord_hits(CH, b, pats, {'': 'pad'})
    for b, pat in (entries or {}).items():
        s.drums(DR, b, [pat], {'k': ('kick', 'C4', 50), 'h': ('hat', 'C4', 30)})
    for b, pats in (bass or {}).items():
        s.bass(BA, b, pats, 'bass')
    return s


def failures(s, about, **check):
    """The check's failures of the song that speak of `about`."""
    bad = make.check_form('fixture', analyse.pattern_stats(s), dict(make.TUNE_CHECKS, **check))
    return [b for b in bad if about in b]


class Forms(unittest.TestCase):
    def results(self, forms):
        out = []
        for sections in forms:
            out.append({'rms': -19.0, 'form': analyse.form(song(sections))})
        return out

    def test_two_tunes_of_one_form_or_one_length_fail_the_set(self):
        a = [('intro', 4), ('verse', 16), ('chorus', 16), ('outro', 4)]
        renamed = [('build', 4), ('theme', 16), ('bridge', 16), ('coda', 4)]
        other = [('intro', 8), ('verse', 16), ('chorus', 16), ('verse', 8), ('chorus', 16)]
        longer = [('intro', 4), ('verse', 16), ('chorus', 16), ('break', 8), ('outro', 4)]
        same_length = [('intro', 8), ('verse', 16), ('chorus', 12), ('verse', 4)]
        cases = [
            ([a, other, longer], []),
            ([a, renamed], ['same form ABCD', 'both 40 bars']),
            ([a, same_length], ['both 40 bars']),
        ]
        for forms, expected in cases:
            with self.subTest(forms=forms):
                bad = make.check_set(self.results(forms))
                self.assertEqual(len(bad), len(expected), bad)
                for text, message in zip(expected, bad):
                    self.assertIn(text, message)


class Hook(unittest.TestCase):
    def test_the_hook_must_come_back_note_for_note_in_two_sections(self):
        four = [('verse', 4), ('chorus', 4), ('verse', 4), ('chorus', 4)]
        moved = HOOK.replace('A5:4 G5:4', 'A5:4 F5:4')
        later = HOOK.replace('C5:4 ~:4', 'C5:5 ~:3')
        cases = [
            ('heard three times', four, {4: HOOK, 8: OTHER, 12: HOOK, 14: HOOK}, True),
            ('one note changed', four, {4: HOOK, 8: OTHER, 12: moved, 14: HOOK}, False),
            ('one note held a row longer', four, {4: HOOK, 8: OTHER, 12: later, 14: HOOK}, False),
            ('three times in one section', [('verse', 4), ('chorus', 12)],
             {0: OTHER, 4: HOOK + ' | ' + HOOK, 8: HOOK}, False),
        ]
        for label, sections, lead, ok in cases:
            with self.subTest(label):
                bad = failures(song(sections, lead=lead), 'note for note')
                self.assertEqual(not bad, ok, bad)


class CallAndResponse(unittest.TestCase):
    CALL = ('C5:2 E5:2 G5:2 E5:4 ~:6 | ~:10 D5:2 F5:2 A5:2 | ' * 4).rstrip(' |')

    def test_the_chords_answer_in_the_lead_s_rests(self):
        answer = ['............X.x.', 'X..X..x.........'] * 4
        over = ['X...X...X...X...', 'X.......X.......'] * 4
        few = ['................', 'X..X............'] + ['................'] * 6
        cases = [('answers in the rests', answer, True), ('chords over the lead', over, False),
                 ('a single answer', few, False)]
        for label, hits, ok in cases:
            with self.subTest(label):
                s = song([('intro', 2), ('verse', 8), ('chorus', 2)], lead={2: self.CALL,
                                                                          10: 'C5:8 ~:8 | C5:8 ~:8'},
                         answers={2: hits})
                bad = failures(s, 'answer', answers={'verse': 4})
                self.assertEqual(not bad, ok, bad)


class Build(unittest.TestCase):
    def test_the_band_enters_a_layer_at_a_time_over_the_opening(self):
        pads = {0: ['X...............'] * 16}
        staggered = song([('build', 16), ('verse', 4)], answers=pads,
                         entries={4: 'h...h...h...h...', 8: 'k.......k.......'},
                         bass={11: ['R...............']}, lead={14: 'C5:4 ~:12'})
        at_once = song([('build', 16), ('verse', 4)], answers=pads,
                       entries={0: 'k...h...h...h...'}, bass={0: ['R...............']},
                       lead={0: 'C5:4 ~:12'})
        short = song([('build', 16), ('verse', 4)], answers=pads,
                     entries={1: 'h...h...h...h...', 2: 'k.......k.......'},
                     bass={3: ['R...............']}, lead={4: 'C5:4 ~:12'})
        for label, s, ok in (('staggered', staggered, True), ('all at once', at_once, False),
                             ('over four bars', short, False)):
            with self.subTest(label):
                bad = failures(s, 'opening', build_bars_min=12)
                self.assertEqual(not bad, ok, bad)


class Slides(unittest.TestCase):
    def test_pitch_slides_and_their_memory_where_the_check_asks(self):
        sliding = song([('verse', 4)], bass={0: ['R.....8vvv..R.^^'] * 4},
                       lead={0: 'C5:8d ~:8 | E5:8u ~:8 | C5:8 ~:8 | C5:8 ~:8'})
        plain = song([('verse', 4)], bass={0: ['R.....8.....R...'] * 4},
                     lead={0: 'C5:8 ~:8 | E5:8 ~:8 | C5:8 ~:8 | C5:8 ~:8'})
        effects = analyse.pattern_stats(sliding)['effects']
        # a run of slide rows: the effect once with its speed, then 00 (its memory)
        self.assertEqual((effects['slide down'], effects['slide up']), (4 * 3 + 2, 4 * 2 + 2))
        self.assertEqual(effects['slide memory'], 4 * (2 + 1) + 2)
        ask = {'pitch slide': 16, 'slide memory': 10}
        self.assertEqual(failures(sliding, 'effects', slides=ask), [])
        self.assertEqual(len(failures(plain, 'effects', slides=ask)), 2)


class Movement(unittest.TestCase):
    def test_a_held_note_must_grow_darker(self):
        s = Song('fixture')
        steady = [(1, 1, 0, synth.spec_saw, 24, 0.3, 1.0)]
        s.add('pad flat', synth.looped_instrument('pad flat', 64, steady, envelope=synth.env_pad()))
        s.add('pad', synth.et_chord('pad major', '', harmonics=16, rolloff=0.8, open_up=1.1))
        s.add('lead', synth.pwm_lead('lead pulse', cycles=256, lo=0.34, hi=0.5))
        s.section('verse', 0)
        s.chords(0, ['C'])
        s.put(CH, 0, 49, s.ins('pad flat'), 40)
        s.put(CH, 4, 49, s.ins('pad'), 40)
        s.put(LD, 8, 68, s.ins('lead'), 40)
        with analyse.tempdir() as tmp:
            moved = {k: m for k, _, m in analyse.movement(s, tmp)}
        self.assertEqual(set(moved), {'pad flat', 'pad', 'lead'})
        self.assertLess(abs(moved['pad flat']), 0.1)
        bad = make.check_movement('fixture', {'movement': [(k, 49, m) for k, m in moved.items()]})
        self.assertEqual(len(bad), 1, bad)
        self.assertIn('pad flat', bad[0])


if __name__ == '__main__':
    unittest.main()
