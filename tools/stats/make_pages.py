#!/usr/bin/python3
"""Writes KORVANE's statistics pages from the release archive.

    /usr/bin/python3 tools/stats/make_pages.py [issue-folder]

Reads the issue folder's release archive (sources/stats/releases.csv) and hand-written
templates (sources/stats/templates/: pages 1, 4, 8, 11, 12 and 13, whose {{name}} fields are
filled from the data) and writes all thirteen pages to its pages/ with their common header
(the issue folder is issue/ unless named). The issue's number, month and heading come from its
issue.txt, the line of every page's end tag from sources/stats/layout.txt; the archive must end
in the issue's month and start in the month of issue 1. Every page is padded to the line of its
end tag; a page that does not fit, a template naming the wrong group, or a chart whose totals do
not agree with the archive stops the run with a message and writes nothing.
"""
import collections
import csv
import os
import re
import sys

import korvane_art as art

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.dirname(HERE))
import engine_tables  # noqa: E402
import issue_facts  # noqa: E402

TITLES = engine_tables.page_titles()

# Points per release kind; a nuked release scores nothing. The rules page prints this.
POINTS = {"GAME": 10, "REMAKE": 6, "PORT": 4, "PREVIEW": 3, "TRANSLATION": 3,
          "TRAINER": 2, "FIX": 1}
KINDS = list(POINTS)
PLATFORMS = ["VEXEL 64", "ZINTRA ST", "HALVEX PC", "OMBRA 32", "QUOLL POCKET"]
MONTH_NAMES = ["JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY",
               "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"]
SHORT = [m[:3] for m in MONTH_NAMES]
SHORT_REASON = {"DUPE": "DUPE", "BROKEN ARCHIVE": "BROKEN", "NO INFO FILE": "NO INFO",
                "MISLABELLED": "MISLABEL", "CRASHES ON START": "CRASH"}
NUMBER_WORDS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine",
                "ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen",
                "seventeen", "eighteen", "nineteen"]
TENS_WORDS = ["", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"]


class Fail(Exception):
    pass


def check(cond, message):
    if not cond:
        raise Fail(message)


def in_words(n):
    """A count as the prose writes it: "twenty-seven", "one hundred and four"."""
    if n < 20:
        return NUMBER_WORDS[n]
    if n < 100:
        return TENS_WORDS[n // 10] + ("-" + NUMBER_WORDS[n % 10] if n % 10 else "")
    if n < 1000:
        return NUMBER_WORDS[n // 100] + " hundred" + (" and " + in_words(n % 100) if n % 100 else "")
    return fmt(n)


def read_layout(path):
    """The end tag's line of every page, from the issue's layout.txt."""
    ends = {}
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, start=1):
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            check(len(words) == 2 and all(w.isdigit() for w in words),
                  "%s:%d: expected a page and a line number" % (path, n))
            page, end = int(words[0]), int(words[1])
            check(page in TITLES and page not in ends, "%s:%d: page %d unknown or listed twice" % (path, n, page))
            ends[page] = end
    check(sorted(ends) == sorted(TITLES), "%s: every page needs its end line" % path)
    return ends


class Issue:
    """One issue folder as the generator reads it: its issue file, archive, templates, layout and
    pages, and the months of its issues."""

    def __init__(self, folder):
        self.dir = os.path.abspath(folder)
        self.pages_dir = os.path.join(self.dir, "pages")
        self.data = os.path.join(self.dir, "sources", "stats", "releases.csv")
        self.templates = os.path.join(self.dir, "sources", "stats", "templates")
        self.facts = issue_facts.read(self.dir)
        self.number = self.facts.number
        self.month = self.facts.month_key
        self.year = "%04d" % self.facts.year
        y, m = self.facts.year, self.facts.month - (self.number - 1)
        while m < 1:
            y, m = y - 1, m + 12
        self.all_months = months_from("%04d-%02d" % (y, m), self.month)
        self.end_lines = read_layout(os.path.join(self.dir, "sources", "stats", "layout.txt"))
        self.padding = {}  # empty lines each page needed to reach its end, once built

    def issue_of(self, m):
        """The number of the issue of an archive month."""
        return self.all_months.index(m) + 1


# ---------------------------------------------------------------- the archive

Row = collections.namedtuple("Row", "date month group platform kind status reason count title")


def load(issue, path=None):
    path = path or issue.data
    rows = []
    with open(path, encoding="utf-8") as f:
        lines = [l for l in f if not l.startswith("#")]
    for n, rec in enumerate(csv.DictReader(lines), start=2):
        where = "%s: data row %d" % (os.path.basename(path), n)
        check(rec["kind"] in POINTS, "%s: unknown kind %r" % (where, rec["kind"]))
        check(rec["platform"] in PLATFORMS, "%s: unknown platform %r" % (where, rec["platform"]))
        check(rec["status"] in ("OK", "NUKED"), "%s: status %r" % (where, rec["status"]))
        check(re.fullmatch(r"\d{4}-\d\d(-\d\d)?", rec["date"]), "%s: date %r" % (where, rec["date"]))
        month = rec["date"][:7]
        count = int(rec["count"])
        if month == issue.month:
            check(len(rec["date"]) == 10 and count == 1 and rec["title"],
                  "%s: this month's releases are listed one per row with date and title" % where)
        rows.append(Row(rec["date"], month, rec["group"], rec["platform"], rec["kind"],
                        rec["status"], rec["reason"], count, rec["title"]))
    months = sorted({r.month for r in rows})
    check(months and months[-1] == issue.month, "%s: the newest month of the archive is %s, but issue.txt says %s"
          % (os.path.basename(path), months[-1] if months else "none", issue.month))
    check(months[0] == issue.all_months[0], "%s: the archive starts in %s, but issue %d of %s makes %s the month of issue 1"
          % (os.path.basename(path), months[0], issue.number, issue.month, issue.all_months[0]))
    # a dupe repeats a release of another group from earlier in the month
    current = [r for r in rows if r.month == issue.month]
    for d in current:
        if d.reason == "DUPE":
            check(any(o.status == "OK" and o.group != d.group and o.title == d.title and
                      o.platform == d.platform and o.date < d.date for o in current),
                  "%s: the dupe %s (%s, %s) repeats no earlier release of another group"
                  % (os.path.basename(path), d.title, d.group, d.date))
    check_titles(current)
    return rows


def points(row):
    return POINTS[row.kind] * row.count if row.status == "OK" else 0


def months_from(first, last):
    y, m = map(int, first.split("-"))
    out = []
    while "%04d-%02d" % (y, m) <= last:
        out.append("%04d-%02d" % (y, m))
        y, m = (y + 1, 1) if m == 12 else (y, m + 1)
    return out




class Tally:
    """Releases, nukes and points of one group (or of anything) over some rows."""

    def __init__(self):
        self.releases = 0
        self.nukes = 0
        self.points = 0
        self.kinds = collections.Counter()
        self.platforms = collections.Counter()

    def add(self, row):
        self.releases += row.count
        self.kinds[row.kind] += row.count
        self.platforms[row.platform] += row.count
        if row.status == "NUKED":
            self.nukes += row.count
        self.points += points(row)


def tally_by_group(rows):
    t = collections.defaultdict(Tally)
    for r in rows:
        t[r.group].add(r)
    return t


def ranking(tallies):
    """Groups by points, then releases, then name: the chart order of the rules page."""
    return sorted(tallies, key=lambda g: (-tallies[g].points, -tallies[g].releases, g))


class Archive:
    def __init__(self, issue, rows):
        self.issue = issue
        self.rows = rows
        self.by_month = collections.defaultdict(list)
        for r in rows:
            self.by_month[r.month].append(r)
        for m in self.by_month:
            check(m in self.issue.all_months, "month %s lies outside issues 1..%d" % (m, self.issue.number))
        self.month_tally = {m: tally_by_group(self.by_month[m]) for m in self.issue.all_months}
        self.month_rank = {m: ranking(self.month_tally[m]) for m in self.issue.all_months}
        self.current = self.by_month[self.issue.month]
        self.year_rows = [r for r in rows if r.month.startswith(self.issue.year)]
        self.year = tally_by_group(self.year_rows)
        self.year_rank = ranking(self.year)
        self.alltime = tally_by_group(rows)
        self.alltime_rank = ranking(self.alltime)

    def winner(self, month):
        return self.month_rank[month][0]

    def place(self, month, group):
        rank = self.month_rank[month]
        return rank.index(group) + 1 if group in rank else None

    def gone(self, group):
        """A group without a release in the last three issues is marked gone."""
        return all(group not in self.month_tally[m] for m in self.issue.all_months[-3:])

    def wins(self, group, months=None):
        months = self.issue.all_months if months is None else months
        return sum(1 for m in months if self.month_rank[m] and self.winner(m) == group)


def total(rows):
    t = Tally()
    for r in rows:
        t.add(r)
    return t


# ---------------------------------------------------------------- layout helpers

def fmt(n):
    """A count as every page writes it: 1,318."""
    return "{:,}".format(n)


FIELD = re.compile(r"%(?P<flags>[-+0 ]*)(?P<width>\d*)(?:\.\d+)?(?P<conv>[sdf%])")


def cols(template, *values):
    """One row of a table: template % values, checked so that every column keeps at
    least two spaces from the column before it. A field with a width is a column; a
    value that fills its width, or overflows it, would run into its neighbour."""
    line, inks, pos, vi = "", [], 0, 0
    for m in FIELD.finditer(template):
        line += template[pos:m.start()]
        pos = m.end()
        if m.group("conv") == "%":
            line += "%"
            continue
        check(vi < len(values), "cols(%r): more fields than the %d values" % (template, len(values)))
        text = m.group(0) % (values[vi],)
        vi += 1
        stripped = text.strip()
        if stripped:
            start = len(line) + len(text) - len(text.lstrip())
            inks.append((start, start + len(stripped), bool(m.group("width")), stripped))
        line += text
    line += template[pos:]
    check(vi == len(values), "cols(%r): %d values for %d fields" % (template, len(values), vi))
    for (s0, e0, w0, t0), (s1, e1, w1, t1) in zip(inks, inks[1:]):
        if (w0 or w1) and not line[e0:s1].strip():
            check(s1 - e0 >= 2, "%r and %r leave %d space%s between their columns: %r"
                  % (t0, t1, s1 - e0, "" if s1 - e0 == 1 else "s", line))
    return line


def check_number_format(pages):
    """Every count of a thousand or more is written with separators (1,318); a number of
    four digits without them is only a year."""
    for p, lines in sorted(pages.items()):
        for n, l in enumerate(lines, start=1):
            for m in re.finditer(r"(?<![\d,.])\d{4,}(?![\d,])", l):
                check(len(m.group(0)) == 4 and 1900 <= int(m.group(0)) <= 2099,
                      "page %d line %d: %s is written without thousands separators (%s): %r"
                      % (p, n, m.group(0), fmt(int(m.group(0))), l.strip()))
            for m in re.finditer(r"\d[\d,]*,\d[\d,]*", l):
                check(re.fullmatch(r"\d{1,3}(,\d{3})+", m.group(0)),
                      "page %d line %d: %s is not grouped in threes" % (p, n, m.group(0)))


def check_titles(rows):
    """The month's releases each have their own title; only a dupe repeats one (and load()
    has checked that it repeats an earlier release of another group on its platform)."""
    first = {}
    for r in rows:
        if r.reason == "DUPE":
            continue
        key = r.title.lower()
        check(key not in first, "the title %r is used twice, by %s (%s) and %s (%s); only a dupe "
              "repeats a title" % (r.title, first.get(key, r).group, first.get(key, r).date, r.group, r.date))
        first[key] = r


def bar(value, top, width):
    """A bar of squares, value/top of width cells: the reader font's square stands on the
    digits' height with a gap above and below, so the bars of a table stand apart and sit
    level with their figures, and its gaps between cells read as the bar's scale."""
    cells = round(width * value / top) if top else 0
    if value and not cells:
        cells = 1
    return "\u25a0" * cells


def month_label(m):
    y, mo = m.split("-")
    return "%s %s" % (SHORT[int(mo) - 1], y)


def month_name(m):
    """The month's name of an archive month: "March" of "2031-03"."""
    return MONTH_NAMES[int(m[5:]) - 1].capitalize()


def page_header(issue, page):
    return art.header(page, TITLES[page], issue.facts.heading.upper(),
                      "%s %s" % (MONTH_NAMES[issue.facts.month - 1], issue.year), len(TITLES))


def section(tag, colour, title):
    """A heading bar, then the section title in its colour."""
    return [tag, colour, " " + title]


def finish(issue, page, body, pad_at=None):
    """Header + body, padded with empty lines to the end tag's line, then <END>."""
    lines = page_header(issue, page) + body
    want = issue.end_lines[page] - 1
    check(len(lines) <= want, "page %d needs %d lines but ends on line %d: trim it"
          % (page, len(lines) + 1, issue.end_lines[page]))
    gap = want - len(lines)
    issue.padding[page] = gap
    at = len(lines) if pad_at is None else len(page_header(issue, page)) + pad_at
    lines[at:at] = [""] * gap
    return [l.rstrip() for l in lines] + ["<END>"]


# ---------------------------------------------------------------- page 2

def page2(a):
    t = a.month_tally[a.issue.month]
    rank = a.month_rank[a.issue.month]
    prev = a.issue.all_months[-2]
    whole = total(a.current)
    top = t[rank[0]].points
    body = [
        " The top 25 of %s %s, ranked by points. LAST is the place in issue %d."
        % (month_name(a.issue.month), a.issue.year, a.issue.number - 1),
        " %s releases by %d groups were verified, %s of them nuked (nukes score 0);"
        % (fmt(whole.releases), len(rank), fmt(whole.nukes)),
        " %s points were handed out." % fmt(whole.points),
        "<H10>",
        "<CYAN>",
        "  POS LAST MOVE  GROUP                   RELS NUKE POINTS  SHARE OF THE WINNER",
        "<YELLOW>",
    ]
    shown = rank[:25]
    for i, g in enumerate(shown, start=1):
        if i == 4:
            body.append("<WHITE>")
        last = a.place(prev, g)
        if last is None:
            move, lastt = " NEW", "  --"
        else:
            d = last - i
            move = "  ==" if d == 0 else "%+4d" % d
            lastt = "%4d" % last
        x = t[g]
        body.append(cols("  %2d. %s %s  %-22s %5s %4s %6s  %s",
                    i, lastt, move, g, fmt(x.releases), fmt(x.nukes), fmt(x.points),
                       bar(x.points, top, 19)))
    rest = rank[25:]
    rt = Tally()
    for g in rest:
        rt.releases += t[g].releases
        rt.nukes += t[g].nukes
        rt.points += t[g].points
    body += [
        "<GREY>",
        cols("           %-28s %5s %4s %6s", "the other %d groups" % len(rest),
             fmt(rt.releases), fmt(rt.nukes), fmt(rt.points)),
        cols("           %-28s %5s %4s %6s", "all %d groups" % len(rank), fmt(whole.releases),
             fmt(whole.nukes), fmt(whole.points)),
        "<H3>",
    ]
    # the chart's own check: its rows plus the rest must give the month's totals
    shown_pts = sum(t[g].points for g in shown) + rt.points
    check(shown_pts == whole.points == sum(points(r) for r in a.current),
          "page 2: chart points do not add up to the month's points")
    check(sum(t[g].releases for g in shown) + rt.releases == len(a.current),
          "page 2: chart releases do not add up to the month's releases")
    return finish(a.issue, 2, body)


# ---------------------------------------------------------------- page 3

def kind_platform_table(rows, title_col):
    grid = collections.Counter()
    for r in rows:
        grid[(r.platform, r.kind)] += r.count
    heads = ["GAME", "REMAKE", "PORT", "PREV", "TRANS", "TRAIN", "FIX"]
    out = ["  %-13s" % title_col + "".join("%7s" % h for h in heads) + "   TOTAL"]
    for p in PLATFORMS:
        cells = [grid[(p, k)] for k in KINDS]
        out.append("  %-13s" % p + "".join("%7s" % fmt(c) for c in cells) + "%8s" % fmt(sum(cells)))
    cells = [sum(grid[(p, k)] for p in PLATFORMS) for k in KINDS]
    out.append("  " + "\u2500" * 13 + "\u2500" * 7 * 7 + "\u2500" * 8)
    out.append("  %-13s" % "ALL" + "".join("%7s" % fmt(c) for c in cells) + "%8s" % fmt(sum(cells)))
    check(sum(cells) == sum(r.count for r in rows), "kind/platform table lost releases")
    return out


def page3(a):
    rows = a.current
    whole = total(rows)
    t = a.month_tally[a.issue.month]
    body = [
        " Where %s's %s releases came from, what they were and what they"
        % (month_name(a.issue.month), fmt(whole.releases)),
        " brought in. Points are those of the chart on page 2."]
    body += section("<H12>", "<CYAN>", "RELEASES BY PLATFORM AND KIND")
    body += ["<WHITE>"] + kind_platform_table(rows, "PLATFORM")
    body += section("<H4>", "<GREEN>", "KINDS, THEIR POINTS AND THE NUKES")
    body += ["<WHITE>",
             "  KIND          RELEASES  NUKED  POINTS EACH  POINTS GIVEN   SHARE"]
    for k in KINDS:
        rel = sum(r.count for r in rows if r.kind == k)
        nk = sum(r.count for r in rows if r.kind == k and r.status == "NUKED")
        pts = sum(points(r) for r in rows if r.kind == k)
        body.append(cols("  %-12s %9s %6d %12d %13s  %5.1f%%",
                    k, fmt(rel), nk, POINTS[k], fmt(pts), 100.0 * pts / whole.points))
    body.append(cols("  %-12s %9s %6d %12s %13s  100.0%%", "ALL", fmt(whole.releases),
                                                       whole.nukes, "", fmt(whole.points)))
    body += section("<H3>", "<RED>", "NUKES BY REASON")
    reasons = collections.Counter(r.reason for r in rows if r.status == "NUKED")
    body.append("<WHITE>")
    top = max(reasons.values())
    for reason, n in sorted(reasons.items(), key=lambda x: (-x[1], x[0])):
        body.append(cols("  %-18s %3d  %s", reason, n, bar(n, top, 30)))
    # releases per day, a column chart
    per_day = collections.Counter(int(r.date[8:]) for r in rows)
    days = max(per_day)                 # the count closes with the last day that brought releases
    body += section("<H5>", "<BLUE>", "RELEASES PER DAY, 1 TO %d %s"
                    % (days, MONTH_NAMES[a.issue.facts.month - 1]))
    top = max(per_day.values())
    height = 6
    body.append("<WHITE>")
    for level in range(height, 0, -1):
        cells = []
        for d in range(1, days + 1):
            # a column of blocks per day and a column of paper after it: the days stand apart
            v = per_day[d] * height * 2 / top
            full = v >= level * 2
            half = v >= level * 2 - 1
            cells.append("\u2588 " if full else ("\u2584 " if half else "  "))
        label = "%3d" % round(top * level / height) if level in (height, height // 2) else "   "
        body.append("  " + label + " \u2502" + "".join(c for c in cells).rstrip())
    body.append("      \u2514" + "\u2500" * (2 * days))
    body.append("       " + "".join("%-2d" % d if d % 5 == 1 else "  " for d in range(1, days + 1)).rstrip())
    busiest = max(per_day, key=lambda d: (per_day[d], -d))
    quietest = min(per_day, key=lambda d: (per_day[d], d))
    body += ["<GREY>",
             "  Busiest day: %d %s, %d releases. Quietest: %d %s, %d."
             % (busiest, month_name(a.issue.month), per_day[busiest], quietest, month_name(a.issue.month),
                per_day[quietest]),
             "  Groups with 50 releases or more: %d. Groups with fewer than 10: %d."
             % (sum(1 for g in t if t[g].releases >= 50),
                sum(1 for g in t if t[g].releases < 10))]
    return finish(a.issue, 3, body)


# ---------------------------------------------------------------- page 5

def page5(a):
    rows = a.current
    t = a.month_tally[a.issue.month]
    rank = a.month_rank[a.issue.month]
    body = [
        " Every release of %s %s, group by group in chart order. The points" % (month_name(a.issue.month), a.issue.year),
        " column is what the release scored; a nuked release shows its reason. Dates",
        " are the day the release reached the counting team's boxes.",
        "<GREY>",
        "   DAY     TITLE                       PLATFORM      KIND         POINTS",
    ]
    listed = 0
    for i, g in enumerate(rank, start=1):
        x = t[g]
        body += ["<H5>", "<YELLOW>",
                 cols(" %2d \u2590 %-30s %3d releases  %2d nuked  %5s points",
                 i, g.upper(), x.releases, x.nukes, fmt(x.points)), "<WHITE>"]
        mine = sorted((r for r in rows if r.group == g), key=lambda r: (r.date, r.title))
        for r in mine:
            score = "%6d" % points(r) if r.status == "OK" else "NUKED " + SHORT_REASON[r.reason]
            body.append(cols("   %s %s  %-27s %-13s %-12s %s",
                        r.date[8:], SHORT[a.issue.facts.month - 1], r.title, r.platform, r.kind, score))
            listed += 1
    check(listed == len(rows), "page 5 lost releases")
    nuked = [r for r in sorted(rows, key=lambda r: (r.date, r.group)) if r.status == "NUKED"]
    body += section("<H7>", "<RED>", "THE NUKE LIST: %d RELEASES THAT SCORED NOTHING" % len(nuked))
    body.append("<WHITE>")
    for r in nuked:
        body.append(cols("   %s %s  %-27s %-23s %s", r.date[8:], SHORT[a.issue.facts.month - 1], r.title, r.group,
                                                r.reason))
    pad_at = len(body)
    body += ["<H6>", "<GREY>",
             " End of the list. Missing a release? See the Rules page for how to claim."]
    return finish(a.issue, 5, body, pad_at=pad_at)


# ---------------------------------------------------------------- page 6

def page6(a):
    t = a.year
    rank = a.year_rank
    months = [m for m in a.issue.all_months if m.startswith(a.issue.year)]
    whole = total(a.year_rows)
    top = t[rank[0]].points
    body = [
        " The chart of the whole year %s, issues %d to %d: every group that scored,"
        % (a.issue.year, a.issue.issue_of(months[0]), a.issue.issue_of(months[-1])),
        " with its monthly wins and its best place. %s releases, %s points."
        % (fmt(whole.releases), fmt(whole.points))]
    body += section("<H11>", "<PURPLE>", "THE YEAR'S CHART")
    body += ["<CYAN>",
             "  POS  GROUP                   RELS  NUKE  POINTS  WINS  BEST   BAR"]
    body.append("<WHITE>")
    room = a.issue.end_lines[6] - 1 - len(page_header(a.issue, 6)) - len(body) - 21
    shown = rank[:room]
    for i, g in enumerate(shown, start=1):
        x = t[g]
        best = min((a.place(m, g) for m in months if a.place(m, g)), default=None)
        body.append(cols("  %3d. %-22s %5s %5d %7s %5d %5s   %s",
                    i, g, fmt(x.releases), x.nukes, fmt(x.points), a.wins(g, months),
                       best, bar(x.points, top, 12)))
    rest = rank[len(shown):]
    restp = sum(t[g].points for g in rest)
    body.append("<GREY>")
    if rest:
        body.append("       the other %d groups together: %s points" % (len(rest), fmt(restp)))
    check(sum(t[g].points for g in shown) + restp == whole.points ==
          sum(a.month_tally[m][g].points for m in months for g in a.month_tally[m]),
          "page 6: yearly chart does not add up to the months of the year")
    body += section("<H10>", "<YELLOW>", "THE MONTHS' WINNERS")
    body.append("<WHITE>")
    for m in months:
        w = a.winner(m)
        body.append(cols("  %-9s #%-3d %-22s %5s points  %3d releases",
                    MONTH_NAMES[int(m[5:]) - 1], a.issue.issue_of(m), w,
                       fmt(a.month_tally[m][w].points), a.month_tally[m][w].releases))
    return finish(a.issue, 6, body)


# ---------------------------------------------------------------- page 7

def side_by_side(left, right, width=40):
    n = max(len(left), len(right))
    left = left + [""] * (n - len(left))
    right = right + [""] * (n - len(right))
    return [(l.ljust(width) + r).rstrip() for l, r in zip(left, right)]


def platform_kind_columns(rows):
    whole = total(rows)
    left = ["  PLATFORM        RELEASES    POINTS"]
    for p in PLATFORMS:
        left.append(cols("  %-14s %9s %9s", p, fmt(sum(r.count for r in rows if r.platform == p)),
                                          fmt(sum(points(r) for r in rows if r.platform == p))))
    right = ["KIND            RELEASES   NUKED"]
    for k in KINDS:
        right.append(cols("%-14s %9s %7s", k, fmt(sum(r.count for r in rows if r.kind == k)),
                                        fmt(sum(r.count for r in rows if r.kind == k
                                                and r.status == "NUKED"))))
    left.append(cols("  %-14s %9s %9s", "ALL", fmt(whole.releases), fmt(whole.points)))
    right.append(cols("%-14s %9s %7s", "ALL", fmt(whole.releases), fmt(whole.nukes)))
    return side_by_side(left, right)


def page7(a):
    months = [m for m in a.issue.all_months if m.startswith(a.issue.year)]
    tots = {m: total(a.by_month[m]) for m in months}
    top = max(x.releases for x in tots.values())
    whole = total(a.year_rows)
    body = [" The year %s month by month: how much was released, how much of it was" % a.issue.year,
            " nuked, how many groups took part."]
    body += section("<H12>", "<CYAN>", "MONTH BY MONTH")
    body += ["<WHITE>", "  MONTH       RELS  NUKE  POINTS  GROUPS  RELEASES"]
    for m in months:
        x = tots[m]
        body.append(cols("  %-9s %6s %5d %7s %7d  %s", MONTH_NAMES[int(m[5:]) - 1], fmt(x.releases),
                                                    x.nukes, fmt(x.points),
                                                    len(a.month_tally[m]), bar(x.releases, top, 28)))
    year = cols("  %-9s %6s %5d %7s %7d", "YEAR", fmt(whole.releases), whole.nukes,
                fmt(whole.points), len(a.year))
    body += ["  " + "\u2500" * (len(year) - 2), year]   # the months' rule, then their sum
    check(sum(x.points for x in tots.values()) == whole.points, "page 7: months do not add up")
    body += section("<H4>", "<GREEN>", "PLATFORMS AND KINDS OF THE YEAR")
    body += ["<WHITE>"] + platform_kind_columns(a.year_rows)
    busiest = max(months, key=lambda m: tots[m].releases)
    body += ["<GREY>", "  Busiest month: %s, %s releases. The year's average: %s a month."
             % (MONTH_NAMES[int(busiest[5:]) - 1].capitalize(), fmt(tots[busiest].releases),
                fmt(round(whole.releases / len(months))))]
    return finish(a.issue, 7, body)


# ---------------------------------------------------------------- page 9

def page9(a):
    t = a.alltime
    rank = a.alltime_rank
    whole = total(a.rows)
    top = t[rank[0]].points
    body = [" Every group that ever scored in issues 1 to %d: %s releases, %s points"
            % (a.issue.number, fmt(whole.releases), fmt(whole.points)),
            " since %s %s. ISSUES counts the monthly charts a group was in."
            % (month_name(a.issue.all_months[0]), a.issue.all_months[0][:4])]
    body += section("<H13>", "<WHITE>", "THE ALLTIME CHART")
    body += ["<CYAN>", "  POS  GROUP                    RELS  NUKE  POINTS ISSUES WINS        BAR"]
    body.append("<WHITE>")
    for i, g in enumerate(rank, start=1):
        x = t[g]
        issues = sum(1 for m in a.issue.all_months if g in a.month_tally[m])
        active = not a.gone(g)
        body.append(cols("  %3d. %-22s %6s %5d %7s %5d %4d  %-4s  %s",
                    i, g, fmt(x.releases), x.nukes, fmt(x.points), issues, a.wins(g),
                       "" if active else "gone", bar(x.points, top, 10)))
    check(sum(t[g].points for g in rank) == whole.points ==
          sum(a.month_tally[m][g].points for m in a.issue.all_months for g in a.month_tally[m]),
          "page 9: alltime chart does not add up to the issues' charts")
    body += section("<H10>", "<YELLOW>", "HALL OF FAME: EVERY ISSUE'S NUMBER ONE")
    body.append("<WHITE>")
    for m in a.issue.all_months:
        w = a.winner(m)
        body.append(cols("  #%-3d %-9s %-22s %5s points  %3d releases",
                    a.issue.issue_of(m), month_label(m), w, fmt(a.month_tally[m][w].points),
                       a.month_tally[m][w].releases))
    body += section("<H11>", "<PURPLE>", "RECORDS")
    body.append("<WHITE>")
    best = max(((a.month_tally[m][g].points, m, g) for m in a.issue.all_months for g in a.month_tally[m]))
    most = max(((a.month_tally[m][g].releases, m, g) for m in a.issue.all_months for g in a.month_tally[m]))
    nukes = max(((a.month_tally[m][g].nukes, m, g) for m in a.issue.all_months for g in a.month_tally[m]))
    busiest = max(a.issue.all_months, key=lambda m: total(a.by_month[m]).releases)
    body += [cols("  Most points in one month:   %-22s %5s  (%s)", best[2], fmt(best[0]), month_label(best[1])),
             cols("  Most releases in one month: %-22s %5s  (%s)", most[2], fmt(most[0]), month_label(most[1])),
             cols("  Most nukes in one month:    %-22s %5s  (%s)", nukes[2], fmt(nukes[0]), month_label(nukes[1])),
             cols("  Busiest month of all:       %-22s %5s", month_label(busiest),
                                                         fmt(total(a.by_month[busiest]).releases))]
    body += section("<H12>", "<CYAN>", "ALLTIME KINGS OF EVERY KIND")
    body += ["<WHITE>", cols("  %-12s %-22s%8s  %-22s%8s", "KIND", "FIRST", "RELEASES", "SECOND", "RELEASES")]
    for k in KINDS:
        best = sorted(t, key=lambda g: (-t[g].kinds[k], g))[:2]
        body.append("  %-12s " % k + "  ".join(cols("%-22s%8s", g, fmt(t[g].kinds[k])) for g in best))
    body += section("<H3>", "<RED>", "CHAMPIONS OF EVERY PLATFORM, ALLTIME")
    body += ["<WHITE>", cols("  %-12s %-22s%8s  %-22s%8s", "PLATFORM", "FIRST", "RELEASES", "SECOND", "RELEASES")]
    for p in PLATFORMS:
        best = sorted(t, key=lambda g: (-t[g].platforms[p], g))[:2]
        body.append("  %-12s " % p + "  ".join(cols("%-22s%8s", g, fmt(t[g].platforms[p])) for g in best))
    body += section("<H4>", "<GREEN>", "CHAMPIONS OF EVERY YEAR")
    body.append("<WHITE>")
    for y in sorted({m[:4] for m in a.issue.all_months}):
        yt = tally_by_group([r for r in a.rows if r.month.startswith(y)])
        yr = ranking(yt)
        body.append(cols("  %s  %-22s %6s points   runner-up %s", y, yr[0], fmt(yt[yr[0]].points), yr[1]))
    gone = sorted((g for g in t if a.gone(g)),
                  key=lambda g: (max(m for m in a.issue.all_months if g in a.month_tally[m]), g))
    body += section("<H13>", "<GREY>", "GONE BUT COUNTED: %d GROUPS AND THEIR LAST ISSUE" % len(gone))
    cells = [cols("%-20s #%-2d", g, max(a.issue.issue_of(m) for m in a.issue.all_months if g in a.month_tally[m]))
             for g in gone]
    for i in range(0, len(cells), 3):
        body.append("  " + "   ".join(cells[i:i + 3]))
    return finish(a.issue, 9, body)


# ---------------------------------------------------------------- page 10

def page10(a):
    tots = {m: total(a.by_month[m]) for m in a.issue.all_months}
    top = max(x.releases for x in tots.values())
    whole = total(a.rows)
    body = [" %s issues of releases at a glance." % in_words(a.issue.number).capitalize()]
    body += section("<H5>", "<BLUE>", "RELEASES IN EVERY ISSUE")
    body += ["<WHITE>", "  ISSUE  MONTH       RELS  NUKE  GROUPS  RELEASES"]
    for m in a.issue.all_months:
        x = tots[m]
        body.append(cols("   #%-3d  %-9s %6s %5d %7d  %s", a.issue.issue_of(m), month_label(m), fmt(x.releases),
                                                       x.nukes, len(a.month_tally[m]),
                                                       bar(x.releases, top, 34)))
    body += section("<H7>", "<RED>", "YEAR BY YEAR")
    body += ["<WHITE>", "  YEAR   ISSUES      RELS    NUKE    POINTS   GROUPS"]
    years = sorted({m[:4] for m in a.issue.all_months})
    for y in years:
        ms = [m for m in a.issue.all_months if m.startswith(y)]
        rows = [r for m in ms for r in a.by_month[m]]
        x = total(rows)
        body.append(cols("  %s   %2d-%-2d  %9s %7s %9s %8d", y, a.issue.issue_of(ms[0]), a.issue.issue_of(ms[-1]),
                                                         fmt(x.releases), fmt(x.nukes), fmt(x.points),
                                                         len({r.group for r in rows})))
    body.append(cols("  ALL     1-%-2d  %9s %7s %9s %8d", a.issue.number, fmt(whole.releases), fmt(whole.nukes),
                                                     fmt(whole.points), len(a.alltime)))
    body += section("<H4>", "<GREEN>", "PLATFORMS AND KINDS, ALLTIME")
    body += ["<WHITE>"] + platform_kind_columns(a.rows)
    return finish(a.issue, 10, body)


# ---------------------------------------------------------------- templates

def facts(a):
    """The numbers the hand-written pages may quote, by name."""
    f = {}
    cur = total(a.current)
    f["MONTH_RELEASES"] = fmt(cur.releases)
    f["MONTH_NUKES"] = fmt(cur.nukes)
    f["MONTH_POINTS"] = fmt(cur.points)
    f["MONTH_GROUPS"] = str(len(a.month_tally[a.issue.month]))
    f["YEAR_RELEASES"] = fmt(total(a.year_rows).releases)
    f["ALLTIME_RELEASES"] = fmt(total(a.rows).releases)
    f["ALLTIME_GROUPS"] = str(len(a.alltime))
    for key, group, tally, rank in (("GOM", a.month_rank[a.issue.month][0], a.month_tally[a.issue.month], a.month_rank[a.issue.month]),
                                    ("GOY", a.year_rank[0], a.year, a.year_rank),
                                    ("ALL1", a.alltime_rank[0], a.alltime, a.alltime_rank)):
        x = tally[group]
        f[key] = group
        f[key + "_RELEASES"] = fmt(x.releases)
        f[key + "_POINTS"] = fmt(x.points)
        f[key + "_NUKES"] = str(x.nukes)
        for k in KINDS:
            f["%s_%s" % (key, k)] = fmt(x.kinds[k])
        second = rank[1]
        f[key + "_SECOND"] = second
        f[key + "_LEAD"] = fmt(x.points - tally[second].points)
    f["ALL2"] = a.alltime_rank[1]
    f["ALL2_POINTS"] = fmt(a.alltime[a.alltime_rank[1]].points)
    f["ALL_GAP"] = fmt(a.alltime[a.alltime_rank[0]].points - a.alltime[a.alltime_rank[1]].points)
    gom = a.month_rank[a.issue.month][0]
    prev = a.issue.all_months[-2]
    f["GOM_LAST"] = str(a.place(prev, gom))
    f["YEAR_AGO_ISSUE"] = str(a.issue.issue_of(a.issue.all_months[-13]))
    older = a.issue.all_months[:-1]
    rec = max(older, key=lambda m: total(a.by_month[m]).releases)
    f["PREV_RECORD_MONTH"] = "%s %s" % (MONTH_NAMES[int(rec[5:]) - 1].capitalize(), rec[:4])
    f["MONTH_DUPES"] = str(sum(r.count for r in a.current if r.reason == "DUPE"))
    new = sorted(g for g in a.month_tally[a.issue.month] if all(g not in a.month_tally[m] for m in older))
    f["MONTH_NEW_GROUPS"] = str(len(new))
    f["NEWCOMER"] = new[0].upper() if new else "NOBODY"
    f["NEWCOMER_RELEASES"] = str(a.month_tally[a.issue.month][new[0]].releases) if new else "0"
    one, two = a.alltime_rank[0], a.alltime_rank[1]
    gain = a.year[two].points - a.year[one].points
    gap = a.alltime[one].points - a.alltime[two].points
    f["ALL_GAIN_YEAR"] = fmt(gain)
    f["ALL_SWAP_YEAR"] = str(int(a.issue.year) + -(-gap // gain)) if gain > 0 else "never"
    f["GOM_FIRST_ISSUE"] = str(min(a.issue.issue_of(m) for m in a.issue.all_months if gom in a.month_tally[m]))
    f["GOM_FIRST_MONTH"] = month_label(min(m for m in a.issue.all_months if gom in a.month_tally[m]))
    f["GOM_BEST_BEFORE"] = str(min(a.place(m, gom) for m in a.issue.all_months[:-1] if gom in a.month_tally[m]))
    f["PREV_WINNER"] = a.winner(prev)
    f["PREV_WINNER_PLACE"] = str(a.place(a.issue.month, a.winner(prev)))
    goy = a.year_rank[0]
    f["GOY_WORST"] = str(max(a.place(m, goy) or 999 for m in a.issue.all_months
                             if m >= min(m2 for m2 in a.issue.all_months if goy in a.month_tally[m2])))
    f["GOY_FIRST_ISSUE"] = str(min(a.issue.issue_of(m) for m in a.issue.all_months if goy in a.month_tally[m]))
    f["GOY_WINS"] = str(a.wins(a.year_rank[0], [m for m in a.issue.all_months if m.startswith(a.issue.year)]))
    mine = [r for r in a.current if r.group == gom]
    f["GOM_PLATFORM_TABLE"] = None    # block fields are filled in blocks()
    plats = collections.Counter(r.platform for r in mine)
    ranked = sorted(plats, key=lambda p: (-plats[p], p))
    f["GOM_TOP_PLATFORM"] = ranked[0]
    f["GOM_TOP_PLATFORM_N"] = str(plats[ranked[0]])
    f["GOM_SECOND_PLATFORM"] = ranked[1] if len(ranked) > 1 else ranked[0]
    games = sorted(r.title for r in mine if r.kind == "GAME" and r.status == "OK")
    f["GOM_GAME_1"], f["GOM_GAME_2"], f["GOM_GAME_3"] = games[0], games[1], games[2]
    points_list = "".join(cols("%-14s %3d point%s\n", k, v, "" if v == 1 else "s") for k, v in POINTS.items())
    f["POINTS_TABLE"] = points_list
    return f


def gom_kind_block(a, key):
    """Releases, nukes and points of the portrayed group, kind by kind."""
    if key == "GOM":
        group = a.month_rank[a.issue.month][0]
        rows = [r for r in a.current if r.group == group]
        tally = a.month_tally[a.issue.month][group]
    else:
        group = a.year_rank[0]
        rows = [r for r in a.year_rows if r.group == group]
        tally = a.year[group]
    out = []
    given = {k: sum(points(r) for r in rows if r.kind == k) for k in KINDS}
    top = max(given.values())
    if key == "GOY":
        # the year's portrait: a table under its heads, its bars across the rest of the line
        out.append("   KIND         RELEASES  NUKED  POINTS  SHARE  POINTS BY KIND")
    for k in KINDS:
        n = sum(r.count for r in rows if r.kind == k)
        nk = sum(r.count for r in rows if r.kind == k and r.status == "NUKED")
        if key == "GOY":
            out.append(cols("   %-12s %8s %6s %7s %5s  %s", k, fmt(n), nk, fmt(given[k]),
                            "%d%%" % round(100 * given[k] / tally.points), bar(given[k], top, 30)))
        else:
            out.append(cols("   %-12s %4s releases %3s nuked %6s points  %s",
                       k, fmt(n), nk, fmt(given[k]), bar(given[k], top, 18)))
    check(sum(given.values()) == tally.points, "%s portrait: kinds do not add up" % key)
    return out


def _monthly_best(a, value):
    return max(value(a.month_tally[m][g]) for m in a.issue.all_months for g in a.month_tally[m])


def places_up(a, group):
    """How many places the group climbed in the monthly chart since the last issue, or None
    when it has no place in one of the two charts."""
    before, now = a.place(a.issue.all_months[-2], group), a.place(a.issue.month, group)
    return None if before is None or now is None else str(before - now)


# fields of the hand-written pages that name a group: {{PLACES_UP Some Group}}
GROUP_FIELDS = {"PLACES_UP": places_up}
GROUP_FIELD_MISSING = {"PLACES_UP": "the group has no place in this month's or last month's chart"}

# statements of the hand-written pages that the data has to keep true ("#claim NAME")
CLAIMS = {
    # the winner's points are the most any group ever scored in one month
    "GOM_POINTS_RECORD": lambda a: a.month_tally[a.issue.month][a.winner(a.issue.month)].points ==
    _monthly_best(a, lambda x: x.points),
    # nearly all (nine in ten) of the winner's releases are for its two favourite platforms
    "GOM_TWO_PLATFORMS": lambda a: 10 * sum(
        n for _, n in collections.Counter(r.platform for r in a.current
                                          if r.group == a.winner(a.issue.month)).most_common(2))
    >= 9 * a.month_tally[a.issue.month][a.winner(a.issue.month)].releases,
    # this month has more releases than any month before it
    "MONTH_RELEASES_RECORD": lambda a: len(a.current) >
    max(total(a.by_month[m]).releases for m in a.issue.all_months[:-1]),
}


def year_ago_block(a):
    """The top five of the issue twelve months back, with where they stand now."""
    then = a.issue.all_months[-13]
    out = []
    for i, g in enumerate(a.month_rank[then][:5], start=1):
        now = a.place(a.issue.month, g)
        out.append(cols("     %d. %-22s %5s points  %3d releases    now: %s",
                   i, g, fmt(a.month_tally[then][g].points), a.month_tally[then][g].releases,
                      "place %d" % now if now else "silent"))
    return out


def fill_template(page, a, f):
    path = os.path.join(a.issue.templates, "%02d.txt" % page)
    with open(path, encoding="utf-8") as fh:
        text = fh.read().split("\n")
    if text and text[-1] == "":
        text.pop()
    blocks = {"GOM_KINDS": gom_kind_block(a, "GOM"), "GOY_KINDS": gom_kind_block(a, "GOY"),
              "YEAR_AGO": year_ago_block(a),
              "POINTS_TABLE": ["     " + l for l in f["POINTS_TABLE"].rstrip("\n").split("\n")]}
    out = []
    for n, line in enumerate(text, start=1):
        m = re.fullmatch(r"\{\{(\w+)\}\}", line.strip())
        if m and m.group(1) in blocks:
            out += blocks[m.group(1)]
            continue

        def named(mm):
            key, group = mm.group(1), mm.group(2)
            check(key in GROUP_FIELDS, "%s line %d: unknown field {{%s %s}}" % (path, n, key, group))
            value = GROUP_FIELDS[key](a, group)
            check(value is not None, "%s line %d: {{%s %s}}: %s" % (path, n, key, group, GROUP_FIELD_MISSING[key]))
            return value
        line = re.sub(r"\{\{(\w+) ([^}]+)\}\}", named, line)

        def sub(mm):
            key = mm.group(1)
            check(key in f and f[key] is not None, "%s line %d: unknown field {{%s}}" % (path, n, key))
            width = int(mm.group(2) or 0)
            check(len(f[key]) <= width or not width,
                  "%s line %d: {{%s}} is wider than %d" % (path, n, key, width))
            return f[key].ljust(width)
        out.append(re.sub(r"\{\{(\w+)(?::(\d+))?\}\}", sub, line))
    # a template says which group it portrays; it must be the one the data crowns
    for n, line in enumerate(out):
        m = re.match(r"#portrait (\w+) (.+)$", line)
        if m:
            check(f[m.group(1)] == m.group(2), "%s: portrays %s, but the data crowns %s"
                  % (path, m.group(2), f[m.group(1)]))
        m = re.match(r"#claim (\w+)$", line)
        if m:
            check(CLAIMS[m.group(1)](a), "%s: the claim %s no longer holds; rewrite that passage"
                  % (path, m.group(1)))
    out = [l for l in out if not l.startswith(("#portrait ", "#claim "))]
    if out and out[-1] == "<END>":
        out.pop()
    pad_at = None
    if "#pad" in out:                 # where the empty lines that fill the page go
        pad_at = out.index("#pad")
        out.pop(pad_at)
    return finish(a.issue, page, out, pad_at=pad_at)


# ---------------------------------------------------------------- the self-check

def recount(path, prefix):
    """Releases, nukes and points per group straight from the archive's rows whose date
    starts with prefix: a second count that shares no code with the pages above."""
    out = {}
    with open(path, encoding="utf-8") as f:
        for rec in csv.reader(l for l in f if not l.startswith("#")):
            if rec[0] == "date" or not rec[0].startswith(prefix):
                continue
            n = int(rec[6])
            rel, nk, pts = out.get(rec[1], (0, 0, 0))
            ok = rec[4] == "OK"
            out[rec[1]] = (rel + n, nk + (0 if ok else n), pts + (POINTS[rec[3]] * n if ok else 0))
    return out


def chart_rows(issue):
    """Page, the archive rows it counts (a date prefix) and the pattern of one chart row."""
    return {
    2: (issue.month, r"^\s+(\d+)\.\s+(?:--|\d+)\s+(?:NEW|==|[+-]\d+)\s+(.+?)\s+([\d,]+)\s+([\d,]+)\s+([\d,]+)\s"),
    6: (issue.year, r"^\s+(\d+)\.\s+(.+?)\s+([\d,]+)\s+(\d+)\s+([\d,]+)\s+\d+\s+\d+(?:\s|$)"),
    9: ("", r"^\s+(\d+)\.\s+(.+?)\s+([\d,]+)\s+(\d+)\s+([\d,]+)\s+\d+\s+\d+(?:\s|$)"),
    }


def verify_written(issue, pages, path=None):
    """Reads the charts back out of the written pages of the monthly, yearly and alltime
    charts and compares every row, the order and the totals with a fresh count."""
    path = path or issue.data
    for page, (prefix, pattern) in chart_rows(issue).items():
        counted = recount(path, prefix)
        rows = [re.match(pattern, l) for l in pages[page]]
        rows = [m for m in rows if m]
        check(rows, "page %d: no chart rows found" % page)
        last_points = None
        for pos, m in enumerate(rows, start=1):
            rank, group = int(m.group(1)), m.group(2)
            rel, nk, pts = (int(m.group(i).replace(",", "")) for i in (3, 4, 5))
            check(rank == pos, "page %d: chart position %d printed as %d" % (page, pos, rank))
            check(counted.get(group) == (rel, nk, pts), "page %d: %s shows %s, the archive says %s"
                  % (page, group, (rel, nk, pts), counted.get(group)))
            check(last_points is None or pts <= last_points, "page %d: %s out of order" % (page, group))
            last_points = pts
        shown = {m.group(2) for m in rows}
        rest = sum(v[2] for g, v in counted.items() if g not in shown)
        written = sum(int(m.group(5).replace(",", "")) for m in rows)
        check(written + rest == sum(v[2] for v in counted.values()),
              "page %d: chart and archive totals differ" % page)
    # the month's totals as page 2 prints them
    counted = recount(path, issue.month)
    m = [re.match(r"^\s+all (\d+) groups\s+([\d,]+)\s+([\d,]+)\s+([\d,]+)$", l) for l in pages[2]]
    m = [x for x in m if x]
    check(len(m) == 1, "page 2: the line of totals is missing")
    got = tuple(int(m[0].group(i).replace(",", "")) for i in range(1, 5))
    want = (len(counted),) + tuple(sum(v[i] for v in counted.values()) for i in range(3))
    check(got == want, "page 2: totals %s, the archive says %s" % (got, want))


# ---------------------------------------------------------------- main

def build(issue):
    """The generated pages of an Issue, checked; issue.padding then holds each page's padding."""
    a = Archive(issue, load(issue))
    f = facts(a)
    pages = {2: page2(a), 3: page3(a), 5: page5(a), 6: page6(a), 7: page7(a),
             9: page9(a), 10: page10(a)}
    for p in (1, 4, 8, 11, 12, 13):
        pages[p] = fill_template(p, a, f)
    verify_written(issue, pages)
    check_number_format(pages)
    for p, lines in pages.items():
        check(lines.index("<END>") + 1 == issue.end_lines[p], "page %d: end tag misplaced" % p)
        for n, l in enumerate(lines, start=1):
            check(len(l) <= 80, "page %d line %d is %d characters long" % (p, n, len(l)))
            try:
                l.encode("cp437")
            except UnicodeEncodeError as e:
                raise Fail("page %d line %d: %r is not in code page 437" % (p, n, l[e.start]))
    return pages


def main():
    try:
        issue = Issue(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "issue"))
        pages = build(issue)
    except Fail as e:
        sys.exit("make_pages: " + str(e))
    for p, lines in sorted(pages.items()):
        with open(os.path.join(issue.pages_dir, "%02d.txt" % p), "w", encoding="utf-8", newline="\n") as f:
            f.write("\n".join(lines) + "\n")
    print("make_pages: wrote pages %s" % ", ".join(str(p) for p in sorted(pages)))
    print("make_pages: padding lines " + ", ".join("%d: %d" % kv for kv in sorted(issue.padding.items())))


if __name__ == "__main__":
    main()
