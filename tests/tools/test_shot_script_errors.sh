#!/usr/bin/env bash
# korvane-shot refuses a script line it cannot carry out, naming the line, at once and without a
# crash: wheel counts at and past the ends of an int, a count of zero. --help explains every
# option and ends with 0; an unknown option ends with 2 and points to --help.
set -uo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for steps in -2147483648 2147483647 99999999999999999999 10001 0; do
  printf 'at 1 key down Escape\nat 2 wheel %s\n' "$steps" >"$tmp/script.txt"
  timeout 20 "$KORVANE_SHOT" --script "$tmp/script.txt" --shoot 3 --out "$tmp" 2>"$tmp/err"
  status=$?
  [[ $status == 1 ]] || { echo "FAIL: wheel $steps: status $status, expected 1"; cat "$tmp/err"; exit 1; }
  grep -q "script.txt:2: wheel needs a number of notches from -10000 to 10000" "$tmp/err" ||
    { echo "FAIL: wheel $steps: no message naming the line"; cat "$tmp/err"; exit 1; }
done
printf 'at 1 key down Escape\nat 2 wheel -10000\n' >"$tmp/script.txt"
"$KORVANE_SHOT" --script "$tmp/script.txt" --shoot 3 --out "$tmp" || { echo "FAIL: 10000 notches refused"; exit 1; }

"$KORVANE_SHOT" --help >"$tmp/help" 2>"$tmp/err" || { echo "FAIL: --help ended with $?"; exit 1; }
[[ ! -s "$tmp/err" ]] || { echo "FAIL: --help wrote on stderr"; exit 1; }
for item in --script --shoot --out --page= --skip-intro --mute --help "at N key" "at N wheel" clock time; do
  grep -qF -- "$item" "$tmp/help" || { echo "FAIL: --help does not explain $item"; exit 1; }
done
"$KORVANE_SHOT" --bogus >/dev/null 2>"$tmp/err"
status=$?
[[ $status == 2 ]] && grep -q -- "--help" "$tmp/err" || { echo "FAIL: --bogus: status $status"; cat "$tmp/err"; exit 1; }
echo "PASS: out-of-range wheel counts refused, 10000 notches replayed, --help and a bad option"
