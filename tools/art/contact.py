#!/usr/bin/python3
"""A contact sheet of the issue's art as the program shows it: frames that korvane-shot renders
with the real intro and reader (the intro in both text sets, the reader on pages with text art,
the panel with the ButtonTable's rectangles outlined), and the raw font sheets beside them.

    /usr/bin/python3 tools/art/contact.py [out.png]

korvane-shot embeds the issue it was built from, so the build is brought up to date first
(cmake --build build --target korvane-shot); KORVANE_SHOT names another korvane-shot, which is
then used as it is. The sheet is written to tools/art/out/contact.png unless named; it is for
looking at, not committed.
"""
import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.dirname(HERE))
import engine_tables  # noqa: E402

BG = (40, 40, 48)
SKIP_INTRO = "at 1 key down Escape\nat 2 key up Escape\n"
PARK = "mouse 795 595"


def page_script(row):
    """The reader on the page of a ButtonTable row, shot once the transition is over."""
    x, y, w, h = engine_tables.buttons()[row][:4]
    return SKIP_INTRO + "at 3 mouse %d %d\nat 4 button click\nat 6 %s\n" % (x + w // 2, y + h // 2, PARK)


# (title, script, frame)
FRAMES = [
    ("intro, normal texts: logo and bars", "", 60),
    ("intro, normal texts: lines and scroller", "", 400),
    ("intro, alternative texts (J+Q+X held)", "at 2 key down J\nat 2 key down Q\nat 2 key down X\n", 400),
    ("reader: page 1", SKIP_INTRO + "at 3 " + PARK + "\n", 150),
    ("reader: page 2", page_script(2), 150),
    ("reader: page 12 (help)", page_script(20), 150),
    ("reader: page 13 (rules)", page_script(21), 150),
    ("reader: the mute tab pressed", page_script(11), 150),
]


def shot_binary():
    given = os.environ.get("KORVANE_SHOT")
    if given:
        return given
    build = os.path.join(ROOT, "build")
    if not os.path.exists(os.path.join(build, "CMakeCache.txt")):
        sys.exit("contact: no build/ (run scripts/configure.sh first) and no KORVANE_SHOT")
    subprocess.run(["cmake", "--build", build, "--target", "korvane-shot", "korvane-tables-json"],
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(build, "korvane-shot")


def render(shot, script, frame, tmp, name):
    path = os.path.join(tmp, name + ".txt")
    with open(path, "w") as f:
        f.write(script)
    out = os.path.join(tmp, name)
    os.makedirs(out, exist_ok=True)
    subprocess.run([shot, "--script", path, "--shoot", str(frame), "--out", out],
                   check=True, stdout=subprocess.DEVNULL)
    return Image.open(os.path.join(out, "frame-%05d.png" % frame)).convert("RGB")


def outlined(frame):
    """The frame with every ButtonTable rectangle outlined (magenta; the hidden pixel green)."""
    frame = frame.copy()
    d = ImageDraw.Draw(frame)
    for row, (x, y, w, h, *_rest) in engine_tables.buttons().items():
        d.rectangle((x, y, x + w, y + h), outline=(0, 255, 0) if w == 0 and h == 0 else (255, 0, 255))
    return frame


def sheet_strip(raw_path, pal_path, width, height, pieces, scale):
    """A raw palette-index sheet cut into pieces stacked below each other, scaled."""
    with open(raw_path, "rb") as f:
        data = f.read()
    with open(pal_path, "rb") as f:
        pal = f.read()
    img = Image.frombytes("P", (width, height), data)
    img.putpalette(pal)
    img = img.convert("RGB")
    step = width // pieces
    out = Image.new("RGB", (step, height * pieces))
    for i in range(pieces):
        out.paste(img.crop((i * step, 0, (i + 1) * step, height)), (0, i * height))
    return out.resize((step * scale, height * pieces * scale), Image.NEAREST)


def draw(path):
    shot = shot_binary()
    assets = os.path.join(ROOT, "issue", "assets")
    parts = []
    with tempfile.TemporaryDirectory() as tmp:
        for n, (title, script, frame) in enumerate(FRAMES):
            parts.append((title, render(shot, script, frame, tmp, "f%d" % n)))
        parts.insert(4, ("reader: the ButtonTable's rectangles", outlined(parts[3][1])))
    tiles = [(t, im.resize((im.width // 2, im.height // 2), Image.LANCZOS)) for t, im in parts]
    fonts = [("reader font sheet (x2)", sheet_strip(os.path.join(assets, "reader-font.raw"),
                                                   os.path.join(assets, "reader-font.pal"), 2048, 12, 4, 2)),
             ("intro font sheet (x2)", sheet_strip(os.path.join(assets, "intro-font.raw"),
                                                  os.path.join(assets, "intro-font.pal"), 1024, 16, 2, 2))]
    cols = 3
    tw, th = tiles[0][1].size
    rows = (len(tiles) + cols - 1) // cols
    width = cols * (tw + 10) + 10
    height = rows * (th + 26) + sum(im.height + 26 for _, im in fonts) + 10
    out = Image.new("RGB", (max(width, max(im.width for _, im in fonts) + 20), height), BG)
    d = ImageDraw.Draw(out)
    for i, (title, im) in enumerate(tiles):
        x, y = 10 + (i % cols) * (tw + 10), 10 + (i // cols) * (th + 26)
        d.text((x, y), title, fill=(220, 220, 230))
        out.paste(im, (x, y + 14))
    y = 10 + rows * (th + 26)
    for title, im in fonts:
        d.text((10, y), title, fill=(220, 220, 230))
        out.paste(im, (10, y + 14))
        y += im.height + 26
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    out.save(path)


if __name__ == "__main__":
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "out", "contact.png")
    draw(target)
    print("contact sheet:", target)
