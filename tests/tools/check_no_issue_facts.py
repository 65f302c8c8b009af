#!/usr/bin/python3
"""No file outside the issue folder names the issue's own facts: its heading, its month (as
"March 2031") and its tunes' titles, taken from the issue folder itself (issue.txt and
tunes.txt). Only issue/ and the tests of issue 27's content (tests/issue-27/) may name them, so
an editor who makes the next issue edits nothing else.

    /usr/bin/python3 tests/tools/check_no_issue_facts.py [issue-folder]

Looks at the files git tracks in the source tree (every file but build folders when there is no
git) and prints each hit as file:line.
"""
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import issue_facts  # noqa: E402

# The issue folder, the tests of issue 27's content, and the tune generator's report of its last
# run (what it measured in the issue's modules, regenerated with them).
ALLOWED = ("issue/", "tests/issue-27/")


def tracked_files():
    try:
        out = subprocess.run(["git", "-C", ROOT, "ls-files", "-z"], capture_output=True, check=True).stdout
        return [f for f in out.decode().split("\0") if f]
    except (OSError, subprocess.CalledProcessError):
        files = []
        for top, dirs, names in os.walk(ROOT):
            dirs[:] = [d for d in dirs if d != ".git" and not d.startswith("build")]
            files += [os.path.relpath(os.path.join(top, n), ROOT) for n in names]
        return files


def main():
    issue_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "issue"))
    facts = issue_facts.read(issue_dir)
    names = [facts.heading, "%s %d" % (facts.month_name, facts.year)]
    with open(os.path.join(issue_dir, "tunes.txt"), encoding="utf-8") as f:
        names += [l.split("|")[0].strip() for l in f if "|" in l]
    names = [n for n in names if n]
    pattern = re.compile("|".join(r"(?<!\w)%s(?!\w)" % re.escape(n) for n in names), re.IGNORECASE)
    shown = os.path.relpath(issue_dir, ROOT) + "/"
    allowed = ALLOWED + ((shown,) if not shown.startswith("..") else ())
    hits = []
    for name in tracked_files():
        if name.startswith(allowed):
            continue
        try:
            with open(os.path.join(ROOT, name), encoding="utf-8") as f:
                text = f.read()
        except (UnicodeDecodeError, OSError):
            continue                      # binary files and files git has but the tree has not
        for n, line in enumerate(text.split("\n"), start=1):
            m = pattern.search(line)
            if m:
                hits.append("%s:%d: names %r" % (name, n, m.group(0)))
    for h in hits:
        print(h)
    if hits:
        print("check_no_issue_facts: %d lines outside the issue folder name the issue's own facts (%s)"
              % (len(hits), ", ".join(names)))
        sys.exit(1)
    print("check_no_issue_facts: nothing outside the issue folder names %s" % ", ".join(names))


if __name__ == "__main__":
    main()
