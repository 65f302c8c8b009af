#!/usr/bin/python3
"""Issue 27's four tune modules are what their compositions write, and they meet the tune
generator's limits: levels and band shares in xmp, length and bar loudness against openmpt123,
chorus above verse, lead off-beats and rests, loop seam, tuning of every tone, RMS spread.

    /usr/bin/python3 tests/issue-27/check_tunes.py [issue-folder]

The figures and the limits are the generator's own (tools/music/xm/make.py --verify); this
runs them on issue 27's modules only. For any other issue it says so and exits with 77
(CTest counts that as skipped): an editor's own tunes are theirs to judge.
"""
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import issue_facts  # noqa: E402

ISSUE_DIR = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "issue"))
NUMBER = issue_facts.read(ISSUE_DIR).number
if NUMBER != 27:
    print("skipped: the issue folder holds issue %d, not 27: issue 27's tune checks do not apply" % NUMBER)
    sys.exit(77)

make = os.path.join(ROOT, "tools", "music", "xm", "make.py")
sys.exit(subprocess.run([sys.executable, make, ISSUE_DIR, "--verify"]).returncode)
