"""The reader's 9 x 12 font for code page 437 codes 32..254.

Letters, digits and signs come from the hand-drawn tables in reader_glyphs.py
and keep to columns 1..7 of the cell, so that columns 0 and 8 stay blank and
neighbouring text and frames always keep a gap (the ticker, which draws
opaque cells every 8 pixels, clips no stroke either).  Box-drawing characters
are built from a table of their arms; they, the shades and the blocks run to
the cell edges so that they join in both directions.  Column 8 copies column
7 for codes 192..223 (the VGA rule: every line that runs out to the right is
in that range) and stays blank for every other code but the shades, whose
patterns tile the whole 9 x 12 cell.
"""

import numpy as np

import reader_glyphs as rg

SHEET_WIDTH = 2048
CELL_W = 9
CELL_H = 12
FIRST_CODE = 32
LAST_CODE = 254

# Palette indices 0..7: black, greys and one olive shade; the rest stays 0.
PALETTE = [
    (0x00, 0x00, 0x00),
    (0x84, 0x82, 0x84),
    (0x54, 0x52, 0x54),
    (0xC4, 0xC2, 0xC4),
    (0x1C, 0x1E, 0x1C),
    (0xBC, 0xBE, 0xBC),
    (0x64, 0x62, 0x44),
    (0xFC, 0xFE, 0xFC),
]

INK = 7

SHADE_CODES = (176, 177, 178)
BOX_CODES = range(179, 219)
BLOCK_CODES = range(219, 224)

# The three shades as tiles that repeat with periods dividing 9 and 12, so
# a run of shade characters shows one even pattern with no seam at the cell
# edges.  '#' is ink.  Densities 1/4, 1/2 and 3/4; the dark shade is the
# light one inverted.
SHADE_TILES = {
    176: ["#..",
          ".#.",
          "#..",
          "..."],
    177: ["#.#",
          ".#."],
    178: [".##",
          "#.#",
          ".##",
          "###"],
}

# Box-drawing characters by their arms (up, down, left, right): 0 none,
# 1 single line, 2 double line.
BOX_ARMS = {
    179: (1, 1, 0, 0), 180: (1, 1, 1, 0), 181: (1, 1, 2, 0), 182: (2, 2, 1, 0),
    183: (0, 2, 1, 0), 184: (0, 1, 2, 0), 185: (2, 2, 2, 0), 186: (2, 2, 0, 0),
    187: (0, 2, 2, 0), 188: (2, 0, 2, 0), 189: (2, 0, 1, 0), 190: (1, 0, 2, 0),
    191: (0, 1, 1, 0), 192: (1, 0, 0, 1), 193: (1, 0, 1, 1), 194: (0, 1, 1, 1),
    195: (1, 1, 0, 1), 196: (0, 0, 1, 1), 197: (1, 1, 1, 1), 198: (1, 1, 0, 2),
    199: (2, 2, 0, 1), 200: (2, 0, 0, 2), 201: (0, 2, 0, 2), 202: (2, 0, 2, 2),
    203: (0, 2, 2, 2), 204: (2, 2, 0, 2), 205: (0, 0, 2, 2), 206: (2, 2, 2, 2),
    207: (1, 0, 2, 2), 208: (2, 0, 1, 1), 209: (0, 1, 2, 2), 210: (0, 2, 1, 1),
    211: (2, 0, 0, 1), 212: (1, 0, 0, 2), 213: (0, 1, 0, 2), 214: (0, 2, 0, 1),
    215: (2, 2, 1, 1), 216: (1, 1, 2, 2), 217: (1, 0, 1, 0), 218: (0, 1, 0, 1),
}
# Where the lines run: the single vertical in column 4, the double ones in
# columns 3 and 5; the single horizontal in row 5, the double ones in rows 4
# and 6.
V1, V2 = 4, (3, 5)
H1, H2 = 5, (4, 6)


def unicode_of(code):
    """Unicode character for a code page 437 code (127 is the house sign)."""
    if code == 127:
        return "\u2302"
    return bytes([code]).decode("cp437")


def rows_to_mask(rows):
    return np.array([[c == "#" for c in r] for r in rows], dtype=np.uint8)


def placed(rows, top=None):
    """A 7-wide drawing put into columns 1..7 of an empty cell: 8 rows start
    at row 2, 10 rows at row 2, 12 rows at row 0, or at `top` when given."""
    m = rows_to_mask(rows)
    if top is None:
        top = {8: 2, 10: 2, 12: 0}[len(rows)]
    cell = np.zeros((CELL_H, CELL_W), dtype=np.uint8)
    cell[top:top + m.shape[0], 1:8] = m
    return cell


def drawn_glyphs():
    """Every hand-drawn and composed letter and sign, by character."""
    table = rg.parse(rg.GLYPHS)
    short = {ch: table[ch][:drop] + table[ch][drop + 1:] for ch, drop in rg.SHORT_CAPITALS.items()}
    out = {ch: placed(rows) for ch, rows in table.items()}
    bases = dict(table)
    bases["ı"] = ["......."] * 2 + rg.DOTLESS_I
    for ch, (base, accent) in rg.COMPOSED.items():
        if base in short:
            cell = placed(short[base], top=3)
            cell[0:2, 1:8] |= rows_to_mask(rg.ACCENTS[accent])
        else:
            cell = placed(bases[base])
            cell[1:3, 1:8] |= rows_to_mask(rg.ACCENTS[accent])
        out[ch] = cell
    for ch, base in rg.WITH_CEDILLA.items():
        cell = placed(table[base])
        cell[10:12, 1:8] |= rows_to_mask(rg.CEDILLA)
        out[ch] = cell
    return out


def box_glyph(code):
    up, down, left, right = BOX_ARMS[code]
    g = np.zeros((CELL_H, CELL_W), dtype=np.uint8)
    if 2 in (up, down) and 2 in (left, right):
        # Double lines on both axes: the lines are the outline of the thick
        # path the arms make together.
        thick = np.zeros((CELL_H + 2, CELL_W + 2), dtype=bool)   # one pixel beyond every edge
        c0, c1, r0, r1 = V2[0] + 1, V2[1] + 1, H2[0] + 1, H2[1] + 1
        if up:
            thick[:r1 + 1, c0:c1 + 1] = True
        if down:
            thick[r0:, c0:c1 + 1] = True
        if left:
            thick[r0:r1 + 1, :c1 + 1] = True
        if right:
            thick[r0:r1 + 1, c0:] = True
        for y in range(CELL_H):
            for x in range(CELL_W):
                if thick[y + 1, x + 1] and not thick[y:y + 3, x:x + 3].all():
                    g[y, x] = 1
        return g
    if 2 in (left, right):
        # Double horizontals, single verticals: the vertical stops at the
        # nearer line where the horizontals run through, at the farther one
        # where they end in the corner.
        through = left and right
        for y in H2:
            if left:
                g[y, :V1 + 1] = 1
            if right:
                g[y, V1:] = 1
        if up:
            g[:(H2[0] if through else H2[1]) + 1, V1] = 1
        if down:
            g[(H2[1] if through else H2[0]):, V1] = 1
        return g
    if 2 in (up, down):
        through = up and down
        for x in V2:
            if up:
                g[:H1 + 1, x] = 1
            if down:
                g[H1:, x] = 1
        if left:
            g[H1, :(V2[0] if through else V2[1]) + 1] = 1
        if right:
            g[H1, (V2[1] if through else V2[0]):] = 1
        return g
    if up:
        g[:H1 + 1, V1] = 1
    if down:
        g[H1:, V1] = 1
    if left:
        g[H1, :V1 + 1] = 1
    if right:
        g[H1, V1:] = 1
    return g


def shade_glyph(code):
    tile = SHADE_TILES[code]
    g = np.zeros((CELL_H, CELL_W), dtype=np.uint8)
    for y in range(CELL_H):
        for x in range(CELL_W):
            if tile[y % len(tile)][x % len(tile[0])] == "#":
                g[y, x] = 1
    return g


def block_glyph(code):
    g = np.zeros((CELL_H, CELL_W), dtype=np.uint8)
    if code == 219:      # full block
        g[:, :] = 1
    elif code == 220:    # lower half
        g[6:, :] = 1
    elif code == 221:    # left half: 4.5 columns, the middle one goes left
        g[:, :5] = 1
    elif code == 222:    # right half
        g[:, 5:] = 1
    elif code == 223:    # upper half
        g[:6, :] = 1
    return g


def check(glyphs):
    """The rules the sheet must keep; raises on the first broken one."""
    col_profiles = {(), (V1,), V2}
    row_profiles = {(), (H1,), H2}
    for code in range(33, LAST_CODE + 1):
        g = glyphs[code]
        if not g.any():
            raise ValueError(f"code {code} has no ink")
        lines = code in SHADE_CODES or code in BOX_CODES or code in BLOCK_CODES
        if not lines and (g[:, 0].any() or g[:, 8].any()):
            raise ValueError(f"code {code} inks column 0 or 8")
        if 192 <= code <= 223 and not (g[:, 8] == g[:, 7]).all():
            raise ValueError(f"code {code}: column 8 does not copy column 7")
        if code in BOX_CODES:
            for name, prof, allowed in (
                    ("top", g[0], col_profiles), ("bottom", g[-1], col_profiles),
                    ("left", g[:, 0], row_profiles), ("right", g[:, -1], row_profiles)):
                if tuple(np.nonzero(prof)[0]) not in allowed:
                    raise ValueError(f"box code {code}: {name} edge does not join")
            if code < 192 and g[:, 8].any():
                raise ValueError(f"box code {code} runs out to the right")


def build():
    """Returns (sheet as 12 x 2048 uint8, palette bytes, glyph dict)."""
    drawn = drawn_glyphs()
    sheet = np.zeros((CELL_H, SHEET_WIDTH), dtype=np.uint8)
    glyphs = {}
    for code in range(FIRST_CODE, LAST_CODE + 1):
        if code == 32:
            g = np.zeros((CELL_H, CELL_W), np.uint8)
        elif code in SHADE_CODES:
            g = shade_glyph(code)
        elif code in BOX_CODES:
            g = box_glyph(code)
        elif code in BLOCK_CODES:
            g = block_glyph(code)
        else:
            ch = unicode_of(code)
            if ch not in drawn:
                raise ValueError(f"code {code} ({ch!r}) is not drawn")
            g = drawn[ch]
        glyphs[code] = g * INK
        x0 = (code - 32) * CELL_W + 1
        sheet[:, x0:x0 + CELL_W] = glyphs[code]
    check(glyphs)
    pal = bytearray(768)
    for i, (r, g_, b) in enumerate(PALETTE):
        pal[3 * i:3 * i + 3] = bytes((r, g_, b))
    return sheet, bytes(pal), glyphs
