#!/usr/bin/python3
"""Checks what the generators' sources fix about an issue's texts: the rules of the texts
themselves (tags, lengths, characters, boxes, the intro's number and the rest) are the issue
compiler's, which the build runs on every change.

    /usr/bin/python3 tools/stats/check_issue_texts.py [issue-folder]

Each page ends with <END> on the line its layout (sources/stats/layout.txt) gives, and the
generated pages are what tools/stats/make_pages.py makes of the release archive and its months
now. The tags and limits are the engine's (tables.json). Prints every problem found and exits
with status 1 if there was any.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_pages  # noqa: E402

import engine_tables  # noqa: E402

ISSUE_DIR = sys.argv[1] if len(sys.argv) > 1 else os.path.join(make_pages.ROOT, "issue")
ISSUE = make_pages.Issue(ISSUE_DIR)

TABLES = engine_tables.load()
LIMITS = TABLES["limits"]
BAR_TAGS = set(TABLES["heading_tags"])
END_TAG = TABLES["end_tag"]
TICKER_CODES = TABLES["ticker_codes"]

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


def check_pages():
    for page, end in sorted(ISSUE.end_lines.items()):
        name = "pages/%02d.txt" % page
        lines = read_lines(name)
        if lines is None:
            continue
        ends = [n for n, l in enumerate(lines, start=1) if l == END_TAG]
        if ends != [end]:
            problem(name, "<END> must stand on line %d alone (sources/stats/layout.txt); found on %s"
                    % (end, ends or "no line"))


def check_generated():
    try:
        pages = make_pages.build(ISSUE)
    except make_pages.Fail as e:
        problem("tools/stats", "make_pages fails: %s" % e)
        return
    for p, lines in sorted(pages.items()):
        name = "pages/%02d.txt" % p
        if read_lines(name) != lines:
            problem(name, "differs from what make_pages.py writes; run it")


def main():
    check_pages()
    check_generated()
    for p in problems:
        print(p)
    if problems:
        print("check_issue_texts: %d problem%s" % (len(problems), "" if len(problems) == 1 else "s"))
        sys.exit(1)
    print("check_issue_texts: the %d pages end where their layout says and are what make_pages.py makes"
          % TABLES["page_count"])


if __name__ == "__main__":
    main()
