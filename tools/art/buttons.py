"""The reader's clickable rectangles, row by row as the program's ButtonTable
holds them: x, y, w, h, red, green, blue.  A rectangle covers columns x..x+w
and rows y..y+h, both ends inclusive.  The panel art is drawn on exactly these
rectangles so that the glows and selection boxes land on the pictured plates.
"""

BUTTON_TABLE = {
    1: (72, 58, 169, 17, 140, 140, 255),
    2: (72, 77, 169, 17, 140, 140, 255),
    3: (72, 97, 169, 17, 140, 140, 255),
    4: (72, 116, 169, 17, 140, 140, 255),
    5: (72, 136, 169, 17, 140, 140, 255),
    6: (539, 58, 169, 17, 140, 140, 255),
    7: (539, 77, 169, 17, 140, 140, 255),
    8: (539, 96, 169, 17, 140, 140, 255),
    9: (539, 115, 169, 17, 140, 140, 255),
    10: (539, 135, 169, 17, 140, 140, 255),
    11: (730, 61, 21, 14, 255, 100, 70),
    12: (28, 60, 21, 14, 255, 100, 70),
    13: (764, 107, 16, 15, 140, 140, 255),
    14: (764, 554, 16, 15, 140, 140, 255),
    15: (339, 17, 21, 15, 200, 200, 255),
    16: (364, 17, 21, 15, 200, 200, 255),
    17: (389, 17, 21, 15, 200, 200, 255),
    18: (414, 17, 21, 15, 200, 200, 255),
    19: (351, 1, 0, 0, 0, 0, 0),
    20: (695, 45, 28, 11, 140, 140, 255),
    21: (57, 45, 34, 11, 140, 140, 255),
}

# Menu titles of pages 1..10, engraved on the plates of rows 1..10.
PLATE_TITLES = {
    1: "EDITORIAL",
    2: "MONTHLY CHART",
    3: "MONTHLY OVERVIEW",
    4: "GROUP OF THE MONTH",
    5: "GROUP RELEASE STATS",
    6: "YEARLY STATS",
    7: "YEARLY OVERVIEW",
    8: "GROUP OF THE YEAR",
    9: "ALLTIME STATS",
    10: "ALLTIME OVERVIEW",
}


def rect(row):
    """(left, top, right, bottom), all inclusive, of a ButtonTable row."""
    x, y, w, h = BUTTON_TABLE[row][:4]
    return x, y, x + w, y + h
