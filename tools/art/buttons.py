"""The reader's clickable rectangles, row by row as the program's ButtonTable
holds them: x, y, w, h, red, green, blue.  A rectangle covers columns x..x+w
and rows y..y+h, both ends inclusive.  The panel art is drawn on exactly these
rectangles so that the glows and selection boxes land on the pictured plates.
The values are the engine's own (src/content/tables.h, written out by the build).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import engine_tables  # noqa: E402

BUTTON_TABLE = engine_tables.buttons()

# Menu titles of pages 1..10, engraved on the plates of rows 1..10: the page titles in capitals,
# without their full stop.
PLATE_TITLES = {n: title.rstrip(".").upper() for n, title in engine_tables.page_titles().items() if n <= 10}


def rect(row):
    """(left, top, right, bottom), all inclusive, of a ButtonTable row."""
    x, y, w, h = BUTTON_TABLE[row][:4]
    return x, y, x + w, y + h
