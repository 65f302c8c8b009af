"""Crisp text masks from the misc-fixed bitmap fonts of xfonts-base (public
domain), for the labels engraved into the panel."""

import freetype
import numpy as np

MISC_DIR = "/usr/share/fonts/X11/misc/"
_faces = {}


def _face(name):
    if name not in _faces:
        f = freetype.Face(MISC_DIR + name + ".pcf.gz")
        f.select_size(0)
        _faces[name] = f
    return _faces[name]


def glyph_cell(name, ch):
    """The full cell of one character: (mask rows x advance, ascent)."""
    f = _face(name)
    height = f.size.height // 64
    ascent = f.size.ascender // 64
    f.load_char(ch, freetype.FT_LOAD_RENDER | freetype.FT_LOAD_TARGET_MONO)
    g = f.glyph
    adv = g.advance.x // 64
    cell = np.zeros((height, adv), dtype=np.uint8)
    bmp = g.bitmap
    for r in range(bmp.rows):
        row = bmp.buffer[r * bmp.pitch:(r + 1) * bmp.pitch]
        y = ascent - g.bitmap_top + r
        for x in range(bmp.width):
            cx = g.bitmap_left + x
            if row[x // 8] >> (7 - x % 8) & 1 and 0 <= y < height and 0 <= cx < adv:
                cell[y, cx] = 1
    return cell, ascent


def text_mask(name, text, spacing=0):
    """Mask of a whole string, trimmed to its inked rows and columns.
    Returns the mask and the row of the baseline within it."""
    cells = [glyph_cell(name, ch)[0] for ch in text]
    ascent = glyph_cell(name, "H")[1]
    h = cells[0].shape[0]
    w = sum(c.shape[1] for c in cells) + spacing * (len(cells) - 1)
    out = np.zeros((h, w), dtype=np.uint8)
    x = 0
    for c in cells:
        out[:, x:x + c.shape[1]] |= c
        x += c.shape[1] + spacing
    rows = np.nonzero(out.any(axis=1))[0]
    cols = np.nonzero(out.any(axis=0))[0]
    trimmed = out[rows[0]:rows[-1] + 1, cols[0]:cols[-1] + 1]
    return trimmed, ascent - rows[0]
