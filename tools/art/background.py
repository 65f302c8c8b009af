"""The reader's 800 x 600 control-panel picture.

Brushed steel lit from the top left, recessed black wells for the page text
and the ticker, a smoked-glass display around the flat blue status box, raised
plates and tabs on exactly the ButtonTable rectangles, and the scroll bar.
Everything is computed in floating point RGB and written as a 24-bit
bottom-up BMP with a 54-byte header.
"""

import struct

import numpy as np
from PIL import Image

import logo
from buttons import BUTTON_TABLE, PLATE_TITLES, rect
from plate_text import plate_mask, small_mask

W, H = 800, 600

# Regions that the program draws over and that must keep exact colours
# (left, top, right, bottom inclusive).
TEXT_AREA = (23, 168, 753, 556)
TICKER_STRIP = (23, 563, 753, 588)
STATUS_BOX = (267, 61, 511, 150)
HEADING_STRIP = (279, 38, 501, 51)
SCROLL_BAR = (764, 107, 779, 568)
STATUS_BLUE = (0x00, 0x3F, 0x7E)

RNG_SEED = 27


# --- small helpers --------------------------------------------------------

def box_blur_rows(a, n):
    """Running mean of n taps along each row (wrapping), the brush stroke."""
    w = a.shape[1]
    reps = n // w + 1
    padded = np.concatenate([np.tile(a, (1, reps))[:, -n:], a], axis=1)
    k = np.cumsum(padded, axis=1)
    return (k[:, n:] - k[:, :-n]) / n


def brushed(rng, h, w, base, amount, grain=48):
    """Brushed metal: Gaussian noise smeared along the rows."""
    noise = rng.normal(0.0, 1.0, (h, w))
    streak = box_blur_rows(noise, grain)
    streak /= streak.std() + 1e-9
    fine = box_blur_rows(rng.normal(0.0, 1.0, (h, w)), 6)
    fine /= fine.std() + 1e-9
    v = streak * amount + fine * amount * 0.35
    return np.asarray(base, dtype=np.float64)[None, None, :] + v[:, :, None]


def sl(r):
    """numpy slices of an inclusive rectangle."""
    l, t, rr, b = r
    return slice(t, b + 1), slice(l, rr + 1)


def grow(r, n):
    l, t, rr, b = r
    return (l - n, t - n, rr + n, b + n)


def fill(img, r, colour):
    img[sl(r)] = np.asarray(colour, dtype=np.float64)


def bevel(img, r, width, light, dark, raised=True):
    """Shade the inner border of a rectangle: top and left lit, bottom and
    right in shadow (reversed for a recess).  The shading fades towards the
    inside over `width` pixels."""
    l, t, rr, b = r
    hi, lo = (light, dark) if raised else (dark, light)
    for i in range(width):
        f = 1.0 - i / width
        img[t + i, l + i:rr - i + 1] += hi * f
        img[t + i + 1:b - i + 1, l + i] += hi * f
        img[b - i, l + i + 1:rr - i + 1] += lo * f
        img[t + i:b - i, rr - i] += lo * f


def drop_shadow(img, r, offset=2, spread=3, strength=0.45):
    """Darken the panel below and right of a rectangle with a soft edge."""
    l, t, rr, b = r
    ys, xs = np.mgrid[0:H, 0:W]
    dx = np.maximum(np.maximum(l + offset - xs, xs - (rr + offset)), 0)
    dy = np.maximum(np.maximum(t + offset - ys, ys - (b + offset)), 0)
    d = np.sqrt(dx * dx + dy * dy)
    s = np.clip(1.0 - d / spread, 0.0, 1.0) * strength
    inside = (xs >= l) & (xs <= rr) & (ys >= t) & (ys <= b)
    s[inside] = 0.0
    y0, y1 = max(t - 1, 0), min(b + offset + spread + 1, H)
    x0, x1 = max(l - 1, 0), min(rr + offset + spread + 1, W)
    img[y0:y1, x0:x1] *= (1.0 - s[y0:y1, x0:x1])[:, :, None]


def stamp(img, mask, x, y, colour, alpha=1.0):
    """Paint a mask at (x, y) in a colour."""
    h, w = mask.shape
    region = img[y:y + h, x:x + w]
    m = mask[:, :, None].astype(np.float64) * alpha
    region[:] = region * (1 - m) + np.asarray(colour, np.float64) * m


def engrave(img, mask, x, y, depth_colour, rim_colour):
    """Engraved lettering lit from the top left: the cut's lower right lip
    catches the light, so a light copy sits one pixel down and right under
    the dark letter."""
    stamp(img, mask, x + 1, y + 1, rim_colour, 0.85)
    stamp(img, mask, x, y, depth_colour)


def centred(r, mask):
    l, t, rr, b = r
    h, w = mask.shape
    return l + (rr - l + 1 - w) // 2, t + (b - t + 1 - h) // 2


# --- parts of the panel -----------------------------------------------------

def panel_base(rng):
    img = brushed(rng, H, W, (146, 150, 158), 7.0)
    ys, xs = np.mgrid[0:H, 0:W].astype(np.float64)
    # Soft light from the top left, and a broad sheen across the steel.
    img += (14.0 - 22.0 * (ys / H) - 8.0 * (xs / W))[:, :, None]
    sheen = np.exp(-(((xs * 0.55 + ys) - 330.0) / 120.0) ** 2) * 16.0
    img += sheen[:, :, None]
    return img


def recess(img, r, floor_colour, depth=4):
    """A well cut into the panel: its walls inside the given rectangle."""
    fill(img, r, floor_colour)
    bevel(img, r, depth, np.array([60.0] * 3), np.array([-70.0] * 3), raised=False)


def screen_frame(img, r, lips=(True, True, True, True)):
    """The cut edge around a black screen well: three pixels of shaded edge
    (dark where the top-left wall faces away from the light, a light lip on
    the bottom right), a black gap and a thin smoked-glass rim next to the
    screen itself.  `lips` switches the outermost pixel per side (top, left,
    bottom, right) where two wells share one edge."""
    l, t, rr, b = r
    panel = img.copy()
    glass = np.array([38.0, 44.0, 58.0])
    gap = np.array([8.0, 9.0, 12.0])
    for d in (4, 3, 2, 1):
        for side in range(4):
            if d == 4 and not lips[side]:
                continue
            if side == 0:
                ys, xs = slice(t - d, t - d + 1), slice(l - d, rr + d + 1)
            elif side == 1:
                ys, xs = slice(t - d, b + d + 1), slice(l - d, l - d + 1)
            elif side == 2:
                ys, xs = slice(b + d, b + d + 1), slice(l - d + 1, rr + d + 1)
            else:
                ys, xs = slice(t - d + 1, b + d + 1), slice(rr + d, rr + d + 1)
            lit = side >= 2
            if d == 4:
                img[ys, xs] = panel[ys, xs] * (1.12 if lit else 0.72) + (18 if lit else 0)
            elif d == 3:
                img[ys, xs] = panel[ys, xs] * (0.95 if lit else 0.45)
            elif d == 2:
                img[ys, xs] = gap
            else:
                img[ys, xs] = glass * (1.5 if lit else 0.8)


def raised_plate(img, rng, r, base, brighten=0.0, bevel_w=2):
    l, t, rr, b = r
    h, w = b - t + 1, rr - l + 1
    drop_shadow(img, r)
    plate = brushed(rng, h, w, base, 5.0, grain=24)
    ys = np.arange(h, dtype=np.float64)[:, None, None]
    plate += 16.0 - 26.0 * ys / max(h - 1, 1) + brighten
    img[sl(r)] = plate
    bevel(img, r, bevel_w, np.array([70.0] * 3), np.array([-60.0] * 3))
    # a crisp outline holds the plate against the panel
    img[b, l:rr + 1] = np.minimum(img[b, l:rr + 1], 70)
    img[t:b + 1, rr] = np.minimum(img[t:b + 1, rr], 70)


def groove(img, y, x0, x1):
    """An engraved line across the panel."""
    img[y, x0:x1 + 1] *= 0.55
    img[y + 1, x0:x1 + 1] = np.minimum(img[y + 1, x0:x1 + 1] * 1.25 + 10, 255)


def screw(img, cx, cy):
    ys, xs = np.mgrid[-4:5, -4:5]
    d = np.sqrt(xs * xs + ys * ys)
    for y in range(9):
        for x in range(9):
            if d[y, x] <= 4.2:
                shade = 150 - 10 * (xs[y, x] + ys[y, x])
                if d[y, x] > 3.3:
                    shade = 70 if xs[y, x] + ys[y, x] < 0 else 210
                img[cy - 4 + y, cx - 4 + x] = (shade, shade, shade + 4)
    # slot, tilted
    for i in range(-2, 3):
        img[cy + i, cx - i] = (45, 45, 50)


def arrow_mask(up, w=9, h=5):
    m = np.zeros((h, w), np.uint8)
    for i in range(h):
        row = i if up else h - 1 - i
        a = w // 2 - i
        m[row, a:w - a] = 1
    return m


def mask_from(rows):
    return np.array([[ch == "#" for ch in row] for row in rows], dtype=np.uint8)


def cross_mask(n=9):
    m = np.zeros((n, n), np.uint8)
    for i in range(n):
        m[i, i] = m[i, n - 1 - i] = 1
        if i + 1 < n:
            m[i, i + 1] = m[i, n - 2 - i] = 1
    return m


def glass_button(img, r, tint, gloss=(0.45, 0.12)):
    """A small glass key: dark tinted body, gloss on its upper half (white, from
    the first to the second strength), light rim on the top left."""
    l, t, rr, b = r
    h = b - t + 1
    drop_shadow(img, r, offset=2, spread=3, strength=0.5)
    ys = np.arange(h, dtype=np.float64)[:, None, None]
    body = np.asarray(tint, np.float64)[None, None, :] * (0.75 + 0.5 * ys / (h - 1))
    img[sl(r)] = np.broadcast_to(body, (h, rr - l + 1, 3))
    gloss_h = h // 2
    g = np.linspace(gloss[0], gloss[1], gloss_h)[:, None, None]
    top = img[t + 1:t + 1 + gloss_h, l + 1:rr]
    top[:] = top * (1 - g) + 255.0 * g
    bevel(img, r, 1, np.array([90.0] * 3), np.array([-50.0] * 3))
    img[sl(r)] = np.maximum(img[sl(r)], 6.0)   # dark glass is never a black hole in the panel


def status_display(img):
    """The smoked-glass display that holds the heading strip and the status
    box, set in a bezel."""
    bezel = (259, 30, 519, 158)
    drop_shadow(img, bezel, offset=3, spread=4, strength=0.5)
    fill(img, bezel, (40, 44, 52))
    bevel(img, bezel, 3, np.array([110.0] * 3), np.array([-30.0] * 3))
    glass = (263, 34, 515, 154)
    fill(img, glass, (0, 40, 86))
    # inner shadow of the glass, strongest at its top left
    bevel(img, glass, 3, np.array([0.0, 25.0, 45.0]), np.array([-0.0, -25.0, -45.0]), raised=False)
    # a thin divider between heading and box
    img[55:57, 270:509] = (0, 28, 62)
    img[57, 270:509] = (30, 90, 150)
    # gloss on the bezel's upper rim
    img[31, 262:517] = np.minimum(img[31, 262:517] + 60, 255)
    fill(img, HEADING_STRIP, STATUS_BLUE)
    fill(img, STATUS_BOX, STATUS_BLUE)


def plate_bank(img, rng, rows, tray):
    recess(img, tray, (92, 96, 104), depth=3)
    for row in rows:
        r = rect(row)
        raised_plate(img, rng, r, (178, 182, 190))
        mask = plate_mask(PLATE_TITLES[row])
        x, y = centred(r, mask)
        engrave(img, mask, x, y, (38, 42, 50), (236, 240, 246))


def scroll_bar(img, rng):
    outer = grow(SCROLL_BAR, 3)
    recess(img, outer, (60, 64, 70), depth=3)
    track = (764, 122, 779, 553)
    fill(img, track, (18, 20, 26))
    bevel(img, track, 2, np.array([30.0] * 3), np.array([-12.0] * 3), raised=False)
    # faint centre groove along the track
    img[124:552, 771:773] = (10, 11, 15)
    for row, up in ((13, True), (14, False)):
        x, y, w, h = BUTTON_TABLE[row][:4]
        r = (x, y, min(x + w, 779), min(y + h, 568))
        raised_plate(img, rng, r, (170, 174, 184), bevel_w=2)
        m = arrow_mask(up)
        ax, ay = centred(r, m)
        engrave(img, m, ax, ay, (40, 44, 56), (250, 250, 255))


def brand_mark(img):
    """The magazine's name in the logo's letters, pressed into the steel at
    the top left: light on the lower right lip of the cut, dark above."""
    word = logo.word_mask("KORVANE", {ch: 76 for ch in "KORVANE"}, 13)
    h = 15
    w = int(round(word.shape[1] * h / word.shape[0]))
    small = np.asarray(Image.fromarray(word.astype(np.uint8) * 255).resize((w, h), Image.BOX),
                       dtype=np.float64) / 255.0
    x, y = 22, 17
    region = img[y:y + h + 1, x:x + w + 1]
    region[1:, 1:] += small[:, :, None] * 55.0          # the lit lip
    region[:h, :w] *= (1.0 - 0.42 * small)[:, :, None]  # the cut


def vent(img, r, pitch=7):
    """A grille of upright slots cut through the steel: each slot dark inside,
    its left wall in shadow and its right wall catching the light."""
    l, t, rr, b = r
    for x in range(l, rr - 2, pitch):
        img[t:b + 1, x] *= 0.55
        img[t:b + 1, x + 1:x + 3] = (24, 26, 32)
        img[t + 1:b + 2, x + 3] = np.minimum(img[t + 1:b + 2, x + 3] * 1.2 + 16, 255)
        img[b + 1, x + 1:x + 3] = np.minimum(img[b + 1, x + 1:x + 3] * 1.2 + 16, 255)


# The sound switch's symbol: a loudspeaker and, in their own colour, the two waves of its sound.
SPEAKER = ["....#.......",
           "...##...#...",
           "#####.#..#..",
           "#####..#..#.",
           "#####..#..#.",
           "#####..#..#.",
           "#####.#..#..",
           "...##...#...",
           "....#......."]


def mute_tab(img, r):
    """The sound switch: a key of dark green glass (the exit tab is red) with a white
    loudspeaker sending green waves: sound on. While sound is off the reader lays its
    red selection box over it, and the key glows amber, its waves gone dull."""
    glass_button(img, r, (22, 78, 40))
    l, t, rr, b = r
    icon = mask_from(SPEAKER)
    body = icon.copy()
    body[:, 6:] = 0
    waves = icon - body
    x = l + (rr - l + 1 - icon.shape[1]) // 2
    y = t + (b - t + 1 - icon.shape[0]) // 2
    stamp(img, icon, x + 1, y + 1, (6, 14, 8), 0.8)
    stamp(img, body, x, y, (232, 236, 232))
    stamp(img, waves, x, y, (130, 246, 150))


def build():
    rng = np.random.default_rng(RNG_SEED)
    img = panel_base(rng)

    # The lower half of the panel: the page screen and the ticker.
    groove(img, 161, 6, 793)
    fill(img, TEXT_AREA, (0, 0, 0))
    fill(img, TICKER_STRIP, (0, 0, 0))
    screen_frame(img, TEXT_AREA, lips=(True, True, False, True))
    screen_frame(img, TICKER_STRIP, lips=(False, True, True, True))

    # The top half: two plate banks, the display, the tabs.
    plate_bank(img, rng, range(1, 6), (62, 56, 251, 158))
    plate_bank(img, rng, range(6, 11), (529, 56, 718, 158))
    status_display(img)

    # Music keys on a small strip above the display.
    recess(img, (334, 12, 440, 36), (50, 54, 62), depth=2)
    for row in range(15, 19):
        r = rect(row)
        # dark smoked glass: the chosen tune's red box lights its key above the others
        glass_button(img, r, (12, 16, 34), gloss=(0.3, 0.06))
        digit = plate_mask(str(row - 14))
        x, y = centred(r, digit)
        stamp(img, digit, x + 1, y + 1, (0, 0, 20), 0.8)
        stamp(img, digit, x, y, (235, 240, 255))

    # Help and rules tabs on top of the plate banks.
    for row, label in ((20, "HELP"), (21, "RULES")):
        r = rect(row)
        raised_plate(img, rng, r, (178, 182, 190))
        m = small_mask(label)
        x, y = centred(r, m)
        engrave(img, m, x, y, (38, 42, 50), (236, 240, 246))

    # The exit tab, anodised red, with its cross.
    r = rect(12)
    raised_plate(img, rng, r, (150, 52, 44), bevel_w=2)
    m = cross_mask(9)
    x, y = centred(r, m)
    stamp(img, m, x + 1, y + 1, (70, 12, 10), 0.8)
    stamp(img, m, x, y, (252, 236, 226))
    mute_tab(img, rect(11))

    scroll_bar(img, rng)
    brand_mark(img)
    vent(img, (590, 15, 762, 35))
    label = small_mask("MUSIC")
    engrave(img, label, 298, 22, (60, 64, 72), (214, 218, 226))

    for cx, cy in ((9, 9), (790, 9), (9, 590), (790, 590)):
        screw(img, cx, cy)

    # The exact regions last, so nothing above spills into them.
    fill(img, TEXT_AREA, (0, 0, 0))
    fill(img, TICKER_STRIP, (0, 0, 0))
    fill(img, HEADING_STRIP, STATUS_BLUE)
    fill(img, STATUS_BOX, STATUS_BLUE)
    return np.clip(np.rint(img), 0, 255).astype(np.uint8)


def bmp_bytes(rgb):
    """24-bit bottom-up BMP with the 54-byte header the program expects."""
    h, w, _ = rgb.shape
    data = rgb[::-1, :, ::-1].tobytes()       # bottom row first, B G R
    assert len(data) == w * h * 3 and (w * 3) % 4 == 0
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2833, 2833, 0, 0)
    return header + info + data
