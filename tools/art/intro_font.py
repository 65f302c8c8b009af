"""The intro's 16 x 16 big font for codes 33..93, from intro_glyphs.py.

Every block of the 7 x 7 drawing becomes 2 x 2 pixels in columns 1..14 and
rows 1..14 of the cell, so neighbours keep two blank columns between them.
Then two touches give the face its cracktro look: the outer pixel of every
bend of the outline is cut away (the strokes look machined, not stamped),
and a one-pixel slot splits every letter across row SLOT.  Indices 0
(background) and 1 (set).
"""

import numpy as np

import intro_glyphs

SHEET_W, SHEET_H = 1024, 16
CELL = 16
FIRST_CODE, LAST_GLYPH = 32, 93
SLOT = 9


def block_mask(rows):
    return np.array([[c == "#" for c in r] for r in rows], dtype=np.uint8)


def glyph(rows):
    """The 16 x 16 cell of a drawing: blocks doubled, outer corners of the bends
    cut, the slot cleared."""
    m = np.pad(block_mask(rows), 1)
    cell = np.zeros((CELL, CELL), dtype=np.uint8)
    cell[1:15, 1:15] = np.kron(m[1:-1, 1:-1], np.ones((2, 2), dtype=np.uint8))
    # A block at a bend of the outline (paper on two touching sides, the stroke going
    # on along the other two) loses its outermost pixel; the square ends of thin
    # strokes stay as they are.
    for r in range(1, 8):
        for c in range(1, 8):
            if not m[r, c]:
                continue
            for dy, dx in ((-1, -1), (-1, 1), (1, -1), (1, 1)):
                if not m[r + dy, c] and not m[r, c + dx] and m[r - dy, c] and m[r, c - dx]:
                    y = 1 + 2 * (r - 1) + (0 if dy < 0 else 1)
                    x = 1 + 2 * (c - 1) + (0 if dx < 0 else 1)
                    cell[y, x] = 0
    cell[SLOT, :] = 0
    return cell


def build():
    table = intro_glyphs.parse(intro_glyphs.GLYPHS)
    sheet = np.zeros((SHEET_H, SHEET_W), dtype=np.uint8)
    glyphs = {}
    for code in range(FIRST_CODE + 1, LAST_GLYPH + 1):
        g = glyph(table[chr(code)])
        if g[:, 0].any() or g[:, -1].any() or not g.any():
            raise ValueError(f"intro glyph {code} is empty or touches its neighbours")
        glyphs[code] = g
        x = (code - FIRST_CODE) * CELL
        sheet[:, x:x + CELL] = g
    pal = bytearray(768)
    pal[3:6] = bytes((0xFC, 0xFE, 0xFC))
    return sheet, bytes(pal), glyphs
