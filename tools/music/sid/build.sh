#!/bin/sh
# Regenerates an issue's assets/intro.sid from its assembly sources (sources/music/sid/ of the
# issue folder, issue/ unless named: intro.a, tables.a, songs.a) and this folder's driver and
# note names, then renders 30 s of every song to sources/music/sid/out/songN.wav of the issue (not committed)
# with a spectrogram songN.png and the sox statistics in stats.txt beside it, and counts the holes
# between notes in them (dips.py; it fails the build at 3 a minute).
# Needs acme; the listening part needs sidplayfp and sox.
#
#   tools/music/sid/build.sh [issue-folder]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
issue=$(cd "${1:-$here/../../../issue}" && pwd)
src="$issue/sources/music/sid"
sid="$issue/assets/intro.sid"
out="$src/out"
cd "$here"
/usr/bin/python3 checkrows.py "$src/songs.a"
mkdir -p "$out"
(cd "$src" && acme -I "$here" -o "$sid" -l "$out/labels.txt" intro.a)
ls -l "$sid"
if ! command -v sidplayfp >/dev/null || ! command -v sox >/dev/null; then
    echo "sidplayfp or sox missing: no renders"
    exit 0
fi
: > "$out/stats.txt"
for n in 1 2 3 4; do
    sidplayfp -q -o$n -t30 -w"$out/song$n.wav" "$sid" >/dev/null 2>&1
    sox "$out/song$n.wav" -n spectrogram -x 1200 -y 400 -z 90 -t "intro.sid song $n" -o "$out/song$n.png"
    { echo "song $n"; sox "$out/song$n.wav" -n stats 2>&1 | grep -E "Pk lev|RMS lev|RMS Pk|Length"; } >> "$out/stats.txt"
done
cat "$out/stats.txt"
# the holes between notes: fewer than 3 a minute in every song
status=0
/usr/bin/python3 "$here/dips.py" "$out"/song[1-4].wav >> "$out/stats.txt" || status=1
tail -n 4 "$out/stats.txt"
exit $status
