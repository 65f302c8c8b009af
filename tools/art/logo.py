"""The intro logo: two 800 x 65 variants in four colours.

A letter mask is shaded in the old four-colour way: a dark red drop shadow in
a checker dither, a dark red outline, and a chrome fill that runs from white
at the top through light red to a dark red horizon and back up to light red
at the foot, dithered with an ordered 4 x 4 matrix.  A white rim lights the
top left edges of every letter, dark red the bottom right ones.
"""

import numpy as np

W, VARIANT_H = 800, 65
LEFT, RIGHT = 51, 750          # drawn columns (751 is never shown)

TRANSPARENT, WHITE, LIGHT_RED, DARK_RED = 0, 1, 2, 3
PALETTE = [(0x00, 0x00, 0x00), (0xFC, 0xFE, 0xFC), (0xDC, 0x56, 0x54), (0xAC, 0x02, 0x04)]

BAYER4 = np.array([[0, 8, 2, 10],
                   [12, 4, 14, 6],
                   [3, 11, 1, 9],
                   [15, 7, 13, 5]], dtype=np.float64) / 16.0 + 1.0 / 32.0

# Letter shapes, drawn on a box of LETTER_W x LETTER_H pixels with y down:
# each letter is a list of (polygon, 1 = add / 0 = cut) in that box.  Heavy
# stems, thinner bars, cut corners: the extended techno capitals of a logo.
LETTER_H = 50
STEM = 19          # vertical stroke
BAR = 12           # horizontal stroke
CUT = 11           # corner cut
SUPER = 4          # supersampling of the polygons
SHEAR = 0.22       # forward slant, pixels right per pixel up


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def letter(ch, w):
    h, s, b, c = LETTER_H, STEM, BAR, CUT
    mid = h // 2
    if ch == "K":
        return w, [(rect(0, 0, s, h), 1),
                   ([(s - 2, mid - 6), (w - s - 4, 0), (w, 0), (s + 12, mid + 4)], 1),
                   ([(s + 6, mid - 6), (w, h), (w - s - 4, h), (s - 2, mid + 6)], 1)]
    if ch == "O":
        return w, [([(c, 0), (w - c, 0), (w, c), (w, h - c), (w - c, h), (c, h), (0, h - c), (0, c)], 1),
                   ([(s + 3, b), (w - s - 3, b), (w - s, b + 3), (w - s, h - b - 3),
                     (w - s - 3, h - b), (s + 3, h - b), (s, h - b - 3), (s, b + 3)], 0)]
    if ch == "C":
        return w, letter("O", w)[1] + [(rect(w - s, b + 5, w + 1, h - b - 5), 0)]
    if ch == "R":
        bowl = 31
        return w, [([(0, 0), (w - c, 0), (w, c), (w, bowl - 7), (w - 7, bowl), (0, bowl)], 1),
                   (rect(s, b, w - s, bowl - b + 1), 0),
                   (rect(0, 0, s, h), 1),
                   ([(w - s - 24, bowl - 2), (w - s - 4, bowl - 2), (w, h), (w - s, h)], 1)]
    if ch == "V":
        return w, [([(0, 0), (s + 1, 0), (w // 2, h - 17), (w - s - 1, 0), (w, 0),
                     (w // 2 + 11, h), (w // 2 - 11, h)], 1)]
    if ch == "A":
        cross = 28
        return w, [([(c + 8, 0), (w - c - 8, 0), (w, c + 8), (w, h), (w - s, h), (w - s, cross + b),
                     (s, cross + b), (s, h), (0, h), (0, c + 8)], 1),
                   ([(s + 8, b), (w - s - 8, b), (w - s, b + 8), (w - s, cross),
                     (s, cross), (s, b + 8)], 0)]
    if ch == "N":
        return w, [(rect(0, 0, s, h), 1), (rect(w - s, 0, w, h), 1),
                   ([(0, 0), (s + 6, 0), (w, h), (w - s - 6, h)], 1)]
    if ch == "E":
        return w, [([(c, 0), (w, 0), (w, b), (s, b), (s, mid - b // 2), (w - 12, mid - b // 2),
                     (w - 12, mid + b // 2), (s, mid + b // 2), (s, h - b), (w, h - b), (w, h),
                     (c, h), (0, h - c), (0, c)], 1)]
    if ch == "W":
        inner = w // 2
        return w, [([(0, 0), (s, 0), (s, h - b), (w - s, h - b), (w - s, 0), (w, 0), (w, h - c),
                     (w - c, h), (c, h), (0, h - c)], 1),
                   (rect(inner - s // 2 + 1, 17, inner + s // 2 - 1, h), 1)]
    if ch == " ":
        return w, []
    raise ValueError(ch)


def word_mask(text, widths, gap):
    """Mask of a word in the logo letters, slanted forward."""
    total = sum(widths[ch] for ch in text) + gap * (len(text) - 1)
    slant = int(LETTER_H * SHEAR) + 2
    from PIL import Image, ImageDraw
    img = Image.new("L", ((total + slant) * SUPER, LETTER_H * SUPER + SUPER), 0)
    d = ImageDraw.Draw(img)
    x = 0
    for ch in text:
        w, shapes = letter(ch, widths[ch])
        for poly, value in shapes:
            pts = [((x + px + (LETTER_H - py) * SHEAR) * SUPER, py * SUPER) for px, py in poly]
            d.polygon(pts, fill=255 * value)
        x += w + gap
    small = img.resize((total + slant, LETTER_H + 1), Image.BOX)
    m = np.asarray(small) >= 128
    rows = np.nonzero(m.any(axis=1))[0]
    cols = np.nonzero(m.any(axis=0))[0]
    return m[rows[0]:rows[-1] + 1, cols[0]:cols[-1] + 1]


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


def shade(mask, striped=False):
    """Index image of a logo (the mask plus room for outline and shadow).
    The striped look, for the second logo, runs raster lines of dark red
    through a light red fill under a white cap."""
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
    if striped:
        rows = ys - pad
        fillv = np.where(t < 0.4, np.where(t / 0.4 < thr, WHITE, LIGHT_RED),
                         np.where(rows % 4 == 3, DARK_RED, LIGHT_RED))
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
    wide = {ch: 76 for ch in "KORVANE"}
    place(img, shade(word_mask("KORVANE", wide, 13)), 1)
    crew = {ch: 64 for ch in "KVNCRE"}
    crew.update({"W": 84, " ": 26})
    place(img, shade(word_mask("KVN CREW", crew, 11), striped=True), 66)
    pal = bytearray(768)
    for i, c in enumerate(PALETTE):
        pal[3 * i:3 * i + 3] = bytes(c)
    return img, bytes(pal)
