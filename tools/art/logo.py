"""The intro logo: two 800 x 65 variants in four colours.

A letter mask is shaded in the old four-colour way: a dark red drop shadow in
a checker dither, a dark red outline, and a chrome fill that runs from white
at the top through light red to a dark red horizon and back up to light red
at the foot, dithered with an ordered 4 x 4 matrix.  A white rim lights the
top left edges of every letter, dark red the bottom right ones.
"""

import freetype
import numpy as np

W, VARIANT_H = 800, 65
LEFT, RIGHT = 51, 750          # drawn columns (751 is never shown)

TRANSPARENT, WHITE, LIGHT_RED, DARK_RED = 0, 1, 2, 3
PALETTE = [(0x00, 0x00, 0x00), (0xFC, 0xFE, 0xFC), (0xDC, 0x56, 0x54), (0xAC, 0x02, 0x04)]

BAYER4 = np.array([[0, 8, 2, 10],
                   [12, 4, 14, 6],
                   [3, 11, 1, 9],
                   [15, 7, 13, 5]], dtype=np.float64) / 16.0 + 1.0 / 32.0

FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def shift(m, dx, dy):
    out = np.zeros_like(m)
    h, w = m.shape
    ys = slice(max(dy, 0), h + min(dy, 0))
    xs = slice(max(dx, 0), w + min(dx, 0))
    yd = slice(max(-dy, 0), h + min(-dy, 0))
    xd = slice(max(-dx, 0), w + min(-dx, 0))
    out[ys, xs] = m[yd, xd]
    return out


def dilate(m, r):
    out = m.copy()
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            if dx * dx + dy * dy <= r * r + r:
                out |= shift(m, dx, dy)
    return out


def font_mask(text, height, stretch):
    """Mask of a text in a heavy font, capital height `height` pixels."""
    face = freetype.Face(FONT_PATH)
    size = 200
    face.set_pixel_sizes(0, size)
    face.load_char("H", freetype.FT_LOAD_RENDER)
    cap = face.glyph.bitmap.rows
    scale = height / cap
    face.set_pixel_sizes(0, int(round(size * scale)))
    m = freetype.Matrix(int(stretch * 0x10000), int(0.18 * 0x10000), 0, 0x10000)
    face.set_transform(m, freetype.Vector(0, 0))
    canvas = np.zeros((height + 20, W * 2), dtype=bool)
    pen = 10
    base = height + 4
    for ch in text:
        face.load_char(ch, freetype.FT_LOAD_RENDER | freetype.FT_LOAD_TARGET_LIGHT)
        g = face.glyph
        b = g.bitmap
        if b.rows:
            a = np.array(b.buffer, dtype=np.uint8).reshape(b.rows, b.pitch)[:, :b.width] >= 128
            y0 = base - g.bitmap_top
            x0 = pen + g.bitmap_left
            canvas[y0:y0 + b.rows, x0:x0 + b.width] |= a
        pen += g.advance.x // 64 - 2
    rows = np.nonzero(canvas.any(axis=1))[0]
    cols = np.nonzero(canvas.any(axis=0))[0]
    return canvas[rows[0]:rows[-1] + 1, cols[0]:cols[-1] + 1]


def shade(mask):
    """Index image (same size as mask plus room for shadow) of a logo."""
    pad = 6
    h, w = mask.shape
    m = np.zeros((h + 2 * pad, w + 2 * pad), dtype=bool)
    m[pad:pad + h, pad:pad + w] = mask
    out = np.zeros(m.shape, dtype=np.uint8)
    outline = dilate(m, 2) & ~m
    shadow = shift(dilate(m, 2), 4, 4) & ~dilate(m, 2)
    ys, xs = np.mgrid[0:m.shape[0], 0:m.shape[1]]
    checker = (xs + ys) % 2 == 0
    out[shadow & checker] = DARK_RED
    out[outline] = DARK_RED
    # chrome fill by row within the letters
    t = (ys - pad) / max(h - 1, 1)
    thr = BAYER4[ys % 4, xs % 4]
    fillv = np.where(t < 0.5,
                     np.where(t / 0.5 < thr, WHITE, LIGHT_RED),
                     np.where((t - 0.5) / 0.5 < thr, DARK_RED, LIGHT_RED))
    out[m] = fillv[m]
    # rims: light on edges facing the top left, dark on the others
    top_left_edge = m & ~(shift(m, 1, 1))
    bottom_right_edge = m & ~(shift(m, -1, -1))
    out[bottom_right_edge] = DARK_RED
    out[top_left_edge] = WHITE
    return out


def place(img, logo, top):
    """Centre a shaded logo in columns LEFT..RIGHT, rows top..top+63."""
    h, w = logo.shape
    assert w <= RIGHT - LEFT + 1 and h <= 64, (w, h)
    x = LEFT + (RIGHT - LEFT + 1 - w) // 2
    y = top + (64 - h) // 2
    img[y:y + h, x:x + w] = logo


def build():
    img = np.zeros((2 * VARIANT_H, W), dtype=np.uint8)
    place(img, shade(font_mask("KORVANE", 44, 1.25)), 1)
    place(img, shade(font_mask("KVN CREW", 44, 1.05)), 66)
    pal = bytearray(768)
    for i, c in enumerate(PALETTE):
        pal[3 * i:3 * i + 3] = bytes(c)
    return img, bytes(pal)
