"""Writes FastTracker 2 Extended Modules (format version 0x0104).

Everything is little-endian. The module header is 60 bytes of identification followed by a
276-byte block (counted from offset 60), then the patterns, then the instruments with their
sample headers and delta-encoded sample data.
"""

import math
import struct

import numpy as np

NOTE_OFF = 97


def note_number(name):
    """'C-4' / 'C4' / 'F#3' / 'Bb2' -> XM note number (1 = C-0, 49 = C-4)."""
    names = {'C': 0, 'D': 2, 'E': 4, 'F': 5, 'G': 7, 'A': 9, 'B': 11}
    s = name.replace('-', '')
    semis = names[s[0].upper()]
    rest = s[1:]
    while rest and rest[0] in '#b':
        semis += 1 if rest[0] == '#' else -1
        rest = rest[1:]
    octave = int(rest)
    n = octave * 12 + semis + 1
    if not 1 <= n <= 96:
        raise ValueError(f'note {name} out of range')
    return n


def tuning_for_rate(rate):
    """(relative note, finetune) so that note C-4 plays a sample recorded at `rate` unchanged.

    With relative note 0 and finetune 0, C-4 plays at 8363 Hz; finetune is 1/128 semitone.
    """
    st = 12.0 * math.log2(rate / 8363.0)
    rel = math.floor(st)
    fine = int(round((st - rel) * 128))
    if fine >= 128:
        rel, fine = rel + 1, fine - 128
    if fine > 127:
        fine = 127
    return rel, fine


class Sample:
    """One sample: float data in -1..1, converted to 16-bit (or 8-bit) on writing."""

    def __init__(self, name, data, rate, loop_start=None, loop_len=None, volume=64,
                 panning=128, bits=16):
        self.name = name
        self.data = np.asarray(data, dtype=np.float64)
        self.rate = rate
        self.loop_start = loop_start
        self.loop_len = loop_len
        self.volume = volume
        self.panning = panning
        self.bits = bits
        if loop_start is not None:
            assert loop_len and loop_start + loop_len <= len(self.data), name
        if np.max(np.abs(self.data)) > 1.0:
            raise ValueError(f'sample {name} exceeds full scale')
        self.relnote, self.finetune = tuning_for_rate(rate)

    def encoded(self):
        if self.bits == 16:
            ints = np.round(self.data * 32767.0).astype(np.int64)
            delta = np.diff(ints, prepend=0) & 0xFFFF
            return delta.astype('<u2').tobytes()
        ints = np.round(self.data * 127.0).astype(np.int64)
        delta = np.diff(ints, prepend=0) & 0xFF
        return delta.astype(np.uint8).tobytes()

    def header(self):
        width = 2 if self.bits == 16 else 1
        length = len(self.data) * width
        if self.loop_start is None:
            ls, ll, ltype = 0, 0, 0
        else:
            ls, ll, ltype = self.loop_start * width, self.loop_len * width, 1
        ltype |= 0x10 if self.bits == 16 else 0
        name = self.name.encode('ascii')[:22].ljust(22, b'\0')
        return struct.pack('<IIIBbBBbB', length, ls, ll, self.volume, self.finetune, ltype,
                           self.panning, self.relnote, 0) + name


class Envelope:
    """Volume envelope: points (tick, value 0..64), an optional sustain point index."""

    def __init__(self, points, sustain=None, loop=None):
        assert 1 <= len(points) <= 12
        xs = [p[0] for p in points]
        assert xs == sorted(xs) and xs[0] == 0
        self.points = points
        self.sustain = sustain
        self.loop = loop


class Instrument:
    def __init__(self, name, samples, envelope=None, fadeout=0, keymap=None,
                 vibrato=(0, 0, 0, 0), pan_envelope=None):
        self.name = name
        self.samples = samples if isinstance(samples, list) else [samples]
        self.envelope = envelope
        self.pan_envelope = pan_envelope   # points (tick, 0..64, 32 the channel's own panning)
        self.fadeout = fadeout
        self.keymap = keymap or [0] * 96
        self.vibrato = vibrato

    def encoded(self):
        name = self.name.encode('ascii')[:22].ljust(22, b'\0')
        head = struct.pack('<I', 263) + name + struct.pack('<BHI', 0, len(self.samples), 40)
        head += bytes(self.keymap)
        env = bytearray(48)
        npts, vtype, sus, ls, le = 0, 0, 0, 0, 0
        if self.envelope is not None:
            for i, (x, y) in enumerate(self.envelope.points):
                struct.pack_into('<HH', env, i * 4, x, y)
            npts = len(self.envelope.points)
            vtype = 1
            if self.envelope.sustain is not None:
                vtype |= 2
                sus = self.envelope.sustain
            if self.envelope.loop is not None:
                vtype |= 4
                ls, le = self.envelope.loop
        pan = bytearray(48)
        ppts, ptype, psus, pls, ple = 0, 0, 0, 0, 0
        if self.pan_envelope is not None:
            for i, (x, y) in enumerate(self.pan_envelope.points):
                struct.pack_into('<HH', pan, i * 4, x, y)
            ppts, ptype = len(self.pan_envelope.points), 1
            if self.pan_envelope.sustain is not None:
                ptype |= 2
                psus = self.pan_envelope.sustain
            if self.pan_envelope.loop is not None:
                ptype |= 4
                pls, ple = self.pan_envelope.loop
        head += bytes(env) + bytes(pan)
        head += bytes([npts, ppts, sus, ls, le, psus, pls, ple, vtype, ptype])
        head += bytes(self.vibrato)
        head += struct.pack('<H', self.fadeout)
        head += bytes(22)
        assert len(head) == 263, len(head)
        out = bytearray(head)
        for s in self.samples:
            out += s.header()
        for s in self.samples:
            out += s.encoded()
        return bytes(out)


class Cell:
    __slots__ = ('note', 'ins', 'vol', 'fx', 'param')

    def __init__(self, note=0, ins=0, vol=0, fx=0, param=0):
        self.note, self.ins, self.vol, self.fx, self.param = note, ins, vol, fx, param

    def key(self):
        return (self.note, self.ins, self.vol, self.fx, self.param)

    def packed(self):
        fields = self.key()
        mask = 0
        body = bytearray()
        for bit, v in enumerate(fields):
            if v:
                mask |= 1 << bit
                body.append(v)
        if mask == 0x1F:
            return bytes(body)
        return bytes([0x80 | mask]) + bytes(body)


def pattern_bytes(rows):
    """rows: list of lists of Cell (one per channel)."""
    data = bytearray()
    for row in rows:
        for cell in row:
            data += cell.packed()
    if len(data) > 0xFFFF:
        raise ValueError('pattern too large')
    return struct.pack('<IBHH', 9, 0, len(rows), len(data)) + bytes(data)


def module_bytes(name, orders, patterns, instruments, channels=4, speed=6, bpm=125,
                 restart=0, tracker='KORVANE xm writer'):
    """patterns: list of row lists; orders: list of pattern indices."""
    assert 1 <= len(orders) <= 256
    assert all(0 <= o < len(patterns) for o in orders)
    out = bytearray()
    out += b'Extended Module: '
    out += name.encode('ascii')[:20].ljust(20, b'\0')
    out += b'\x1a'
    out += tracker.encode('ascii')[:20].ljust(20, b' ')
    out += struct.pack('<H', 0x0104)
    out += struct.pack('<IHHHHHHHH', 276, len(orders), restart, channels, len(patterns),
                       len(instruments), 0, speed, bpm)
    out += bytes(orders).ljust(256, b'\0')
    assert len(out) == 336
    for p in patterns:
        out += pattern_bytes(p)
    for ins in instruments:
        out += ins.encoded()
    return bytes(out)
