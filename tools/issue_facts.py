"""The issue file (issue.txt of an issue folder) for the generators and checks in tools/.

The issue compiler checks the file with every rule and names the line of each fault; this reader
only needs the values and stops with the file's name and line on anything it cannot read.
"""
import os

MONTH_NAMES = ["JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY",
               "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"]
FIELDS = ("number", "month", "year", "heading")

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_ISSUE_DIR = os.path.join(os.path.dirname(HERE), "issue")


class Facts:
    def __init__(self, number, month, year, heading):
        self.number = number      # 1, 2, ...
        self.month = month        # 1..12
        self.year = year          # four digits
        self.heading = heading    # the status panel's heading

    @property
    def month_key(self):
        """The month as the release archive writes it: year-month, "2031-03"."""
        return "%04d-%02d" % (self.year, self.month)

    @property
    def month_name(self):
        """The month's name: "March"."""
        return MONTH_NAMES[self.month - 1].capitalize()


def read(issue_dir=DEFAULT_ISSUE_DIR):
    path = os.path.join(issue_dir, "issue.txt")
    values = {}
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, start=1):
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            name, colon, value = text.partition(":")
            if not colon or name.strip() not in FIELDS:
                raise SystemExit("%s:%d: expected one of %s, then ':' and a value"
                                 % (path, n, ", ".join(FIELDS)))
            values[name.strip()] = (value.strip(), n)
    missing = [f for f in FIELDS if f not in values]
    if missing:
        raise SystemExit("%s: no %s line" % (path, ", ".join(missing)))
    numbers = {}
    for name in ("number", "month", "year"):
        value, n = values[name]
        if not value.isdigit():
            raise SystemExit("%s:%d: %s is not a whole number" % (path, n, name))
        numbers[name] = int(value)
    if not 1 <= numbers["month"] <= 12:
        raise SystemExit("%s:%d: month is 1..12" % (path, values["month"][1]))
    return Facts(numbers["number"], numbers["month"], numbers["year"], values["heading"][0])
