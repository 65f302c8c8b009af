"""The engine's fixed tables for the generators and checks in tools/: page titles, the
ButtonTable's rectangles, markup tags, ticker codes and the texts' limits.

They are defined once, in src/content/tables.h; the build writes them to build/tables.json
(cmake --build build --target korvane-tables-json). KORVANE_TABLES names another copy.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def path():
    return os.environ.get("KORVANE_TABLES") or os.path.join(ROOT, "build", "tables.json")


def load():
    p = path()
    try:
        with open(p, encoding="utf-8") as f:
            return json.load(f)
    except FileNotFoundError:
        raise SystemExit("%s: not there; the build writes it "
                         "(scripts/configure.sh, then cmake --build build --target korvane-tables-json)" % p)


def page_titles():
    """{1: "Editorial.", ..., 13: "Rules."}"""
    titles = load()["page_titles"]
    return {n: titles[n] for n in range(1, len(titles))}


def buttons():
    """{row: (x, y, w, h, red, green, blue)} for rows 1..21; a rectangle covers columns x..x+w and
    rows y..y+h, both ends inclusive."""
    rows = load()["buttons"]
    return {n: (b["x"], b["y"], b["w"], b["h"], b["red"], b["green"], b["blue"])
            for n, b in enumerate(rows) if n > 0}
