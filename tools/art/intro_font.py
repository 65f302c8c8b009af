"""The intro's 16 x 16 big font for codes 33..93, from intro_glyphs.py.

Every block of the 7 x 7 drawing becomes 2 x 2 pixels in columns 1..14 and
rows 1..14 of the cell, so neighbours keep two blank columns between them.
Then two touches give the face its cracktro look: the outer corner pixel of
every convex corner is cut away (the strokes look machined, not stamped),
and a one-pixel slot splits every letter across row SLOT.  Indices 0
(background) and 1 (set).
"""

import numpy as np

import intro_glyphs

SHEET_W, SHEET_H = 1024, 16
CELL = 16
FIRST_CODE, LAST_GLYPH = 32, 93
SLOT = 9


def blocks_to_cell(rows):
    m = np.array([[c == "#" for c in r] for r in rows], dtype=np.uint8)
    cell = np.zeros((CELL, CELL), dtype=np.uint8)
    cell[1:15, 1:15] = np.kron(m, np.ones((2, 2), dtype=np.uint8))
    return cell


def cut_corners(cell):
    """Clear every set pixel whose two neighbours on one side horizontally
    and one side vertically are both paper (a convex corner)."""
    p = np.pad(cell, 1)
    out = cell.copy()
    for y in range(CELL):
        for x in range(CELL):
            if not cell[y, x]:
                continue
            up, down = p[y, x + 1], p[y + 2, x + 1]
            left, right = p[y + 1, x], p[y + 1, x + 2]
            if (not up or not down) and (not left or not right):
                # only where the stroke is at least two pixels thick both ways,
                # so thin joints survive
                vert = up or down
                horiz = left or right
                if vert and horiz:
                    out[y, x] = 0
    return out


def glyph(rows):
    g = cut_corners(blocks_to_cell(rows))
    g[SLOT, :] = 0
    return g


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
