#!/usr/bin/python3
"""Counts the rows of every pattern and order list in an issue's songs.a.

The three voices of a song run independently, so they only stay together when
every voice's order list adds up to the same number of rows, before the loop
point and inside the loop. Prints one line per song with its bars and
seconds and exits 1 on any mismatch.
"""
import re
import sys

SPEEDS = [5, 8, 6, 5]          # frames per row, as songspeed in tables.a
ROWS_PER_BAR = 16


def tokens(text):
    text = re.sub(r';[^\n]*', '', text)
    return [t.strip() for t in re.split(r'[,\n]', text) if t.strip()]


def main(path):
    src = open(path).read()
    # pattern bodies: from "p_name:" to END
    pats = {}
    for m in re.finditer(r'^(p_\w+):\s*(.*?)\bEND\b', src, re.S | re.M):
        body = m.group(2).replace('!byte', '')
        rows, length, toks, i = 0, 1, tokens(body), 0
        while i < len(toks):
            t = toks[i]
            if re.fullmatch(r'L\d+', t):
                length = int(t[1:])
            elif t.startswith('INS'):
                pass
            elif t == 'FLT':
                i += 1
            elif t == 'LEG':
                i += 1
                rows += length
            elif t in ('RST', 'TIE') or re.fullmatch(r'[A-G]s?\d', t):
                rows += length
            else:
                raise SystemExit(f'{m.group(1)}: unknown token {t}')
            i += 1
        pats[m.group(1)] = rows
    index = {}
    for m in re.finditer(r'^(P_\w+) = (\d+) :\s*!word (p_\w+)', src, re.M):
        index[m.group(1)] = m.group(3)
    bad = False
    for song in range(1, 5):
        totals = []
        for voice in range(1, 4):
            name = f'o{song}_{voice}'
            m = re.search(rf'^{name}:(.*?)LOOP, (\w+)', src, re.S | re.M)
            toks = tokens(re.sub(r'^\w+ = \* - \w+$', '', m.group(1), flags=re.M).replace('!byte', ''))
            loop_label = m.group(2)
            loop_at = 0
            if loop_label != '0':
                before = re.search(rf'^{name}:(.*?)^{loop_label} =', src, re.S | re.M)
                loop_at = len(tokens(before.group(1).replace('!byte', '')))
            rows = [0, 0]              # before the loop point, inside the loop
            rep = 1
            for k, t in enumerate(toks):
                part = 0 if k < loop_at else 1
                if t.startswith('TR'):
                    continue
                if re.fullmatch(r'X\d', t):
                    rep = int(t[1:])
                    continue
                rows[part] += pats[index[t]] * rep
                rep = 1
            totals.append(tuple(rows))
        ok = len(set(totals)) == 1 and all(r % ROWS_PER_BAR == 0 for r in totals[0])
        pre, loop = totals[0]
        sec = lambda r: r * SPEEDS[song - 1] * 19656 / 985248   # PAL frames: 50.12 a second
        print(f'song {song}: voices {totals}  intro {pre // ROWS_PER_BAR} bars, '
              f'loop {loop // ROWS_PER_BAR} bars = {sec(loop):.2f} s, '
              f'loop starts at {sec(pre):.2f} s' + ('' if ok else '  MISMATCH'))
        bad |= not ok
    for name, rows in sorted(pats.items()):
        if rows % ROWS_PER_BAR:
            print(f'pattern {name}: {rows} rows, not whole bars')
            bad |= rows != 0
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else '../../../issue/sources/music/sid/songs.a'))
