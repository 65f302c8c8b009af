#!/usr/bin/python3
"""Regenerates the issue's art into issue/assets/ and draws a contact sheet.

    /usr/bin/python3 tools/art/make_art.py

Writes reader-font.raw/.pal, intro-font.raw/.pal, intro-logo.raw/.pal and
background.bmp, then tools/art/out/contact.png for looking at all of it (frames of
korvane-shot, rebuilt with the new art; see contact.py).
The output is the same on every run (fixed noise seed).
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import background    # noqa: E402
import contact       # noqa: E402
import intro_font    # noqa: E402
import logo          # noqa: E402
import reader_font   # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "issue", "assets")
OUT = os.path.join(HERE, "out")


def write(name, data, size):
    assert len(data) == size, (name, len(data), size)
    with open(os.path.join(ASSETS, name), "wb") as f:
        f.write(data)
    print(f"{name}: {len(data)} bytes")


def main():
    os.makedirs(ASSETS, exist_ok=True)
    os.makedirs(OUT, exist_ok=True)

    font_sheet, font_pal, _ = reader_font.build()
    write("reader-font.raw", font_sheet.tobytes(), 2048 * 12)
    write("reader-font.pal", font_pal, 768)

    big_sheet, big_pal, _ = intro_font.build()
    write("intro-font.raw", big_sheet.tobytes(), 1024 * 16)
    write("intro-font.pal", big_pal, 768)

    logo_img, logo_pal = logo.build()
    write("intro-logo.raw", logo_img.tobytes(), 800 * 130)
    write("intro-logo.pal", logo_pal, 768)

    bg = background.build()
    write("background.bmp", background.bmp_bytes(bg), 1440054)

    # The sheet shows korvane-shot frames, so it is drawn after the build has embedded the new art.
    path = os.path.join(OUT, "contact.png")
    contact.draw(path)
    print(f"contact sheet: {path}")


if __name__ == "__main__":
    main()
