#!/usr/bin/python3
"""Issue 27's own texts, the facts its editors fixed: the ticker's and the intro texts' exact
lengths, every ticker colour code used, the heading bars the pages use, the four tunes' credits;
and the issue compiler, which checks the rules every issue keeps, has not a single warning for
them.

    KORVANE_ISSUE_COMPILER=build/korvane-issue-compiler /usr/bin/python3 tests/issue-27/check_texts.py [issue-folder]

Runs only when the folder's issue.txt says issue 27; for any other issue it says so and exits
with 77 (CTest counts that as skipped). What the generators' sources fix about every issue is
checked by tools/stats/check_issue_texts.py, whose problems count here too.
"""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
sys.path.insert(0, os.path.join(ROOT, "tools", "stats"))
import issue_facts  # noqa: E402

ISSUE_DIR = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "issue")
NUMBER = issue_facts.read(ISSUE_DIR).number
if NUMBER != 27:
    print("skipped: the issue folder holds issue %d, not 27: issue 27's content checks do not apply" % NUMBER)
    sys.exit(77)

import check_issue_texts as texts  # noqa: E402

TICKER_TOTAL = 1452
INTRO = {"intro-normal.txt": ([41, 44, 30, 39, 35], 579),
         "intro-alternative.txt": ([32, 28, 9, 27, 38], 617)}
USED_BARS = {"<H%d>" % n for n in (1, 3, 4, 5, 6, 7, 10, 11, 12, 13)}
TUNES = [("Chrome Horizon", "Vektor"), ("Night Shift", "Mirage"),
         ("Paper Satellites", "Kestrel"), ("Last Disk Out", "Vektor")]


def main():
    problems = []
    lead = texts.LIMITS["ticker_lead_spaces"]
    message = texts.joined(texts.read_lines("ticker.txt"))
    if lead + len(message) != TICKER_TOTAL:
        problems.append("ticker.txt: %d spaces + %d characters = %d, issue 27's is %d"
                        % (lead, len(message), lead + len(message), TICKER_TOTAL))
    problems += ["ticker.txt: colour code %s is never used" % c for c in texts.TICKER_CODES if c not in message]
    lead = texts.LIMITS["intro_scroller_lead_spaces"]
    for name, (widths, total) in INTRO.items():
        lines = texts.read_lines(name)
        for n, (line, width) in enumerate(zip(lines, widths), start=1):
            if len(line) != width:
                problems.append("%s:%d: %d characters, issue 27's line has %d" % (name, n, len(line), width))
        scroller = texts.joined(lines[5:])
        if lead + len(scroller) != total:
            problems.append("%s: %d spaces + %d characters, issue 27's scroller is %d"
                            % (name, lead, len(scroller), total))
    used = set()
    for page in range(1, texts.TABLES["page_count"] + 1):
        used |= {l for l in texts.read_lines("pages/%02d.txt" % page) if l in texts.BAR_TAGS}
    problems += ["pages: heading bar %s is not one of issue 27's" % t for t in sorted(used - USED_BARS)]
    problems += ["pages: heading bar %s is never used" % t for t in sorted(USED_BARS - used)]
    credits = [tuple(x.strip() for x in l.split("|")) for l in texts.read_lines("tunes.txt") if l.strip()]
    if credits != TUNES:
        problems.append("tunes.txt: %s, issue 27's tunes are %s" % (credits, TUNES))
    with tempfile.TemporaryDirectory() as out:
        run = subprocess.run([os.environ["KORVANE_ISSUE_COMPILER"], "texts", ISSUE_DIR, out],
                             capture_output=True, text=True, errors="replace")
    if run.returncode != 0:
        problems.append("the issue compiler refuses the texts:\n" + run.stderr)
    problems += ["issue compiler: " + l for l in run.stderr.splitlines() if ": warning: " in l]
    for p in texts.problems + problems:
        print(p)
    if texts.problems or problems:
        sys.exit(1)
    print("issue 27's texts: ticker, intro texts, heading bars and tune credits as issued")


if __name__ == "__main__":
    main()
