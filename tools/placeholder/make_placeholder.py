#!/usr/bin/python3
"""Placeholder content for the issue folder: writes every issue file that does not exist yet.

    /usr/bin/python3 tools/placeholder/make_placeholder.py [issue folder]
    /usr/bin/python3 tools/placeholder/make_placeholder.py --fixtures tests/fixtures/issue-assets

It never overwrites a file, so real pages, art and music always win. What it makes keeps every
rule the build checks: an issue file, thirteen short pages, a ticker message, both intro text sets, the tune
credits, a checker-pattern reader font, intro font and logo, a checker background picture, a
one-tone PSID tune with four songs and four one-note sine-tone XM modules. Only the Python standard
library is needed, and the engine's tables as the build writes them (build/tables.json). The
output is the same on every run. With --fixtures it (over)writes only the
small PSID tune and one module that the issue compiler's tests start from.
"""
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

sys.path.insert(0, os.path.dirname(HERE))
import engine_tables  # noqa: E402


def page_text(number):
    title = engine_tables.page_titles()[number]
    lines = [
        "<CYAN>",
        "  ╔" + "═" * 74 + "╗",
        "  ║ " + ("PAGE %d: %s" % (number, title.upper())).ljust(72) + " ║",
        "  ╚" + "═" * 74 + "╝",
        "<H1>",
        "<WHITE>",
        "  This is placeholder text. The real page comes with the texts of the issue.",
        "",
        "<GREY>",
        "  ░░░▒▒▒▓▓▓███ shades and blocks ███▓▓▓▒▒▒░░░   ┌──┬──┐ box drawing",
        "  Accents: café, naïve, Ångström, señor.       └──┴──┘",
        "<H%d>" % (3 + number % 5),
        "<YELLOW>",
    ]
    for i in range(1, 21):
        lines.append("  %2d. placeholder entry" % i)
    lines += ["<H10>", "<END>"]
    return "\n".join(lines) + "\n"


ISSUE = """# placeholder facts: set the issue's number, month, year and heading
number: 1
month: 1
year: 2000
heading: KORVANE
"""

TICKER = """{W}KORVANE {D}- placeholder ticker text. {Y}The real message comes with the texts of the issue.
{G}Left and Right set the speed.
{W}Scroll text restarts!
"""

INTRO_NORMAL = """KORVANE PLACEHOLDER INTRO
PRESENTED BY THE KORVANE STAFF
KORVANE ISSUE
PLACEHOLDER TEXTS UNTIL THE REAL ONES LAND
SEASON'S GREETINGS
WELCOME TO KORVANE. THIS SCROLLER IS A PLACEHOLDER.
PRESS ESCAPE OR THE LEFT MOUSE BUTTON TO READ THE ISSUE...
"""

INTRO_ALTERNATIVE = """YOU FOUND THE HIDDEN SWITCH
ALTERNATIVE PLACEHOLDER
KORVANE
THE REAL TEXTS COME LATER
PRESS ESCAPE TO READ THE MAGAZINE
THE ALTERNATIVE SCROLLER IS A PLACEHOLDER TOO. PRESS ESCAPE...
"""

TUNES = """placeholder tune one | KORVANE
placeholder tune two | KORVANE
placeholder tune three | KORVANE
placeholder tune four | KORVANE
"""


def checker(width, height, cell, a, b):
    return bytes(a if ((x // cell) + (y // cell)) % 2 == 0 else b for y in range(height) for x in range(width))


def palette(colours):
    out = bytearray(768)
    for i, c in enumerate(colours):
        out[3 * i:3 * i + 3] = bytes(((c >> 16) & 255, (c >> 8) & 255, c & 255))
    return bytes(out)


def reader_font():
    # Every glyph 32..254 a 9 x 12 box with a checker inside; column 0 and columns 2008.. blank.
    sheet = bytearray(2048 * 12)
    for code in range(33, 255):
        left = (code - 32) * 9
        for y in range(12):
            for x in range(9):
                edge = x in (1, 7) or y in (1, 10)
                inside = 1 < x < 7 and 1 < y < 10 and (x + y) % 2 == 0
                if 0 < x < 8 and 0 < y < 11 and (edge or inside):
                    sheet[y * 2048 + left + x] = 7
    return bytes(sheet)


def intro_font():
    sheet = bytearray(1024 * 16)
    for code in range(33, 94):
        left = (code - 32) * 16
        for y in range(2, 14):
            for x in range(2, 14):
                if ((x // 2) + (y // 2)) % 2 == 0:
                    sheet[y * 1024 + left + x] = 1
    return bytes(sheet)


def intro_logo():
    image = bytearray(800 * 130)
    for y in range(130):
        if y in (0, 65):
            continue
        for x in range(51, 752):
            image[y * 800 + x] = 1 + ((x // 16) + (y // 16)) % 3
    return bytes(image)


def background():
    header = struct.pack("<2sIHHI", b"BM", 1440054, 0, 0, 54)
    header += struct.pack("<IiiHHIIiiII", 40, 800, 600, 1, 24, 0, 1440000, 2833, 2833, 0, 0)
    rows = []
    for stored in range(600):
        y = 599 - stored
        row = bytearray()
        for x in range(800):
            dark = 23 <= x <= 753 and (168 <= y <= 556 or 563 <= y <= 588)
            if dark:
                rgb = (0, 0, 0)
            elif 267 <= x <= 511 and 61 <= y <= 150 or 279 <= x <= 501 and 38 <= y <= 51:
                rgb = (0x00, 0x3F, 0x7E)
            else:
                v = 0x70 if ((x // 25) + (y // 25)) % 2 == 0 else 0x90
                rgb = (v, v, v + 0x10)
            row += bytes((rgb[2], rgb[1], rgb[0]))
        rows.append(bytes(row))
    return header + b"".join(rows)


def psid():
    # init ($1000): X = song; volume 15, AD 00, SR F0, frequency high byte $10 + song, triangle + gate.
    # play ($1022): RTS.
    code = bytes([
        0xAA,                    # TAX
        0xA9, 0x0F,              # LDA #$0F
        0x8D, 0x18, 0xD4,        # STA $D418
        0xA9, 0x00,              # LDA #$00
        0x8D, 0x05, 0xD4,        # STA $D405
        0xA9, 0xF0,              # LDA #$F0
        0x8D, 0x06, 0xD4,        # STA $D406
        0xA9, 0x00,              # LDA #$00
        0x8D, 0x00, 0xD4,        # STA $D400
        0x8A,                    # TXA
        0x18,                    # CLC
        0x69, 0x10,              # ADC #$10
        0x8D, 0x01, 0xD4,        # STA $D401
        0xA9, 0x11,              # LDA #$11
        0x8D, 0x04, 0xD4,        # STA $D404
        0x60,                    # RTS
        0x60,                    # play: RTS
    ])
    load, init, play = 0x1000, 0x1000, 0x1000 + len(code) - 1

    def text(s):
        return s.encode("ascii").ljust(32, b"\0")

    header = b"PSID" + struct.pack(">HHHHHHHI", 2, 0x7C, 0, init, play, 4, 3, 0)
    header += text("korvane placeholder") + text("KORVANE") + text("2026 KORVANE")
    header += struct.pack(">HBBH", 0, 0, 0, 0)
    assert len(header) == 0x7C
    return header + struct.pack("<H", load) + code


def xm(title, note):
    """A 4-channel module: one 64-row pattern, one looped 8-bit sine sample, one note on channel 1."""
    head = b"Extended Module: " + title.encode("ascii").ljust(20, b"\0")[:20] + b"\x1a"
    head += b"KORVANE placeholder".ljust(20, b"\0") + struct.pack("<H", 0x0104)
    orders = bytes(256)
    head += struct.pack("<IHHHHHHHH", 276, 1, 0, 4, 1, 1, 0, 6, 125) + orders
    assert len(head) == 336
    cells = bytes([0x83, note, 1]) + bytes([0x80]) * (64 * 4 - 1)
    pattern = struct.pack("<IBHH", 9, 0, 64, len(cells)) + cells
    instrument = struct.pack("<I", 263) + b"sine".ljust(22, b"\0") + struct.pack("<BHI", 0, 1, 40)
    instrument += bytes(96 + 48 + 48 + 2 + 6 + 2 + 4) + struct.pack("<H", 0) + bytes(22)
    assert len(instrument) == 263
    period = 32
    wave = [int(round(80 * math.sin(2 * math.pi * i / period))) for i in range(period)]
    sample_header = struct.pack("<IIIBbBBbB", period, 0, period, 48, 0, 1, 128, 0, 0) + b"sine".ljust(22, b"\0")
    deltas, previous = bytearray(), 0
    for s in wave:
        deltas.append((s - previous) & 0xFF)
        previous = s
    return head + pattern + instrument + sample_header + bytes(deltas)


def files():
    out = {"issue.txt": ISSUE.encode("utf-8")}
    for n in engine_tables.page_titles():
        out["pages/%02d.txt" % n] = page_text(n).encode("utf-8")
    out["ticker.txt"] = TICKER.encode("utf-8")
    out["intro-normal.txt"] = INTRO_NORMAL.encode("utf-8")
    out["intro-alternative.txt"] = INTRO_ALTERNATIVE.encode("utf-8")
    out["tunes.txt"] = TUNES.encode("utf-8")
    out["assets/reader-font.raw"] = reader_font()
    out["assets/reader-font.pal"] = palette([0x000000, 0x848284, 0x545254, 0xC4C2C4, 0x1C1E1C, 0xBCBEBC, 0x646244, 0xFCFEFC])
    out["assets/intro-font.raw"] = intro_font()
    out["assets/intro-font.pal"] = palette([0x000000, 0xFCFEFC])
    out["assets/intro-logo.raw"] = intro_logo()
    out["assets/intro-logo.pal"] = palette([0x000000, 0xFCFEFC, 0xDC5654, 0xAC0204])
    out["assets/background.bmp"] = background
    out["assets/intro.sid"] = psid()
    for n, note in enumerate((49, 53, 56, 61), start=1):
        out["assets/tune%d.xm" % n] = xm("placeholder tune %d" % n, note)
    return out


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--fixtures":
        os.makedirs(sys.argv[2], exist_ok=True)
        for name, data in (("intro.sid", psid()), ("tune.xm", xm("test tune", 49))):
            with open(os.path.join(sys.argv[2], name), "wb") as f:
                f.write(data)
        return
    issue = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(ROOT, "issue")
    for name, data in files().items():
        path = os.path.join(issue, name)
        if os.path.exists(path):
            continue
        if callable(data):
            data = data()
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
