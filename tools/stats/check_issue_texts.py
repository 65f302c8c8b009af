#!/usr/bin/python3
"""Checks the texts of an issue folder against the rules every issue keeps.

    /usr/bin/python3 tools/stats/check_issue_texts.py [issue-folder]

Pages: each ends with <END> on the line its layout gives, lines no longer than the page view
shows, every character in code page 437 at a code the reader font draws (32..254), markup
lines spelled exactly, boxes closed, no secret spelled out. Ticker: colour codes only where a
code is meant, the closing notice at the end. Intro texts: five lines and a scroller message in
the intro font's range, the third line naming the issue's number. Tunes: four "title |
composer" lines the status panel shows whole. Finally the generated pages must be what
tools/stats/make_pages.py makes of the release archive now. The limits, tags and codes are the
engine's (tables.json). Prints every problem found and exits with status 1 if there was any.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_pages  # noqa: E402

import engine_tables  # noqa: E402

ISSUE_DIR = sys.argv[1] if len(sys.argv) > 1 else os.path.join(make_pages.ROOT, "issue")
make_pages.use_issue(ISSUE_DIR)

TABLES = engine_tables.load()
LIMITS = TABLES["limits"]
COLOUR_TAGS = set(TABLES["colour_tags"])
BAR_TAGS = set(TABLES["heading_tags"])
END_TAG = TABLES["end_tag"]
TICKER_ENDING = TABLES["ticker_ending"]
TICKER_CODES = TABLES["ticker_codes"]
INTRO_FILES = ["intro-normal.txt", "intro-alternative.txt"]
# secrets the pages may hint at but never spell out
SECRETS = [r"J\s*\+\s*Q\s*\+\s*X", r"\bJ,\s*Q\s*and\s*X\b", r"351\s*,\s*1"]

problems = []


def problem(where, text):
    problems.append("%s: %s" % (where, text))


def read_lines(name):
    path = os.path.join(ISSUE_DIR, name)
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except (OSError, UnicodeDecodeError) as e:
        problem(name, "cannot be read as UTF-8 (%s)" % e)
        return None
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return lines


def joined(lines):
    """A message as the issue compiler builds it: each line without the spaces at its
    ends, empty lines dropped, joined with one space."""
    return " ".join(l.strip(" ") for l in lines if l.strip(" "))


def cp437_problem(line):
    """The first character the reader cannot draw, or None."""
    for ch in line:
        try:
            b = ch.encode("cp437")[0]
        except UnicodeEncodeError:
            return "%r is not in code page 437" % ch
        if b < 32 or b == 255:
            return "%r is code %d, which the reader font does not draw" % (ch, b)
    return None


BOXES = [("┌", "┐", "└", "┘", "│├", "│┤"), ("╔", "╗", "╚", "╝", "║╠╟", "║╣╢")]


def check_boxes(name, lines):
    """Every drawn box closes: its sides stand in the corners' columns down to its
    bottom corners. A ragged box is the first thing a reader notices."""
    for style in BOXES:
        tl, tr, bl, br, left, right = style
        for i, line in enumerate(lines):
            for c, ch in enumerate(line):
                if ch != tl:
                    continue
                r = line.find(tr, c + 1)
                if r < 0:
                    problem("%s:%d" % (name, i + 1), "box corner %s at column %d has no %s" % (tl, c + 1, tr))
                    continue
                for j in range(i + 1, len(lines)):
                    row = lines[j]
                    a = row[c] if c < len(row) else " "
                    b = row[r] if r < len(row) else " "
                    if a == bl and b == br:
                        break
                    if a not in left or b not in right:
                        problem("%s:%d" % (name, j + 1), "box from line %d (columns %d..%d) is ragged here"
                                % (i + 1, c + 1, r + 1))
                        break
                else:
                    problem("%s:%d" % (name, i + 1), "box is never closed")


def check_pages():
    for page, end in sorted(make_pages.END_LINES.items()):
        name = "pages/%02d.txt" % page
        lines = read_lines(name)
        if lines is None:
            continue
        check_boxes(name, lines)
        ends = [n for n, l in enumerate(lines, start=1) if l == END_TAG]
        if ends != [end]:
            problem(name, "<END> must stand on line %d alone; found on %s" % (end, ends or "no line"))
        for n, l in enumerate(lines, start=1):
            where = "%s:%d" % (name, n)
            if ends and n > ends[0] and l != "":
                problem(where, "text after <END>")
            if len(l) > LIMITS["page_line_shown_length"]:
                problem(where, "%d characters, at most %d" % (len(l), LIMITS["page_line_shown_length"]))
            bad = cp437_problem(l)
            if bad:
                problem(where, bad)
            if "\t" in l:
                problem(where, "tab character")
            if (l not in BAR_TAGS and re.fullmatch(r"\s*<[A-Za-z0-9]+>\s*", l) and l not in COLOUR_TAGS
                    and l != END_TAG):
                problem(where, "%r looks like markup but is not an exact tag" % l)
            for s in SECRETS:
                if re.search(s, l):
                    problem(where, "spells out a secret (%s)" % s)


def check_ticker():
    lines = read_lines("ticker.txt")
    if lines is None:
        return
    message = joined(lines)
    for m in re.finditer(r"\{.\}", message):
        if m.group(0) not in TICKER_CODES:
            problem("ticker.txt", "%r would be hidden like a code but is none" % m.group(0))
    if not message.endswith(TICKER_ENDING):
        problem("ticker.txt", 'must end with "%s"' % TICKER_ENDING)
    for n, l in enumerate(lines, start=1):
        bad = cp437_problem(l)
        if bad:
            problem("ticker.txt:%d" % n, bad)


def check_intro():
    for name in INTRO_FILES:
        lines = read_lines(name)
        if lines is None:
            continue
        if len(lines) < 6 or not joined(lines[5:]):
            problem(name, "needs five lines and a scroller message")
            continue
        for n, l in enumerate(lines[:5], start=1):
            if len(l) > LIMITS["intro_line_max_length"]:
                problem("%s:%d" % (name, n), "%d characters, at most %d fit the screen"
                        % (len(l), LIMITS["intro_line_max_length"]))
        for n, l in enumerate(lines, start=1):
            for col, ch in enumerate(l, start=1):
                if not LIMITS["intro_first_char"] <= ord(ch) <= LIMITS["intro_last_char"]:
                    problem("%s:%d:%d" % (name, n, col), "%r is outside codes %d..%d"
                            % (ch, LIMITS["intro_first_char"], LIMITS["intro_last_char"]))
    lines = read_lines("intro-normal.txt")
    number = str(make_pages.FACTS.number)
    if lines and len(lines) >= 3 and not re.search(r"(?<!\d)%s(?!\d)" % number, lines[2]):
        problem("intro-normal.txt:3", "must name the issue's number, %s (issue.txt)" % number)


def check_tunes():
    lines = read_lines("tunes.txt")
    if lines is None:
        return
    lines = [l for l in lines if l.strip()]
    if len(lines) != TABLES["tune_count"]:
        problem("tunes.txt", "%d lines, must be %d" % (len(lines), TABLES["tune_count"]))
    for n, l in enumerate(lines, start=1):
        parts = [x.strip() for x in l.split("|")]
        if len(parts) != 2:
            problem("tunes.txt:%d" % n, 'must be "title | composer"')
            continue
        title, composer = parts
        most = LIMITS["credit_max_length"]
        if not title or not composer or len(title) > most or len(composer) > most:
            problem("tunes.txt:%d" % n, "title and composer of 1 to %d characters" % most)


def check_generated():
    try:
        pages = make_pages.build()
    except make_pages.Fail as e:
        problem("tools/stats", "make_pages fails: %s" % e)
        return
    for p, lines in sorted(pages.items()):
        name = "pages/%02d.txt" % p
        if read_lines(name) != lines:
            problem(name, "differs from what make_pages.py writes; run it")


def main():
    check_pages()
    check_ticker()
    check_intro()
    check_tunes()
    check_generated()
    for p in problems:
        print(p)
    if problems:
        print("check_issue_texts: %d problem%s" % (len(problems), "" if len(problems) == 1 else "s"))
        sys.exit(1)
    print("check_issue_texts: %d pages, ticker, intro texts and tunes are in order" % TABLES["page_count"])


if __name__ == "__main__":
    main()
