"""A small composition language on top of the module writer.

A song is four channels of rows (16 rows to a 4/4 bar, 4 rows to a beat). Parts are written
as text and placed bar by bar:

- drums: one character per row ('k' kick, 's' snare, 'h' hat, ... see DRUMS), '.' = nothing
- bass / chords: one character per row, relative to the chord that sounds on that row
  ('R' root, '3' third, '5' fifth, '7' seventh, '8' octave, 'O' fifth below, lower case = soft;
  'X' chord hit, 'x' soft hit, '-' key-off, '.' = nothing)
- melody: tokens 'E5:4' (note, rows), '~:4' (rest); suffixes: 'v' vibrato, '^' glide in from
  the previous note, 'f' fade over its second half, 'd' fall and 'u' rise over its last rows
  (a pitch slide, 2xx / 1xx, going on from its memory), '@40' volume, 'a37' arpeggio (+3, +7)
  held over the note
- bass: besides the degrees, 'g' glides into the root (tone portamento), 'v' and '^' slide the
  sounding note down and up (2xx / 1xx; a run of them goes on from the effect's memory)
"""

import re

from xmwriter import Cell, NOTE_OFF, module_bytes, note_number

ROWS_PER_BAR = 16
TOKEN = re.compile(r'([A-G][#b]?\d|~)(?::(\d+))?([v^fdu]*)(?:@(\d+))?(?:a(\d)(\d))?([v^fdu]*)')
PATTERN_ROWS = 64
# The house mix: the lead sits under the band (a module's lead carries a fifth to a quarter of the
# power, not half of it) and the bass above it; both scale the volumes the parts write.
LEAD_MIX = 0.72
BASS_MIX = 1.2

CHORD_TONES = {
    '': (0, 4, 7), 'm': (0, 3, 7), '7': (0, 4, 7, 10), 'm7': (0, 3, 7, 10),
    'maj7': (0, 4, 7, 11), 'sus4': (0, 5, 7), 'sus2': (0, 2, 7), 'add9': (0, 4, 7, 14),
    'm9': (0, 3, 7, 14), '5': (0, 7, 12),
}
PITCH = {'C': 0, 'D': 2, 'E': 4, 'F': 5, 'G': 7, 'A': 9, 'B': 11}


def parse_chord(sym):
    """'F#m7/C#' -> (root pitch class, quality, tones, bass pitch class)."""
    bass = None
    if '/' in sym:
        sym, b = sym.split('/')
        bass = PITCH[b[0]] + (1 if b[1:2] == '#' else -1 if b[1:2] == 'b' else 0)
    root = PITCH[sym[0]]
    q = sym[1:]
    if q[:1] == '#':
        root += 1
        q = q[1:]
    elif q[:1] == 'b':
        root -= 1
        q = q[1:]
    root %= 12
    if bass is not None:
        bass %= 12
    return root, q, CHORD_TONES[q], root if bass is None else bass


SHARP_NAMES = ['C', 'C#', 'D', 'D#', 'E', 'F', 'F#', 'G', 'G#', 'A', 'A#', 'B']


def transpose_chords(bars_text, semitones):
    """The same chord symbols moved by `semitones` (spelt with sharps)."""
    def move(sym):
        root, q, tones, bass = parse_chord(sym)
        out = SHARP_NAMES[(root + semitones) % 12] + q
        if '/' in sym:
            out += '/' + SHARP_NAMES[(bass + semitones) % 12]
        return out
    return [' '.join(move(c) for c in bar_text.split()) for bar_text in bars_text]


def bars_char(bar, bars, row):
    """The character of bar patterns (as bar_cells reads them) at an absolute row."""
    i, r = divmod(row - bar * ROWS_PER_BAR, ROWS_PER_BAR)
    return bars[i].replace(' ', '')[r]


def bar_cells(bar, bars):
    """(row, character) for every cell of bar patterns of 16 characters (spaces ignored),
    starting at bar `bar`."""
    for i, pat in enumerate(bars):
        pat = pat.replace(' ', '')
        assert len(pat) == ROWS_PER_BAR, pat
        for r, c in enumerate(pat):
            yield (bar + i) * ROWS_PER_BAR + r, c


class Song:
    def __init__(self, title, channels=4):
        self.title = title
        self.channels = channels
        self.cells = [dict() for _ in range(channels)]
        self.instruments = []
        self.ins_index = {}
        self.chord_at = {}       # row -> chord symbol
        self.length = 0          # rows
        self.marks = []          # (section name, first row)
        self.lead_notes = []     # (row, note) of every composed lead note (echoes left out)
        self.tones = {}          # instrument key -> semitones it sounds above the played note
        self.gain = 1.0          # scales every volume written from here on
        self.level = 1.0         # scales every sample added from here on (to below full scale)
        self.lead_mix = LEAD_MIX  # scales the lead's volumes

    # --- instruments --------------------------------------------------------------------------
    def add(self, key, instrument):
        if self.level != 1.0:
            for smp in instrument.samples:
                peak = float(max(abs(smp.data.max()), abs(smp.data.min())))
                if peak > 0:
                    smp.data = smp.data * min(self.level, 0.99 / peak)
        self.instruments.append(instrument)
        self.ins_index[key] = len(self.instruments)
        self.tones[key] = getattr(instrument, 'tones', (0,))
        return self.ins_index[key]

    def section(self, name, bar):
        self.marks.append((name, bar * ROWS_PER_BAR))

    def ins(self, key):
        return self.ins_index[key]

    # --- low level ----------------------------------------------------------------------------
    def put(self, ch, row, note=0, ins=0, vol=None, fx=0, param=0, keep=False):
        c = self.cells[ch].get(row)
        if c is None:
            c = Cell()
            self.cells[ch][row] = c
        elif keep and (c.note or c.fx):
            return c
        if note:
            c.note = note
        if ins:
            c.ins = ins
        if vol is not None:
            c.vol = 0x10 + max(0, min(64, int(round(vol * self.gain))))
        if fx or param:
            c.fx, c.param = fx, param
        self.length = max(self.length, row + 1)
        return c

    def fx(self, ch, row, fx, param):
        c = self.cells[ch].get(row)
        if c is None:
            c = Cell()
            self.cells[ch][row] = c
        c.fx, c.param = fx, param
        self.length = max(self.length, row + 1)

    def pan_sweep(self, ch, row, rows, start, end):
        """Moves the channel's panning from `start` to `end` (0-255) over `rows` rows, in the
        volume column of every row that has no volume of its own."""
        for k in range(rows):
            p = start + (end - start) * k / max(1, rows - 1)
            c = self.cells[ch].get(row + k) or self.put(ch, row + k)
            if c.vol == 0:
                c.vol = 0xC0 + max(0, min(15, int(round(p / 16))))

    # --- harmony ------------------------------------------------------------------------------
    def chords(self, bar, bars_text):
        """bars_text: list of strings, one per bar; a string may hold several chords."""
        for i, bar_text in enumerate(bars_text):
            syms = bar_text.split()
            step = ROWS_PER_BAR // len(syms)
            for j, s in enumerate(syms):
                for r in range(step):
                    self.chord_at[(bar + i) * ROWS_PER_BAR + j * step + r] = s
        self.length = max(self.length, (bar + len(bars_text)) * ROWS_PER_BAR)

    def chord(self, row):
        return parse_chord(self.chord_at[row])

    # --- parts --------------------------------------------------------------------------------
    def drums(self, ch, bar, bars, kit):
        """bars: list of 16-character strings; kit: char -> (instrument key, note, volume)."""
        for row, c in bar_cells(bar, bars):
            if c == '.':
                continue
            key, note, vol, *fx = kit[c]
            self.put(ch, row, note_number(note), self.ins(key), vol, *fx)

    def degree_note(self, row, ch_char, octave):
        root, q, tones, bass = self.chord(row)
        base = 12 * octave + 1
        lo = ch_char.upper()
        if lo == 'R':
            pc = bass
            n = base + pc
        elif lo == '3':
            n = base + root + tones[1]
        elif lo == '5':
            n = base + root + 7
        elif lo == '7':
            # a triad has no seventh: its octave takes the place
            n = base + root + (tones[3] if len(tones) > 3 else 12)
        elif lo == '8':
            n = base + bass + 12
        elif lo == 'O':
            n = base + root + 7 - 12
        elif lo == '2':
            n = base + root + 2
        else:
            raise ValueError(ch_char)
        return n

    def bass(self, ch, bar, bars, key, octave=2, vol=48, soft=30, glide=0x30, slide=0x08):
        if key.startswith('bass'):
            vol, soft = min(64, vol * BASS_MIX), min(64, soft * BASS_MIX)
        for row, c in bar_cells(bar, bars):
            if c == '.':
                continue
            if c in 'v^':
                # the sounding note slides (a fill); the rows after the first go on from memory
                effect = 0x2 if c == 'v' else 0x1
                held = self.cells[ch].get(row - 1)
                self.fx(ch, row, effect, 0 if held is not None and held.fx == effect else slide)
                continue
            if c == '-':
                self.put(ch, row, NOTE_OFF)
                continue
            if c in 'gG':
                # glide into the root from the note before (tone portamento lands on it)
                self.put(ch, row, self.degree_note(row, 'R', octave), 0,
                         soft if c == 'g' else vol, 0x3, glide)
                continue
            n = self.degree_note(row, c, octave)
            self.put(ch, row, n, self.ins(key), soft if c.islower() else vol)

    def chord_hits(self, ch, bar, bars, keys, octave=4, vol=40, soft=24, hold=False):
        """Chord-sample hits: keys maps quality -> instrument key (root played as the note).

        With `hold` (pads), a hit on the chord that already sounds is left out, so the pad
        swells once per chord and sustains.
        """
        held = None
        hits = []
        for row, c in bar_cells(bar, bars):
            if c == '.':
                continue
            if c == '-':
                self.put(ch, row, NOTE_OFF)
                held = None
                continue
            if hold and self.chord_at[row] == held:
                continue
            hits.append(row)
            held = self.chord_at[row]
            root, q, tones, b = self.chord(row)
            self.put(ch, row, 12 * octave + 1 + root, self.ins(keys[q]),
                     vol if c == 'X' else soft)
            if hold and len(hits) > 1:
                # a held pad breathes out into the next chord: a volume slide on its last rows
                for k in (2, 1):
                    cell = self.cells[ch].get(row - k)
                    if row - k > hits[-2] + 2 and (cell is None or not (cell.note or cell.fx or cell.param)):
                        self.fx(ch, row - k, 0xA, 0x01)
            if not hold:
                # a stab is cut short by a volume slide on the rows after it (a gated stab),
                # until the next hit
                for k in range(1, 4):
                    nxt = self.cells[ch].get(row + k)
                    if row + k >= (bar + len(bars)) * ROWS_PER_BAR or (nxt is not None and nxt.note):
                        break
                    if bars_char(bar, bars, row + k) != '.':
                        break
                    if nxt is None or not (nxt.fx or nxt.param):
                        self.fx(ch, row + k, 0xA, 0x04 if k == 1 else 0x08)

    def arp(self, ch, bar, bars, key, octave=4, vol=36, soft=24):
        """Arpeggiated chords on one instrument: 0xy on every row the chord is held."""
        held = None
        for row, c in bar_cells(bar, bars):
            if c == '-':
                self.put(ch, row, NOTE_OFF)
                held = None
                continue
            root, q, tones, b = self.chord(row)
            x, y = (tones[1] - tones[0]), (tones[2] - tones[0])
            if c in 'Xx':
                held = root
                self.put(ch, row, 12 * octave + 1 + root, self.ins(key),
                         vol if c == 'X' else soft, 0x0, x * 16 + y)
            elif held is not None:
                if root != held:
                    # chord changed under a held note: retrigger on the new root
                    held = root
                    self.put(ch, row, 12 * octave + 1 + root, self.ins(key), None,
                             0x0, x * 16 + y)
                else:
                    self.fx(ch, row, 0x0, x * 16 + y)

    def melody(self, ch, bar, text, key, vol=44, echo=True, vib=None, glide=0x18,
               echo_vol=0.4, transpose=0, fall=0x0C):
        if key.startswith('lead'):
            vol = vol * self.lead_mix
        tokens = text.split()
        row = bar * ROWS_PER_BAR
        prev = None
        events = []
        for t in tokens:
            if t == '|':
                assert (row - bar * ROWS_PER_BAR) % ROWS_PER_BAR == 0, (text, row)
                continue
            m = TOKEN.fullmatch(t)
            if not m:
                raise ValueError(t)
            name, dur, f1, v, ax, ay, f2 = m.groups()
            dur = int(dur or 2)
            flags = (f1 or '') + (f2 or '')
            events.append((row, dur, name, flags, int(v) * (self.lead_mix if key.startswith('lead') else 1) if v else vol,
                           (int(ax), int(ay)) if ax else None))
            row += dur
        for i, (r, dur, name, flags, v, arp) in enumerate(events):
            if name == '~':
                continue
            n = note_number(name) + transpose
            if key.startswith('lead'):
                self.lead_notes.append((r, n))
            if '^' in flags and prev is not None:
                self.put(ch, r, n, 0, v, 0x3, glide)
                if dur > 1:
                    self.fx(ch, r + 1, 0x3, 0)      # on at the same speed: 300
            else:
                self.put(ch, r, n, self.ins(key), v)
            if arp:
                for k in range(dur):
                    self.fx(ch, r + k, 0x0, arp[0] * 16 + arp[1])
            if 'v' in flags:
                # the Amiga table makes vibrato deeper as the pitch rises: about +-15 cents
                # for 52 around C-5 and for 51 from G-5 up
                depth = vib if vib is not None else (0x52 if n < note_number('G5') else 0x51)
                for k in range(2, dur):
                    self.fx(ch, r + k, 0x4, depth)
            for flag, effect in (('d', 0x2), ('u', 0x1)):
                if flag in flags:
                    # a fall (or a rise) over the note's last rows: 2xx once, then its memory
                    first = r + max(1, dur - max(2, dur // 3))
                    for k in range(first, r + dur):
                        self.fx(ch, k, effect, fall if k == first else 0)
            if 'f' in flags:
                # fade over the second half of the note, down 1 a tick: a volume slide (A01)
                # where the effect column is free, else in the volume column
                for k in range(max(2, dur // 2), dur):
                    c = self.cells[ch].get(r + k) or self.put(ch, r + k)
                    if c.fx or c.param:
                        c.vol = 0x61
                    else:
                        c.fx, c.param = 0xA, 0x01
            prev = n
            # a rest after the note: release, with an echo of the note when it has room
            nxt = events[i + 1] if i + 1 < len(events) else None
            if nxt is not None and nxt[2] == '~':
                rest = nxt[1]
                end = r + dur
                if echo and rest >= 3 and v >= 20:
                    # the echo: the note again, quieter, delayed half a row by EDx (a dotted
                    # eighth after the note's end when the rest has room for two)
                    self.put(ch, end, NOTE_OFF)
                    self.put(ch, end + 1, n, self.ins(key), int(v * echo_vol), 0xE, 0xD3)
                    self.put(ch, end + 2, 0, 0, None, 0xE, 0xC3)
                    if rest >= 6:
                        self.put(ch, end + 4, n, self.ins(key), int(v * echo_vol * 0.5),
                                 0xE, 0xD3)
                        self.put(ch, end + 5, 0, 0, None, 0xE, 0xC3)
                else:
                    self.put(ch, end, NOTE_OFF)
        return row

    def swing(self, first_bar, bars, long=7, short=5):
        """Rows alternately `long` and `short` ticks (a swung sixteenth at the tempo of their
        mean) over the bars, by Fxx on every row in a channel whose effect column is free
        there (the bass's first, the lead's last); a row where every column is taken keeps
        the speed of the row before it."""
        for row in range(first_bar * ROWS_PER_BAR, (first_bar + bars) * ROWS_PER_BAR):
            speed = long if row % 2 == 0 else short
            for ch in (1, 0, 2, 3):
                c = self.cells[ch].get(row)
                if c is None or not (c.fx or c.param):
                    self.fx(ch, row, 0xF, speed)
                    break
        # straight again after the swung bars
        row = (first_bar + bars) * ROWS_PER_BAR
        for ch in (1, 0, 2, 3):
            c = self.cells[ch].get(row)
            if c is None or not (c.fx or c.param):
                self.fx(ch, row, 0xF, 6)
                break

    # --- output -------------------------------------------------------------------------------
    def build(self):
        total = -(-self.length // PATTERN_ROWS) * PATTERN_ROWS
        patterns, index, orders = [], {}, []
        for start in range(0, total, PATTERN_ROWS):
            rows = []
            for r in range(start, start + PATTERN_ROWS):
                rows.append([self.cells[ch].get(r, Cell()) for ch in range(self.channels)])
            key = tuple(tuple(c.key() for c in row) for row in rows)
            if key not in index:
                index[key] = len(patterns)
                patterns.append(rows)
            orders.append(index[key])
        return orders, patterns

    def module(self):
        """The module; with `credits` (tracker name, then one line per sample) the tracker
        field and the sample names carry them, as a scene module's sample list does."""
        orders, patterns = self.build()
        credits = getattr(self, 'credits', None)
        tracker = 'KORVANE xm writer'
        if credits:
            tracker, lines = credits[0], list(credits[1:])
            for ins in self.instruments:
                for smp in ins.samples:
                    smp.name = lines.pop(0) if lines else ''
        return module_bytes(self.title.lower(), orders, patterns, self.instruments, tracker=tracker)

    def seconds(self, bpm, speed=6):
        return self.length * speed * 2.5 / bpm
