"""Text art shared by the page generator: the banner font and the page header."""

# 6-pixel-high banner font; each glyph is six rows of '#' (ink) and '.' (paper). Three text rows
# of half blocks show it: each letter is drawn so that its strokes fall where a half block can
# show them (P's bowl closes, R has a leg, G a spur, S turns twice).
FONT = {
    "A": [".#.", "#.#", "#.#", "###", "#.#", "#.#"],
    "B": ["##.", "#.#", "##.", "#.#", "#.#", "##."],
    "C": [".##", "#..", "#..", "#..", "#..", ".##"],
    "D": ["##.", "#.#", "#.#", "#.#", "#.#", "##."],
    "E": ["###", "#..", "##.", "#..", "#..", "###"],
    "F": ["###", "#..", "##.", "#..", "#..", "#.."],
    "G": [".##", "#..", "#..", "#.#", "#.#", ".##"],
    "H": ["#.#", "#.#", "###", "#.#", "#.#", "#.#"],
    "I": ["###", ".#.", ".#.", ".#.", ".#.", "###"],
    "J": ["..#", "..#", "..#", "..#", "#.#", ".#."],
    "K": ["#.#", "#.#", "##.", "#.#", "#.#", "#.#"],
    "L": ["#..", "#..", "#..", "#..", "#..", "###"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#"],
    "N": ["#..#", "##.#", "##.#", "#.##", "#.##", "#..#"],
    "O": [".#.", "#.#", "#.#", "#.#", "#.#", ".#."],
    "P": ["##.", "#.#", "#.#", "##.", "#..", "#.."],
    "Q": [".#.", "#.#", "#.#", "#.#", "##.", ".##"],
    "R": ["##.", "#.#", "#.#", "##.", "#.#", "#.#"],
    "S": [".##", "#..", ".#.", "..#", "..#", "##."],
    "T": ["###", ".#.", ".#.", ".#.", ".#.", ".#."],
    "U": ["#.#", "#.#", "#.#", "#.#", "#.#", ".#."],
    "V": ["#.#", "#.#", "#.#", "#.#", ".#.", ".#."],
    "W": ["#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    "X": ["#.#", "#.#", ".#.", ".#.", "#.#", "#.#"],
    "Y": ["#.#", "#.#", ".#.", ".#.", ".#.", ".#."],
    "Z": ["###", "..#", ".#.", ".#.", "#..", "###"],
    "0": [".#.", "#.#", "#.#", "#.#", "#.#", ".#."],
    "1": [".#.", "##.", ".#.", ".#.", ".#.", "###"],
    "2": ["##.", "..#", "..#", ".#.", "#..", "###"],
    "3": ["##.", "..#", ".#.", "..#", "..#", "##."],
    "4": ["#.#", "#.#", "###", "..#", "..#", "..#"],
    "5": ["###", "#..", "##.", "..#", "..#", "##."],
    "6": [".##", "#..", "##.", "#.#", "#.#", ".#."],
    "7": ["###", "..#", "..#", ".#.", ".#.", ".#."],
    "8": [".#.", "#.#", ".#.", "#.#", "#.#", ".#."],
    "9": [".#.", "#.#", "#.#", ".##", "..#", "##."],
    " ": ["..", "..", "..", "..", "..", ".."],
    ".": [".", ".", ".", ".", ".", "#"],
    "!": ["#", "#", "#", "#", ".", "#"],
    "?": ["##.", "..#", "..#", ".#.", "...", ".#."],
    "'": ["#", "#", ".", ".", ".", "."],
}

HALF = {(0, 0): " ", (1, 0): "\u2580", (0, 1): "\u2584", (1, 1): "\u2588"}


def banner(text):
    """Three text rows of half-block letters, a column of paper between letters."""
    pixels = [""] * 6
    for i, ch in enumerate(text.upper()):
        for r in range(6):
            pixels[r] += ("." if i else "") + FONT[ch][r]
    rows = []
    for top in (0, 2, 4):
        rows.append("".join(HALF[(pixels[top][c] == "#", pixels[top + 1][c] == "#")]
                            for c in range(len(pixels[0]))))
    return rows


WIDTH = 80


def header(page, title, heading, month, pages, colour="<CYAN>", rule="<H6>"):
    """The eight-line page head: banner, rule, the issue line (the issue's heading, its month,
    the page's number of all pages, the title); ends in white."""
    word = title.rstrip(".").upper()
    rows = banner(word)
    w = len(rows[0])
    left = (WIDTH - w) // 2 - 1
    right = WIDTH - w - left - 2
    shades = "\u2591\u2592\u2593"
    out = [colour]
    for i, r in enumerate(rows):
        lfill = (shades * 40)[:left]
        lfill = "".join(sorted(lfill, key=lambda c: shades.index(c)))
        rfill = "".join(sorted((shades * 40)[:right], key=lambda c: -shades.index(c)))
        out.append(lfill + " " + r + " " + rfill)
    out.append(rule)
    out.append("<YELLOW>")
    parts = [heading, month, "PAGE %02d OF %d" % (page, pages), word]
    line = "\u2550\u2561 " + " \u255e\u2550\u2550\u2561 ".join(parts) + " \u255e"
    line += "\u2550" * (WIDTH - len(line))
    out.append(line)
    out.append("<WHITE>")
    return out
