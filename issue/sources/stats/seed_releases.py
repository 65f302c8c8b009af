#!/usr/bin/python3
"""Bootstrap of the fictional release archive in releases.csv.

Run once to create the archive of issues 1..27 (October 2024 .. December 2026):
summary rows (one per month, group, platform, kind and status) for the months before
the current one and one row per release for the current month. The editors keep
releases.csv by hand from then on; this script refuses to overwrite it unless --force.

    /usr/bin/python3 issue/sources/stats/seed_releases.py [--force]
"""
import collections
import os
import random
import sys

import release_titles

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "releases.csv")

MONTHS = ["2024-10", "2024-11", "2024-12"] + \
         ["2025-%02d" % m for m in range(1, 13)] + \
         ["2026-%02d" % m for m in range(1, 13)]
CURRENT = len(MONTHS) - 1          # index of 2026-12, issue 27
DECEMBER_TOTAL = 1318              # releases listed on the month's release page

PLATFORMS = ["VEXEL 64", "ZINTRA ST", "HALVEX PC", "OMBRA 32", "QUOLL POCKET"]
KINDS = ["GAME", "REMAKE", "PORT", "PREVIEW", "TRANSLATION", "TRAINER", "FIX"]
KIND_WEIGHTS = [12, 8, 20, 10, 10, 25, 15]
NUKE_REASONS = ["DUPE", "BROKEN ARCHIVE", "NO INFO FILE", "MISLABELLED",
                "CRASHES ON START"]

# name, first issue, last issue (27 = still active), strength, favourite platforms
GROUPS = [
    ("Hollow Anvil", 1, 27, 44, [0, 2]),
    ("Mothlight", 1, 27, 42, [1, 0, 3]),
    ("Lantern Foundry", 6, 27, 30, [2, 4]),
    ("Quiet Ferret Syndicate", 2, 27, 36, [3, 2]),
    ("Static Orchard", 1, 27, 34, [0, 1]),
    ("Cinder Owls", 4, 27, 32, [4]),
    ("Brass Meridian", 1, 27, 31, [2]),
    ("Nullpointer Brigade", 3, 27, 30, [0, 3, 4]),
    ("Tin Halo", 9, 27, 29, [1, 2]),
    ("Paper Comet", 1, 27, 28, [3]),
    ("Grey Heron Cartel", 5, 27, 27, [2, 0]),
    ("Saltwater Logic", 12, 27, 27, [4, 3]),
    ("Rimefrost Union", 1, 27, 26, [1]),
    ("Cobalt Yard", 7, 27, 26, [0, 2]),
    ("Dusk Protocol", 2, 27, 25, [2, 3]),
    ("Marrow", 1, 27, 24, [0]),
    ("Kiln", 14, 27, 24, [4, 2]),
    ("Oblique Ravens", 3, 27, 23, [1, 3]),
    ("Penny Arcane", 8, 27, 23, [2]),
    ("Sable Circuit", 1, 27, 22, [3, 0]),
    ("Quill & Cursor", 10, 27, 22, [2, 1]),
    ("Nimbus Forge", 4, 27, 21, [0, 4]),
    ("Sundial Sect", 16, 27, 21, [3]),
    ("Twelfth Pixel", 2, 27, 20, [1, 0]),
    ("Verdigris", 6, 27, 20, [2, 4]),
    ("Wax Lyre", 11, 27, 19, [0]),
    ("Yonder Loop", 1, 27, 19, [4, 1]),
    ("Zeroth Order", 13, 27, 18, [2, 3]),
    ("Amber Relay", 5, 27, 18, [0, 1]),
    ("Bitter Almond", 18, 27, 17, [3]),
    ("Chalk Tower", 3, 27, 17, [1]),
    ("Driftglass", 9, 27, 16, [4]),
    ("Ember Ledger", 20, 27, 16, [2, 0]),
    ("Fathom Six", 7, 27, 15, [3, 4]),
    ("Gloam", 1, 27, 15, [0]),
    ("Hex Tamers", 15, 27, 14, [2]),
    ("Iron Lullaby", 4, 27, 14, [1, 3]),
    ("Jade Stokers", 22, 27, 13, [0, 2]),
    ("Knotwork", 8, 27, 13, [4]),
    ("Lowtide", 12, 27, 12, [3, 1]),
    ("Magpie Court", 24, 27, 12, [2]),
    ("Nocturne Press", 2, 27, 11, [0, 1]),
    ("Orrery", 17, 27, 10, [3]),
    ("Pale Signal", 26, 27, 10, [4, 2]),
    ("Rook & Ribbon", 19, 27, 9, [1]),
    ("Wicker Wolves", 27, 27, 8, [0]),
    # groups that have left the scene since issue 1
    ("Quartz Mantis", 1, 14, 33, [2, 0]),
    ("Ruin Club", 1, 9, 30, [1]),
    ("Slate Pigeons", 1, 19, 24, [3]),
    ("Thimble Gang", 2, 12, 22, [0, 4]),
    ("Umber", 1, 7, 21, [2]),
    ("Vesper Drift", 3, 21, 20, [1, 2]),
    ("Xylem", 5, 16, 19, [4]),
    ("Yarrow", 1, 11, 18, [0]),
    ("Zinc Parade", 2, 23, 17, [3, 2]),
    ("Arc Lamp Society", 1, 6, 17, [1]),
    ("Boxcar Saints", 4, 18, 16, [0, 3]),
    ("Cask", 6, 15, 15, [2]),
    ("Delta Moth", 1, 10, 15, [4, 0]),
    ("Eel Grass", 8, 20, 14, [1]),
    ("Fennel Ghost", 3, 13, 14, [3]),
    ("Gutter Opera", 10, 22, 13, [2, 1]),
    ("Hush Factory", 1, 5, 13, [0]),
    ("Inkwell", 5, 17, 12, [4]),
    ("Jetsam", 2, 8, 12, [1, 3]),
    ("Kelp Army", 11, 24, 11, [0]),
    ("Lichen", 1, 12, 11, [2]),
    ("Murk", 7, 14, 10, [3]),
    ("Nettle Crown", 4, 19, 10, [1, 2]),
    ("Ochre", 9, 16, 9, [0]),
    ("Pewter Mice", 1, 4, 9, [4]),
    ("Quince", 13, 25, 9, [3, 0]),
    ("Rubble Choir", 6, 11, 8, [2]),
    ("Soot", 2, 9, 8, [1]),
    ("Tallow", 14, 20, 7, [0]),
    ("Undertow Labs", 3, 15, 7, [3]),
    ("Vellum Knights", 1, 3, 7, [2]),
]

ADJ = ["Chrome", "Silent", "Broken", "Hollow", "Crimson", "Frozen", "Electric", "Lunar",
       "Rusty", "Velvet", "Neon", "Iron", "Paper", "Glass", "Burning", "Midnight",
       "Wandering", "Crooked", "Golden", "Sunken", "Howling", "Tiny", "Infinite",
       "Secret", "Forgotten", "Angry", "Sleepy", "Turbo", "Quantum", "Bitter",
       "Pale", "Wild", "Lost", "Shiny", "Dusty", "Savage", "Lazy", "Cosmic"]
NOUN = ["Harbour", "Dungeon", "Lighthouse", "Goblin", "Orchard", "Circuit", "Reactor",
        "Kingdom", "Caravan", "Tunnel", "Meadow", "Citadel", "Racer", "Squadron",
        "Garden", "Labyrinth", "Pirate", "Robot", "Express", "Frontier", "Wizard",
        "Submarine", "Comet", "Fortress", "Jungle", "Monastery", "Hamster", "Engine",
        "Ferry", "Tower", "Glacier", "Bazaar", "Sheriff", "Volcano", "Pinball",
        "Dragon", "Marmot", "Lantern", "Raccoon", "Astronaut"]
SUFFIX = ["", "", "", "", "", " II", " III", " Deluxe", " Gold", " Turbo", " Zero",
          " Returns", " Remix", " 2000", " Forever", " Tactics", " Rally", " Quest",
          " Party", " Saga"]


def pick_platform(rng, favourites):
    if rng.random() < 0.93:
        return PLATFORMS[rng.choice(favourites)]
    return rng.choice(PLATFORMS)


def strength(group, month, rng):
    name, first, last, base, _ = group
    issue = month + 1
    s = base * (0.75 + 0.25 * min(1.0, (issue - first + 1) / 6.0))
    if name == "Lantern Foundry" and issue >= 26:
        s *= 1.3 if issue == 26 else 2.1       # the late-year surge
    if name == "Hollow Anvil" and issue >= 16:
        s *= 1.15
    if name == "Mothlight":
        s *= 0.92 if issue >= 16 else 1.3      # the old champions slow down
    if issue > last - 3 and last < 27:
        s *= 0.6                               # fading out before the end
    return s * rng.uniform(0.8, 1.2)


def title(rng):
    """The simulation's draft title; name_releases gives the final ones (the drafts
    stay so that the simulation's random stream, and with it the archive, stays as it is)."""
    return rng.choice(ADJ) + " " + rng.choice(NOUN) + rng.choice(SUFFIX)


def simulate(seed):
    rng = random.Random(seed)
    summary = collections.Counter()
    detail = []
    for m, month in enumerate(MONTHS):
        wanted = {}
        for g in GROUPS:
            if g[1] <= m + 1 <= g[2]:
                wanted[g[0]] = max(1, round(strength(g, m, rng)))
        if m == CURRENT:
            total = sum(wanted.values())
            scale = DECEMBER_TOTAL / total
            for k in wanted:
                wanted[k] = max(1, round(wanted[k] * scale))
            diff = DECEMBER_TOTAL - sum(wanted.values())
            order = sorted(wanted, key=lambda k: -wanted[k])
            i = 0
            while diff:
                step = 1 if diff > 0 else -1
                wanted[order[i % len(order)]] += step
                diff -= step
                i += 1
        seen = {}
        for g in GROUPS:
            if g[0] not in wanted:
                continue
            for _ in range(wanted[g[0]]):
                plat = pick_platform(rng, g[4])
                kind = rng.choices(KINDS, KIND_WEIGHTS)[0]
                status, reason = "OK", ""
                if rng.random() < 0.04:
                    status, reason = "NUKED", rng.choice(NUKE_REASONS)
                if m == CURRENT:
                    t = title(rng)
                    while (t, plat) in seen:
                        t = title(rng)
                    if reason == "DUPE" and seen:
                        t = rng.choice(sorted(seen))[0]
                    seen[(t, plat)] = 1
                    day = rng.randint(1, 30)
                    detail.append(("2026-12-%02d" % day, g[0], plat, kind, status,
                                   reason, 1, t))
                else:
                    summary[(month, g[0], plat, kind, status, reason)] += 1
    return summary, detail


POINTS = {"GAME": 10, "REMAKE": 6, "PORT": 4, "PREVIEW": 3, "TRANSLATION": 3,
          "TRAINER": 2, "FIX": 1}


def winners(summary, detail):
    pts = collections.defaultdict(collections.Counter)
    for (month, g, plat, kind, status, reason), n in summary.items():
        if status == "OK":
            pts[month][g] += POINTS[kind] * n
    for (date, g, plat, kind, status, reason, n, t) in detail:
        if status == "OK":
            pts[date[:7]][g] += POINTS[kind]
    year = collections.Counter()
    alltime = collections.Counter()
    for month, c in pts.items():
        alltime.update(c)
        if month.startswith("2026"):
            year.update(c)
    top = lambda c: c.most_common(1)[0][0]
    return top(pts["2026-12"]), top(pts["2026-11"]), top(year), top(alltime)


def point_dupes_at_originals(detail):
    """Gives every DUPE of the current month the title and platform of a release by
    another group earlier in the month, as the rules define a dupe. Uses its own random
    stream, so the simulation above stays as it is."""
    rng = random.Random(2712)
    for i, row in enumerate(detail):
        date, group, plat, kind, status, reason, n, t = row
        if reason != "DUPE":
            continue
        earlier = sorted(r for r in detail if r[4] == "OK" and r[1] != group and r[0] < date)
        if not earlier:
            earlier = sorted(r for r in detail if r[4] == "OK" and r[1] != group)[:1]
            date = "2026-12-%02d" % (int(earlier[0][0][8:]) + 1)
        original = rng.choice(earlier)
        detail[i] = (date, group, original[2], kind, status, reason, n, original[7])


def main():
    if os.path.exists(OUT) and "--force" not in sys.argv:
        sys.exit("releases.csv exists; the editors keep it by hand now (use --force)")
    for seed in range(27, 10000):
        summary, detail = simulate(seed)
        if winners(summary, detail) == ("Lantern Foundry", "Hollow Anvil",
                                        "Hollow Anvil", "Mothlight"):
            break
    else:
        sys.exit("no seed gives the story of the year")
    point_dupes_at_originals(detail)
    release_titles.name_releases(detail)
    with open(OUT, "w", encoding="utf-8", newline="\n") as f:
        f.write("# KORVANE release archive, issues 1..27 (October 2024 .. December 2026).\n")
        f.write("# One row per release for the current month (count 1, with a title);\n")
        f.write("# months of earlier issues are kept as summary rows (count n, no title).\n")
        f.write("# status OK or NUKED (with the reason); points follow the rules page.\n")
        f.write("date,group,platform,kind,status,reason,count,title\n")
        for key in sorted(summary):
            month, g, plat, kind, status, reason = key
            f.write("%s,%s,%s,%s,%s,%s,%d,\n" % (month, g, plat, kind, status, reason,
                                                 summary[key]))
        for row in sorted(detail):
            f.write("%s,%s,%s,%s,%s,%s,%d,%s\n" % row)
    print("seed %d, %d summary rows, %d releases this month" %
          (seed, len(summary), len(detail)))


if __name__ == "__main__":
    main()
