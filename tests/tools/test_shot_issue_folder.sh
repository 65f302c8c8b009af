#!/usr/bin/env bash
# korvane-shot --issue DIR reads the folder the build compiled in and shows exactly the built-in
# issue: the same PNG bytes for the intro, the reader on several pages, a scroll and the ticker.
# A copy with a broken line ends with status 2 and the build's own message, before any frame.
# Needs KORVANE_SHOT and KORVANE_ISSUE_DIR (the folder this build compiled in).
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cat >"$tmp/script.txt" <<'SCRIPT'
clock 2.5
at 40 key down Escape
at 45 key up Escape
at 46 mouse 150 145
at 47 button click
at 120 key down Down
at 180 key up Down
at 181 key tap Right
at 200 mouse 700 50
at 201 button click
at 260 key tap Tab
at 330 key tap PageDown
SCRIPT
frames=1,30,100,200,250,320,400
mkdir -p "$tmp/built-in" "$tmp/folder"
"$KORVANE_SHOT" --script "$tmp/script.txt" --shoot "$frames" --out "$tmp/built-in"
"$KORVANE_SHOT" --issue "$KORVANE_ISSUE_DIR/" --script "$tmp/script.txt" --shoot "$frames" --out "$tmp/folder"
for f in "$tmp"/built-in/*.png; do
  cmp -s "$f" "$tmp/folder/$(basename "$f")" || fail "$(basename "$f") of --issue differs from the built-in issue's"
done
[[ $(ls "$tmp"/folder/*.png | wc -l) -eq 7 ]] || fail "not every frame was written"

cp -r "$KORVANE_ISSUE_DIR" "$tmp/copy"
printf '%090d\n<END>\n' 0 >"$tmp/copy/pages/05.txt"
set +e
(cd "$tmp" && "$KORVANE_SHOT" --issue copy --shoot 1 --out "$tmp/broken") >"$tmp/out.txt" 2>&1
status=$?
set -e
[[ $status -eq 2 ]] || { cat "$tmp/out.txt"; fail "a broken folder gave status $status, not 2"; }
grep -qxF "copy/pages/05.txt:1:83: error: line is 90 characters long; at most 82 are allowed" "$tmp/out.txt" ||
  { cat "$tmp/out.txt"; fail "no message in the build's form"; }
[[ ! -e "$tmp/broken" ]] || fail "frames were written for a broken folder"
echo "PASS: --issue shows the built-in issue frame for frame; a broken folder ends with status 2"
