"""The names in a Wine registry file (system.reg, user.reg): every key, and every value as
"KEY : NAME", one a line and sorted, without the data and the time stamps, which Wine itself
rewrites at every start (its display driver's date, for one).

    reg_names.py FILE
"""
import re, sys
names = set()
key = None
for line in open(sys.argv[1], encoding="utf-8", errors="replace"):
    m = re.match(r'^\[(.*)\] \d+', line)
    if m: key = m.group(1); names.add(key); continue
    m = re.match(r'^("(?:[^"\\]|\\.)*"|@)=', line)
    if m and key: names.add(key + " : " + m.group(1))
print("\n".join(sorted(names)))
