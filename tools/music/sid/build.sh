#!/bin/sh
# Regenerates issue/assets/intro.sid from the assembly sources, then renders
# 30 s of every song to out/songN.wav (not committed) with a spectrogram
# out/songN.png and the sox statistics in out/stats.txt.
# Needs acme; the listening part needs sidplayfp and sox.
set -eu
cd "$(dirname "$0")"
/usr/bin/python3 checkrows.py
mkdir -p out
acme -o ../../../issue/assets/intro.sid -l out/labels.txt intro.a
ls -l ../../../issue/assets/intro.sid
if ! command -v sidplayfp >/dev/null || ! command -v sox >/dev/null; then
    echo "sidplayfp or sox missing: no renders"
    exit 0
fi
: > out/stats.txt
for n in 1 2 3 4; do
    sidplayfp -q -o$n -t30 -wout/song$n.wav ../../../issue/assets/intro.sid >/dev/null 2>&1
    sox out/song$n.wav -n spectrogram -x 1200 -y 400 -z 90 -t "intro.sid song $n" -o out/song$n.png
    { echo "song $n"; sox out/song$n.wav -n stats 2>&1 | grep -E "Pk lev|RMS lev|RMS Pk|Length"; } >> out/stats.txt
done
cat out/stats.txt
