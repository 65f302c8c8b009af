"""The intro's 16 x 16 big font for codes 33..93.

Each glyph is DejaVu Sans Mono Bold (fonts-dejavu-core, Bitstream Vera
licence) rendered large, then boxed down to a 16 x 16 cell with a wide
stretch so that the letters come out heavy and extended, in the manner of
an old cracker intro's font.  Indices 0 (background) and 1 (set).
"""

import freetype
import numpy as np

FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"
SHEET_W, SHEET_H = 1024, 16
CELL = 16
FIRST_CODE, LAST_GLYPH = 32, 93

RENDER_SIZE = 160     # pixel size of the large render
CAP_TOP = 1           # first row of a capital letter
CAP_ROWS = 13         # rows a capital letter spans
CELL_SPAN = 15.0      # widest letter spans this many columns
THRESHOLD = 0.40      # coverage that sets a pixel


def box_down(face, canvas_h, canvas_w, sy, cap_px):
    """The loaded glyph, centred on a canvas of render pixels that maps onto
    the 16 x 16 cell, as the cells whose coverage reaches the threshold."""
    bmp = face.glyph.bitmap
    cover = np.zeros((canvas_h, canvas_w), dtype=np.float64)
    if bmp.rows:
        a = np.array(bmp.buffer, dtype=np.float64).reshape(bmp.rows, bmp.pitch)[:, :bmp.width] / 255
        y0 = int(round(CAP_TOP / sy + cap_px - face.glyph.bitmap_top))
        x0 = (canvas_w - bmp.width) // 2
        for r in range(bmp.rows):
            yy = y0 + r
            if 0 <= yy < canvas_h:
                xs = slice(max(0, x0), min(canvas_w, x0 + bmp.width))
                cover[yy, xs] = a[r, xs.start - x0:xs.stop - x0]
    g = np.zeros((CELL, CELL), dtype=np.uint8)
    for r in range(CELL):
        r0, r1 = int(r * canvas_h / CELL), int((r + 1) * canvas_h / CELL)
        for c in range(CELL):
            c0, c1 = int(c * canvas_w / CELL), int((c + 1) * canvas_w / CELL)
            if cover[r0:r1, c0:c1].mean() >= THRESHOLD:
                g[r, c] = 1
    return g


def build():
    face = freetype.Face(FONT_PATH)
    face.set_pixel_sizes(0, RENDER_SIZE)
    face.load_char("H", freetype.FT_LOAD_RENDER)
    cap_px = face.glyph.bitmap.rows
    face.load_char("W", freetype.FT_LOAD_RENDER)
    wide_px = face.glyph.bitmap.width
    sy = CAP_ROWS / cap_px          # cell rows per render pixel
    sx = CELL_SPAN / wide_px        # cell columns per render pixel
    canvas_h = int(round(CELL / sy))
    canvas_w = int(round(CELL / sx))

    sheet = np.zeros((SHEET_H, SHEET_W), dtype=np.uint8)
    glyphs = {}
    for code in range(FIRST_CODE + 1, LAST_GLYPH + 1):
        face.load_char(chr(code), freetype.FT_LOAD_RENDER)
        g = box_down(face, canvas_h, canvas_w, sy, cap_px)
        if g[:, 0].any() and g[:, -1].any():
            # As wide as the cell: squeeze it so neighbours keep a gap.
            g = box_down(face, canvas_h, int(round(canvas_w * 17 / 16)), sy, cap_px)
        glyphs[code] = g
        x = (code - FIRST_CODE) * CELL
        sheet[:, x:x + CELL] = g
    pal = bytearray(768)
    pal[3:6] = bytes((0xFC, 0xFE, 0xFC))
    return sheet, bytes(pal), glyphs
