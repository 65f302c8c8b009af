"""The reader's 9 x 12 font for code page 437 codes 32..254.

Starts from misc-fixed 8x13 (public domain, Debian package xfonts-base).  Rows
1..12 of the 8 x 13 cell become rows 0..11 (row 0 is blank in every glyph that
is not a line or a block); the 8 source columns land in columns 0..7 of the
9-pixel cell.  Column 8 copies column 7 for codes 192..223 (the VGA rule: every
line that runs out to the right is in that range, so it joins the next cell)
and stays blank elsewhere.  Shades 176..178 and blocks 219..223 are redrawn
for the 9 x 12 cell.
"""

import freetype
import numpy as np

FONT_PATH = "/usr/share/fonts/X11/misc/8x13.pcf.gz"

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

INK = 7    # the stroke
SOFT = 2   # dim grey in the inner corners of diagonal steps

BOX_CODES = range(179, 219)
SHADE_CODES = (176, 177, 178)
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


def unicode_of(code):
    """Unicode character for a code page 437 code (127 is the house sign)."""
    if code == 127:
        return "\u2302"
    return bytes([code]).decode("cp437")


def load_source_cell(face, ch):
    """The 8 x 13 source cell of one character as a 13 x 8 array of 0/1."""
    face.load_char(ch, freetype.FT_LOAD_RENDER | freetype.FT_LOAD_TARGET_MONO)
    bmp = face.glyph.bitmap
    top = face.glyph.bitmap_top
    left = face.glyph.bitmap_left
    cell = np.zeros((13, 8), dtype=np.uint8)
    for r in range(bmp.rows):
        row = bmp.buffer[r * bmp.pitch:(r + 1) * bmp.pitch]
        y = 11 - top + r
        for x in range(bmp.width):
            cx = left + x
            if row[x // 8] >> (7 - x % 8) & 1 and 0 <= y < 13 and 0 <= cx < 8:
                cell[y, cx] = 1
    return cell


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


def soften_diagonals(mask):
    """Index image of a letter: ink where the mask is set, and a dim grey in
    both empty corners of every diagonal step, which rounds slopes and curves
    without thickening straight strokes."""
    out = np.where(mask > 0, INK, 0).astype(np.uint8)
    h, w = mask.shape
    for y in range(h - 1):
        for x in range(w - 1):
            a, b = mask[y, x], mask[y, x + 1]
            c, d = mask[y + 1, x], mask[y + 1, x + 1]
            if a and d and not b and not c:
                out[y, x + 1] = SOFT
                out[y + 1, x] = SOFT
            elif b and c and not a and not d:
                out[y, x] = SOFT
                out[y + 1, x + 1] = SOFT
    return out


def glyph_for(face, code):
    """9 x 12 index image of one code."""
    if code in SHADE_CODES:
        return shade_glyph(code) * INK
    if code in BLOCK_CODES:
        return block_glyph(code) * INK
    src = load_source_cell(face, unicode_of(code))[1:13]   # drop row 0
    mask = np.zeros((CELL_H, CELL_W), dtype=np.uint8)
    mask[:, :8] = src
    if 192 <= code <= 223:
        mask[:, 8] = mask[:, 7]
    if code in BOX_CODES:
        return mask * INK
    return soften_diagonals(mask)


def check_box_joins(glyphs):
    """Every box character's edges must carry one of the three line profiles
    (none, single, double) so that neighbours meet stroke to stroke."""
    col_profiles = ({()}, {(3,)}, {(2, 4)})
    row_profiles = ({()}, {(5,)}, {(4, 6)})
    allowed_cols = set().union(*col_profiles)
    allowed_rows = set().union(*row_profiles)
    for code in BOX_CODES:
        g = glyphs[code]
        top = tuple(np.nonzero(g[0])[0])
        bottom = tuple(np.nonzero(g[-1])[0])
        left = tuple(np.nonzero(g[:, 0])[0])
        right = tuple(np.nonzero(g[:, -1])[0])
        for name, prof, allowed in (("top", top, allowed_cols),
                                    ("bottom", bottom, allowed_cols),
                                    ("left", left, allowed_rows),
                                    ("right", right, allowed_rows)):
            if prof not in allowed:
                raise ValueError(f"box code {code}: {name} edge {prof} does not join")


def build():
    """Returns (sheet as 12 x 2048 uint8, palette bytes, glyph dict)."""
    face = freetype.Face(FONT_PATH)
    face.select_size(0)
    sheet = np.zeros((CELL_H, SHEET_WIDTH), dtype=np.uint8)
    glyphs = {}
    for code in range(FIRST_CODE, LAST_CODE + 1):
        g = glyph_for(face, code) if code != 32 else np.zeros((CELL_H, CELL_W), np.uint8)
        glyphs[code] = g
        x0 = (code - 32) * CELL_W + 1
        sheet[:, x0:x0 + CELL_W] = g
    check_box_joins(glyphs)
    pal = bytearray(768)
    for i, (r, g_, b) in enumerate(PALETTE):
        pal[3 * i:3 * i + 3] = bytes((r, g_, b))
    return sheet, bytes(pal), glyphs
