#!/usr/bin/env bash
# korvane-shot writes the same PNG bytes for two runs of the same script: the intro with its clock
# from the script and the reader after a page change, a scroll and ticker key presses.
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat >"$tmp/script.txt" <<'SCRIPT'
clock 3.25
time 07:05:09
at 40 key down Escape
at 45 key up Escape
at 46 mouse 150 145
at 47 button click
at 200 key down Down
at 260 key up Down
at 261 key tap Left
at 262 wheel -2
SCRIPT
for run in a b; do
  mkdir -p "$tmp/$run"
  "$KORVANE_SHOT" --script "$tmp/script.txt" --shoot 1,30,100,300 --out "$tmp/$run"
done
for f in "$tmp"/a/*.png; do
  cmp "$f" "$tmp/b/$(basename "$f")" || { echo "FAIL: $(basename "$f") differs between runs"; exit 1; }
done
count=$(ls "$tmp"/a/*.png | wc -l)
[[ $count -eq 4 ]] || { echo "FAIL: $count frames written, expected 4"; exit 1; }
echo "PASS: $count frames identical across runs"
