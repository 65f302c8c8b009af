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


def pal_array(pal):
    return np.frombuffer(pal, dtype=np.uint8).reshape(256, 3)


def text_rows(sheet, pal, lines):
    """Render lines of text as drawGlyphText does for variant 1: opaque
    cells at a 9-pixel pitch."""
    p = pal_array(pal)
    w = 9 * max(len(t) for t in lines)
    out = np.zeros((12 * len(lines), w, 3), dtype=np.uint8)
    for li, t in enumerate(lines):
        for ci, code in enumerate(t.replace("\u2302", "\x7f").encode("cp437")):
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
    parts.append(("panel", bg))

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
