#!/usr/bin/env bash
# The editor's drill: the next issue made from a copy of the configured issue folder
# (KORVANE_ISSUE_DIR), as its editors would, then built on its own and tested.
#
#   1. The copy becomes the next issue: number, month and heading in issue.txt; a month of releases
#      added to the archive (the newest month's rows, re-dated) and the statistics pages made again,
#      following the generator's messages (a page that needs more lines gets them in layout.txt, a
#      claim that no longer holds is dropped, a portrait names the group the data crowns); the help
#      page's template one paragraph longer; a new ticker message; the intro naming the new number;
#      tunes 1 and 3 swapped and tune 1 retitled.
#   2. It is built with -DKORVANE_ISSUE_DIR into a build folder of its own, every target, with the
#      plain engine for the tests (KORVANE_SANITIZE=none) and warnings as errors: the check that
#      these build options build everything. The number, written indented and zero-padded, gives
#      one version everywhere: --version, the package's version and file name, the changelog, the
#      man page and the menu entry. The issue-independent tests run against that build: every unit
#      test (issue 27's content tests skip themselves), the text rules and the check that no file
#      outside the issue folder names the new issue's facts.
#   3. korvane-shot of both builds: the status panel's heading keeps "KORVANE " and changes its
#      number, and the title of the tune playing is another; and this build's korvane-shot --issue
#      of the copy gives the new build's frames byte for byte (the intro and the reader).
#   4. Both issues' Debian packages, this build's and the new one's, installed side by side into a
#      temporary root (dpkg --root): each keeps its own program, menu entry, icons, man page and
#      doc folder, and `korvane` is the newest installed, through the alternatives system, whatever
#      the order they come in and after the newest goes.
#   5. Four breakages of the copy stop its build, each named by file and place: the build follows
#      the files the issue compiler read.
#
# Needs KORVANE_SHOT (this build's korvane-shot, for the comparison), KORVANE_TABLES,
# KORVANE_ISSUE_DIR and KORVANE_BUILD_DIR (this build, for its package).
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
python=/usr/bin/python3
tmp=$(mktemp -d /tmp/korvane-drill.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
jobs=$(nproc)

issue="$tmp/issue"
cp -r "${KORVANE_ISSUE_DIR:?the configured issue folder}" "$issue"

# --- 1. the next issue ------------------------------------------------------------------------
read -r number month year < <($python -c 'import sys; sys.path.insert(0, sys.argv[1])
import issue_facts; f = issue_facts.read(sys.argv[2]); print(f.number, f.month, f.year)' "$src/tools" "$issue")
next=$((number + 1)) next_month=$((month % 12 + 1)) next_year=$((month == 12 ? year + 1 : year))
old_key=$(printf '%04d-%02d' "$year" "$month") new_key=$(printf '%04d-%02d' "$next_year" "$next_month")
cat >"$issue/issue.txt" <<FACTS
# The drill's issue.
   number: $(printf '%04d' "$next")
month: $next_month
year: $next_year
heading: KORVANE $next
FACTS
grep "^$old_key-" "$issue/sources/stats/releases.csv" | sed "s/^$old_key-/$new_key-/" >>"$issue/sources/stats/releases.csv"
# the help page grows by one paragraph
printf ' A word from the drill: this paragraph makes the page one line longer.\n' >>"$issue/sources/stats/templates/12.txt"
for attempt in $(seq 1 30); do
  if out=$($python "$src/tools/stats/make_pages.py" "$issue" 2>&1); then break; fi
  echo "generator: $out"
  if [[ $out =~ page\ ([0-9]+)\ needs\ ([0-9]+)\ lines ]]; then
    sed -i "s/^${BASH_REMATCH[1]} [0-9]*\$/${BASH_REMATCH[1]} ${BASH_REMATCH[2]}/" "$issue/sources/stats/layout.txt"
  elif [[ $out =~ the\ claim\ ([A-Z_0-9]+)\ no\ longer\ holds ]]; then
    sed -i "/^#claim ${BASH_REMATCH[1]}\$/d" "$issue"/sources/stats/templates/*.txt
  elif [[ $out =~ portrays\ (.+),\ but\ the\ data\ crowns\ (.+)$ ]]; then
    sed -i "s/^\\(#portrait [A-Z0-9]*\\) ${BASH_REMATCH[1]}\$/\\1 ${BASH_REMATCH[2]}/" "$issue"/sources/stats/templates/*.txt
  else
    fail "the generator stopped with a message the drill cannot follow"
  fi
  [[ $attempt -lt 30 ]] || fail "the generator never finished"
done
grep -q "KORVANE $next" "$issue/pages/01.txt" || fail "page 1's header does not name KORVANE $next"
$python - "$issue" "$next" <<'PY'
import sys
issue, number = sys.argv[1], sys.argv[2]
lines = open(issue + "/ticker.txt", encoding="utf-8").read().split("\n")
open(issue + "/ticker.txt", "w", encoding="utf-8").write(
    "{W}KORVANE %s {D}- the drill's ticker. {Y}A new month, a new message.\n{W}Scroll text restarts!\n" % number)
intro = open(issue + "/intro-normal.txt", encoding="utf-8").read().split("\n")
intro[2] = "KORVANE - ISSUE %s - THE DRILL" % number
open(issue + "/intro-normal.txt", "w", encoding="utf-8").write("\n".join(intro))
tunes = [l for l in open(issue + "/tunes.txt", encoding="utf-8").read().split("\n") if l.strip()]
tunes[0], tunes[2] = tunes[2], tunes[0]
tunes[0] = "Drill Tune %s | %s" % (number, tunes[0].split("|")[1].strip())
open(issue + "/tunes.txt", "w", encoding="utf-8").write("\n".join(tunes) + "\n")
PY
# every other place the intro names the issue, as the compiler asks
sed -i -E "s/\b(KORVANE|ISSUE) (#?)$number\b/\1 \2$next/gI" "$issue/intro-normal.txt" "$issue/intro-alternative.txt"
mv "$issue/assets/tune1.xm" "$tmp/tune1.xm"
mv "$issue/assets/tune3.xm" "$issue/assets/tune1.xm"
mv "$tmp/tune1.xm" "$issue/assets/tune3.xm"

# --- 2. its own build and the issue-independent tests -----------------------------------------
build="$tmp/build"
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKORVANE_SANITIZE=none -DKORVANE_WARNINGS_AS_ERRORS=ON \
  -DKORVANE_ISSUE_DIR="$issue" >/dev/null
# at a low priority: the other tests, some of them timed, run beside it
nice -n 15 cmake --build "$build" -j "$jobs" >"$tmp/build.log" 2>&1 ||
  { grep -E -m 20 'error|warning' "$tmp/build.log"; tail -30 "$tmp/build.log"; fail "issue $next does not build"; }
[[ $("$build/korvane" --version | head -n1) == "korvane (KORVANE) $next" ]] || fail "--version: $("$build/korvane" --version)"
nice -n 15 cpack --config "$build/CPackConfig.cmake" -B "$tmp/package" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; fail "cpack"; }
deb=$(ls "$tmp"/package/*.deb)
[[ $(dpkg-deb -f "$deb" Version) == "$next" && $(basename "$deb") == korvane-${next}_${next}_*.deb ]] ||
  fail "the package is $(basename "$deb"), version $(dpkg-deb -f "$deb" Version)"
dpkg-deb -f "$deb" Description | grep -q "issue $next\$" || fail "the package's summary: $(dpkg-deb -f "$deb" Description)"
gen="$build/generated/package"
head -n1 "$gen/changelog" | grep -q "^korvane-$next ($next) " || fail "the changelog: $(head -n1 "$gen/changelog")"
grep -q "^\.TH KORVANE-$next 1 .* \"KORVANE $next\"" "$gen/korvane.1" || fail "the man page: $(head -n1 "$gen/korvane.1")"
grep -q "^Comment=Issue $next of" "$gen/korvane.desktop" || fail "the menu entry: $(grep Comment "$gen/korvane.desktop")"
nice -n 15 "$build/korvane-unit-tests" --gtest_brief=1 >"$tmp/unit.log" 2>&1 || { tail -40 "$tmp/unit.log"; fail "unit tests fail on issue $next"; }
KORVANE_TABLES="$build/tables.json" $python "$src/tools/stats/check_issue_texts.py" "$issue" ||
  fail "the text rules fail on issue $next"
$python "$src/tests/tools/check_no_issue_facts.py" "$issue" || fail "files outside the issue folder name issue $next's facts"
set +e
KORVANE_TABLES="$build/tables.json" $python "$src/tests/issue-27/check_texts.py" "$issue"
status=$?
set -e
[[ $status -eq 77 ]] || fail "issue 27's content check did not skip itself for issue $next (status $status)"

# --- 3. what the reader shows -----------------------------------------------------------------
printf 'at 1 key down Escape\nat 2 key up Escape\nat 1 mouse 795 595\n' >"$tmp/reader.txt"
mkdir -p "$tmp/was" "$tmp/now"
"$KORVANE_SHOT" --script "$tmp/reader.txt" --shoot 150 --out "$tmp/was" >/dev/null
"$build/korvane-shot" --script "$tmp/reader.txt" --shoot 150 --out "$tmp/now" >/dev/null
region() { convert "$1" -crop "$2" +repage -depth 8 rgb:- | md5sum; }
# the heading strip: cells of 9 pixels from x 282 on; "KORVANE " is cells 0..7, the number follows
[[ $(region "$tmp/was/frame-00150.png" 72x12+282+40) == $(region "$tmp/now/frame-00150.png" 72x12+282+40) ]] ||
  fail "the heading no longer starts with KORVANE"
[[ $(region "$tmp/was/frame-00150.png" 27x12+354+40) != $(region "$tmp/now/frame-00150.png" 27x12+354+40) ]] ||
  fail "the heading's number did not change"
[[ $(region "$tmp/was/frame-00150.png" 246x12+266+101) != $(region "$tmp/now/frame-00150.png" 246x12+266+101) ]] ||
  fail "the status panel shows the same tune title"
# The copy read when the program runs is the copy compiled in, for the same scripts.
printf 'clock 1.5\nat 30 key down Escape\nat 31 key up Escape\nat 32 mouse 150 145\nat 33 button click\nat 140 key down Down\nat 200 key up Down\nat 210 key tap Tab\n' >"$tmp/run.txt"
mkdir -p "$tmp/built" "$tmp/read"
"$build/korvane-shot" --script "$tmp/run.txt" --shoot 1,20,150,240,320 --out "$tmp/built" >/dev/null
"$KORVANE_SHOT" --issue "$issue" --script "$tmp/run.txt" --shoot 1,20,150,240,320 --out "$tmp/read" >/dev/null ||
  fail "korvane-shot --issue refused issue $next"
for f in "$tmp"/built/*.png; do
  cmp -s "$f" "$tmp/read/$(basename "$f")" || fail "korvane-shot --issue of issue $next differs from its build at $(basename "$f")"
done

# --- 4. both issues installed side by side ----------------------------------------------------
nice -n 15 cpack --config "$KORVANE_BUILD_DIR/CPackConfig.cmake" -B "$tmp/package-old" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; fail "cpack of issue $number"; }
old_deb=$(ls "$tmp"/package-old/korvane-"$number"_*.deb) || fail "no package korvane-$number"
root="$tmp/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
# The scripts run on this machine against the root (DPKG_ROOT), as update-alternatives allows; the
# libraries the program needs are this machine's, not the empty root's.
in_root() { dpkg --root="$root" --force-script-chrootless --force-depends --force-not-root --log=/dev/null "$@" \
  >>"$tmp/dpkg.log" 2>&1 || { cat "$tmp/dpkg.log"; fail "dpkg $*"; }; }
newest_is() {  # the issue korvane and its man page lead to, or "none"
  local link=none man=none
  if [[ -L "$root/usr/bin/korvane" ]]; then
    [[ $(readlink "$root/usr/bin/korvane") == /etc/alternatives/korvane ]] || fail "korvane is no alternative"
    link=$(readlink "$root/etc/alternatives/korvane") man=$(readlink "$root/etc/alternatives/korvane.1.gz")
  fi
  if [[ $1 == none ]]; then
    [[ $link == none && ! -e $root/usr/share/man/man1/korvane.1.gz ]] || fail "korvane is left, leading to $link"
  else
    [[ $link == /usr/bin/korvane-$1 && $man == /usr/share/man/man1/korvane-$1.1.gz ]] ||
      fail "korvane leads to $link and its man page to $man, not to issue $1"
  fi
}
in_root -i "$deb"
in_root -i "$old_deb"  # the older issue after the newer: korvane stays the newest
for n in "$number" "$next"; do
  for f in usr/bin/korvane-$n usr/share/applications/korvane-$n.desktop usr/share/man/man1/korvane-$n.1.gz \
           usr/share/icons/hicolor/64x64/apps/korvane-$n.png usr/share/doc/korvane-$n/copyright; do
    [[ -s "$root/$f" ]] || fail "with both installed, $f is missing"
  done
  [[ $("$root/usr/bin/korvane-$n" --version | head -n1) == "korvane (KORVANE) $n" ]] || fail "korvane-$n is not issue $n"
done
newest_is "$next"
in_root -r "korvane-$next"
newest_is "$number"
[[ ! -e "$root/usr/bin/korvane-$next" && -x "$root/usr/bin/korvane-$number" ]] || fail "removing issue $next took the wrong files"
in_root -r "korvane-$number"
newest_is none

# --- 5. four breakages, four messages ---------------------------------------------------------
printf 'number: %s\nmonth: 13\nyear: %s\nheading: KORVANE %s\n' "$next" "$next_year" "$next" >"$issue/issue.txt"
long_title="Drill Tune $next And A Title Far Too Long"
sed -i "1s/^Drill Tune $next /$long_title /" "$issue/tunes.txt"
printf 'text after the end\n' >>"$issue/pages/07.txt"
truncate -s 100 "$issue/assets/tune2.xm"
end7=$(grep -n '^<END>$' "$issue/pages/07.txt" | cut -d: -f1)
last7=$(wc -l <"$issue/pages/07.txt")
if nice -n 15 cmake --build "$build" -j "$jobs" --target korvane_issue >"$tmp/broken.log" 2>&1; then
  fail "the broken issue built"
fi
for message in "$issue/issue.txt:2:8: error: the month is a number from 1 (January) to 12 (December)" \
               "$issue/tunes.txt:1:28: error: the title is ${#long_title} characters long; the status panel shows at most 27" \
               "$issue/pages/07.txt:$last7:1: error: text after <END> (the page ended on line $end7)" \
               "$issue/assets/tune2.xm: error: byte 80: the order table needs 256 bytes, but the file ends 20 bytes later"; do
  grep -qF "$message" "$tmp/broken.log" || { cat "$tmp/broken.log"; fail "no message: $message"; }
done
echo "PASS: issue $next built from a copy of issue $number (every target, one version everywhere), tested, installed beside it, and its four faults named"
