"""Lettering for the panel: the reader font's capitals and digits for the
plates and keys, and a small 5-row face for the tab labels.

Both are hand-drawn pixel tables (reader_glyphs.py and SMALL below); the
strings are set proportionally, each letter trimmed to its own columns.
"""

import numpy as np

import reader_glyphs

# Small capitals for the tabs, 5 rows tall.
SMALL = {
    "C": [".###", "#...", "#...", "#...", ".###"],
    "E": ["####", "#...", "###.", "#...", "####"],
    "H": ["#..#", "#..#", "####", "#..#", "#..#"],
    "I": ["###", ".#.", ".#.", ".#.", "###"],
    "L": ["#...", "#...", "#...", "#...", "####"],
    "M": ["#...#", "##.##", "#.#.#", "#...#", "#...#"],
    "P": ["###.", "#..#", "###.", "#...", "#..."],
    "R": ["###.", "#..#", "###.", "#.#.", "#..#"],
    "S": [".###", "#...", ".##.", "...#", "###."],
    "T": ["###", ".#.", ".#.", ".#.", ".#."],
    "U": ["#..#", "#..#", "#..#", "#..#", ".##."],
}


def _mask(rows):
    return np.array([[c == "#" for c in r] for r in rows], dtype=np.uint8)


def _trimmed(m):
    cols = np.nonzero(m.any(axis=0))[0]
    return m[:, cols[0]:cols[-1] + 1]


def _set(cells, gap, space):
    h = max(c.shape[0] for c in cells if c is not None)
    widths = [space if c is None else c.shape[1] for c in cells]
    out = np.zeros((h, sum(widths) + gap * (len(cells) - 1)), dtype=np.uint8)
    x = 0
    for c, w in zip(cells, widths):
        if c is not None:
            out[:, x:x + w] = c
        x += w + gap
    return out


def plate_mask(text, gap=1, space=4):
    """A string in the reader font's capitals (8 rows tall)."""
    table = reader_glyphs.parse(reader_glyphs.GLYPHS)
    return _set([None if ch == " " else _trimmed(_mask(table[ch])) for ch in text], gap, space)


def small_mask(text, gap=1, space=3):
    """A string in the small tab face (5 rows tall)."""
    return _set([None if ch == " " else _mask(SMALL[ch]) for ch in text], gap, space)
