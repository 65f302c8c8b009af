"""A contact sheet of all the art, for looking at it: the reader glyphs in
the white variant, a sample of text art (box lines, shades, blocks) to see
that neighbouring cells join, the intro font, both logos, and the panel with
the clickable rectangles outlined."""

import numpy as np
from PIL import Image, ImageDraw

from buttons import BUTTON_TABLE

SAMPLE = [
    "KORVANE 27  The quick brown fox jumps over the lazy dog. 0123456789 !?@#$%&*()",
    "Ärger über Öl: déjà vu, naïve café, Ñandú, Çà et là, ß µ π Σ Ω ≥ ≤ ± ½ ¼ ²  ⌂",
    "╔════════════╗ ┌─────┬─────┐ ╓───╥───╖ ╒═══╤═══╕ ░░░░░░▒▒▒▒▒▒▓▓▓▓▓▓██████",
    "║ CHART  #01 ║ │ one │ two │ ║   ║   ║ │   │   │ ░░░░░░▒▒▒▒▒▒▓▓▓▓▓▓██████",
    "╠════════════╣ ├─────┼─────┤ ╟───╫───╢ ╞═══╪═══╡ ░░░░░░▒▒▒▒▒▒▓▓▓▓▓▓██████",
    "║ 1. group a ║ │  10 │  20 │ ║   ║   ║ │   │   │ ▀▀▀▀▄▄▄▄▌▌▌▌▐▐▐▐ █▀▄█▀▄",
    "╚════════════╝ └─────┴─────┘ ╙───╨───╜ ╘═══╧═══╛ ▀▀▀▀▄▄▄▄▌▌▌▌▐▐▐▐ ▄█▀▄█▀",
    "▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄  ▐█▌ ▐█▌   ██▀▀██  ░▒▓█▓▒░ ░▒▓█▓▒░  ■ ∙ · √ ⁿ ² ≡ ∞ ∩ ⌠ ⌡ ÷ ≈ °",
]

BG = (40, 40, 48)


def cp437(text):
    """Code page 437 bytes of a text; the house sign is code 127."""
    return text.replace("\u2302", "\x7f").encode("cp437")


def pal_array(pal):
    return np.frombuffer(pal, dtype=np.uint8).reshape(256, 3)


def text_rows(sheet, pal, lines):
    """Render lines of text as drawGlyphText does for variant 1: opaque
    cells at a 9-pixel pitch."""
    p = pal_array(pal)
    w = 9 * max(len(t) for t in lines)
    out = np.zeros((12 * len(lines), w, 3), dtype=np.uint8)
    for li, t in enumerate(lines):
        for ci, code in enumerate(cp437(t)):
            x0 = (code - 32) * 9 + 1
            out[li * 12:li * 12 + 12, ci * 9:ci * 9 + 9] = p[sheet[:, x0:x0 + 9]]
    return out


def glyph_grid(sheet, pal, zoom=3):
    """All codes 32..255, 32 to a row, each cell zoomed with a gap."""
    p = pal_array(pal)
    cw, ch = 9 * zoom + 4, 12 * zoom + 4
    out = np.full((7 * ch, 32 * cw, 3), BG, dtype=np.uint8)
    for code in range(32, 256):
        i = code - 32
        gx, gy = (i % 32) * cw + 2, (i // 32) * ch + 2
        cell = p[sheet[:, i * 9 + 1:i * 9 + 10]]
        out[gy:gy + 12 * zoom, gx:gx + 9 * zoom] = cell.repeat(zoom, 0).repeat(zoom, 1)
    return out


def zoom(a, z):
    return a.repeat(z, 0).repeat(z, 1)


def draw(path, font_sheet, font_pal, big_sheet, logo_img, logo_pal, bg):
    parts = []
    parts.append(("reader font, codes 32..255 (x3)", glyph_grid(font_sheet, font_pal)))
    parts.append(("text art sample (x2)", zoom(text_rows(font_sheet, font_pal, SAMPLE), 2)))
    parts.append(("text art sample (x1)", text_rows(font_sheet, font_pal, SAMPLE)))
    big = np.zeros((16, 1024, 3), dtype=np.uint8)
    big[big_sheet == 1] = (0xFC, 0xFE, 0xFC)
    parts.append(("intro font, codes 32..95 (x2)", zoom(big, 2)))
    lp = pal_array(logo_pal)
    parts.append(("intro logo, both variants", lp[logo_img]))
    panel = Image.fromarray(bg)
    d = ImageDraw.Draw(panel)
    for row, (x, y, w, h, *_rest) in BUTTON_TABLE.items():
        d.rectangle((x, y, x + w, y + h), outline=(255, 0, 255) if row != 19 else (0, 255, 0))
    parts.append(("panel with the ButtonTable rectangles (magenta; row 19 green)", np.asarray(panel)))
    parts.append(("a reader frame composed over the panel", reader_frame(font_sheet, font_pal, bg)))
    both = np.concatenate([intro_frame(big_sheet, logo_img, logo_pal, 0, 140, True),
                           intro_frame(big_sheet, logo_img, logo_pal, 1, 80, False)], axis=1)
    parts.append(("intro frames: normal (bar in front), alternative (bar behind)", both))

    width = max(a.shape[1] for _, a in parts) + 20
    height = sum(a.shape[0] + 30 for _, a in parts) + 10
    sheet = Image.new("RGB", (width, height), BG)
    d = ImageDraw.Draw(sheet)
    y = 10
    for title, a in parts:
        d.text((10, y), title, fill=(220, 220, 230))
        y += 16
        sheet.paste(Image.fromarray(a), (10, y))
        y += a.shape[0] + 14
    sheet.save(path)


# --- a reader frame as the program composes it, for judging the art in place --

VARIANT_FACTORS = {
    1: (1, 1, 1), 2: (1, .7, .7), 3: (.7, 1, .7), 4: (.7, .7, 1), 5: (.7, .7, .7),
    6: (1, 1, .7), 7: (1, .7, 1), 8: (.7, 1, 1), 9: (1, .8, .5), 10: (1, 1, .5),
}


def variant_colours(pal, v):
    p = pal_array(pal).astype(np.float64)
    f = np.array(VARIANT_FACTORS[v])
    return np.array([[round(c) for c in row] for row in p * f], dtype=np.uint8)


def glyph_text(frame, sheet, pal, x, y, text, clip, variant, pitch=9):
    """Glyph text as the reader draws it: variants 1..8 paint whole cells,
    9 and 10 only the strokes."""
    colours = variant_colours(pal, variant)
    left, right, top, bottom = clip
    for i, code in enumerate(cp437(text)):
        if code < 32:
            continue
        sx = (code - 32) * 9 + 1
        for r in range(12):
            for c in range(9):
                X, Y = x + i * pitch + c, y + r
                if not (left <= X <= right and top <= Y <= bottom):
                    continue
                idx = sheet[r, sx + c]
                if variant <= 8 or idx != 0:
                    frame[Y, X] = colours[idx]


def blend(frame, x, y, w, h, alpha, colour):
    region = frame[y:y + h + 1, x:x + w + 1].astype(np.int32)
    src = np.array(colour, dtype=np.int32)
    frame[y:y + h + 1, x:x + w + 1] = ((src * alpha + region * (256 - alpha)) >> 8).astype(np.uint8)


PAGE_SAMPLE = [
    (1, ""),
    (6, "    █ ▄▀ ▄▀▀▄ █▀▀▄ █   █ ▄▀▀▄ █▄  █ █▀▀▀     ▀▀▀█ ▀▀▀█"),
    (6, "    █▀▄  █  █ █▀▀▄ ▀▄ ▄▀ █▀▀█ █ ▀▄█ █▀▀      ▄▀▀   ▄▀"),
    (2, "    ▀  ▀  ▀▀  ▀  ▀   ▀   ▀  ▀ ▀   ▀ ▀▀▀▀     ▀▀▀▀  ▀"),
    (2, ""),
    (5, "    ░░▒▒▓▓██████████████████████████████████████████████████▓▓▒▒░░"),
    (1, ""),
    (1, "  Welcome to issue 27! The month was a busy one: sixty-one releases, two"),
    (1, "  new groups and one comeback nobody saw coming. Read on for the charts."),
    (1, ""),
    (8, "  ╔══════╦════════════════════════════╦═══════╦════════╗"),
    (8, "  ║ Rank ║ Group                      ║ Votes ║ Change ║"),
    (8, "  ╠══════╬════════════════════════════╬═══════╬════════╣"),
    (3, "  ║   1. ║ Quiet Lantern              ║   412 ║   +2   ║"),
    (3, "  ║   2. ║ Northbound Cartel          ║   398 ║   -1   ║"),
    (4, "  ║   3. ║ Paper Comets               ║   377 ║  new   ║"),
    (8, "  ╚══════╩════════════════════════════╩═══════╩════════╝"),
    (1, ""),
    (7, "  ┌───────────────┬──────────────┐  Accents: café, naïve, Ångström, Müller"),
    (7, "  │ Cracks   1234 │ Trainers  56 │  Symbols: ½ ¼ ± ≥ ≤ ÷ ≈ ° · √ ² ∞ ⌂"),
    (7, "  └───────────────┴──────────────┘  Greek:   α ß Γ π Σ σ µ τ Φ Θ Ω δ"),
]


def reader_frame(font_sheet, font_pal, bg):
    """The background with page text, thumb, glows, boxes, status panel and
    ticker drawn over it the way the reader does."""
    f = bg.copy()
    clip = (24, 752, 169, 555)
    y = 169
    for variant, text in PAGE_SAMPLE:
        glyph_text(f, font_sheet, font_pal, 29, y, text, clip, variant)
        y += 12
    # a heading bar (<H10>, yellow) under the sample
    for i, v in enumerate((50, 100, 150, 200, 150, 100, 50)):
        f[y + 3 + i, 25:752] = (v, v, 0)
    blend(f, 765, 126 + 120, 13, 30, 70, (250, 100, 100))                 # scroll thumb
    blend(f, 72, 58, 169, 17, 100, (0x78, 0x28, 0x28))                    # page 1 chosen
    blend(f, 339, 17, 21, 15, 100, (0xAA, 0x3C, 0x3C))                    # tune 1 chosen
    blend(f, 72, 97, 169, 17, 125, (140, 140, 255))                       # hover on page 3
    blend(f, 730, 61, 21, 14, 60, (255, 100, 70))                         # fading glow
    panel = (266, 511, 61, 150)
    glyph_text(f, font_sheet, font_pal, 282, 40, "KORVANE 27", (282, 502, 40, 55), 10)
    glyph_text(f, font_sheet, font_pal, 266, 61, "VIEWING:", panel, 10)
    glyph_text(f, font_sheet, font_pal, 266, 74, "Editorial.", panel, 9)
    glyph_text(f, font_sheet, font_pal, 266, 87, "MODULE PLAYING:", panel, 10)
    glyph_text(f, font_sheet, font_pal, 266, 101, "midnight tram", panel, 9)
    glyph_text(f, font_sheet, font_pal, 266, 114, "COMPOSED BY:", panel, 10)
    glyph_text(f, font_sheet, font_pal, 266, 127, "Vektor", panel, 9)
    glyph_text(f, font_sheet, font_pal, 266, 141, "SYSTEM TIME: 21:47:05", panel, 10)
    glyph_text(f, font_sheet, font_pal, 29, 569,
               "Greetings to all readers of issue 27 ... keep the scene alive! Scroll text restarts!",
               (24, 753, 0, 600), 6, pitch=8)
    return f


# --- an intro frame as the program composes it ---------------------------------

MOVING_BAR = [(3, 0x00AA00), (3, 0x55DD55), (3, 0x00AA00), (6, 0x55DD55), (3, 0xFFFFFF),
              (3, 0x55DD55), (7, 0xFFFFFF), (3, 0x55DD55), (3, 0xFFFFFF), (6, 0x55DD55),
              (3, 0x00AA00), (3, 0x55DD55), (3, 0x00AA00)]
BAND = [(3, 0), (4, 1), (7, 2), (4, 1), (3, 0)]


def rgb(c):
    return ((c >> 16) & 255, (c >> 8) & 255, c & 255)


def big_text(frame, sheet, text, x, y, colour, clip_scroller=False):
    for i, ch in enumerate(text):
        code = ord(ch)
        g = sheet[:, (code - 32) * 16:(code - 32) * 16 + 16]
        for r in range(16):
            for c in range(16):
                X = x + i * 16 + c
                if g[r, c] and (not clip_scroller or 50 < X < 750) and 0 <= X < 800:
                    frame[y + r, X] = rgb(colour)


def intro_frame(big_sheet, logo_img, logo_pal, variant, bar_top, bar_in_front):
    f = np.zeros((600, 800, 3), dtype=np.uint8)
    for top, colours in ((390, (0xAA0000, 0xDD5555, 0xFFFFFF)), (430, (0x0000AA, 0x5555DD, 0xFFFFFF))):
        y = top
        for n, k in BAND:
            f[y:y + n, 50:750] = rgb(colours[k])
            y += n

    def bar():
        y = bar_top
        for n, c in MOVING_BAR:
            f[y:y + n, 50:750] = rgb(c)
            y += n

    lp = pal_array(logo_pal)

    def logo_and_line1():
        v = 65 * variant
        part = logo_img[v:v + 65, 50:751]
        rows, cols = np.nonzero(lp[part].any(axis=2))
        f[105 + rows, 49 + cols] = lp[part][rows, cols]
        big_text(f, big_sheet, LINES[0], (800 - 16 * len(LINES[0])) // 2, 185, 0xFFFFFF)

    if bar_in_front:
        logo_and_line1()
        bar()
    else:
        bar()
        logo_and_line1()
    for text, y, colour in zip(LINES[1:], (370, 394, 434, 524), (0xFFFFFF, 0, 0, 0xFFFFFF)):
        big_text(f, big_sheet, text, (800 - 16 * len(text)) // 2, y, colour)
    message = "      KORVANE 27 - THE CHART ISSUE. PRESS ESC TO READ!"
    for k, ch in enumerate(message[:51]):
        g = int(round(60 * np.sin((85 * 3.1 + k) / 9) + 60 * np.sin((95 * 3.1 + k) / 5) + 120))
        big_text(f, big_sheet, ch, -16 + 16 * k - 6, 482, (g << 16) | (g << 8) | g, True)
    return f


LINES = ["THE MONTHLY CHART OF THE RELEASE SCENE",
         "THE KVN CREW PROUDLY PRESENTS",
         "KORVANE ISSUE 27",
         "COMPILED BY THE CHART DESK",
         "SEASON'S GREETINGS TO ALL READERS!"]
