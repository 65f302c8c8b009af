#!/usr/bin/env bash
# korvane.exe's command line under Wine, through pipes as a console would pass them on: --help, -h
# and --version print on stdout and end with 0, an unknown option or a bad value ends with 2 and
# one line on stderr that names it, and without any display the program ends with 255. Lines end
# in CR LF there, as Windows programs write them; the checks read them without the CR.
source "$(dirname "$0")/lib.sh"

run_plain() {  # run_plain ARGS...: the program's status, stdout and stderr in files, no display
  env -u DISPLAY wine "$KORVANE_EXE" "$@" 2>"$E2E_TMP/err.crlf" | tr -d '\r' >"$E2E_TMP/out"
  local status=${PIPESTATUS[0]}
  tr -d '\r' <"$E2E_TMP/err.crlf" >"$E2E_TMP/err"
  echo "$status"
}

win_end_server
for option in --help -h --version; do
  status=$(run_plain "$option")
  [[ $status == 0 ]] || e2e_fail "$option ended with $status"
  [[ -s "$E2E_TMP/out" && ! -s "$E2E_TMP/err" ]] || e2e_fail "$option printed nothing, or on stderr: $(cat "$E2E_TMP/err")"
done
run_plain --help >/dev/null
grep -q -- '--skip-intro' "$E2E_TMP/out" || e2e_fail "--help lists no options: $(head -3 "$E2E_TMP/out")"
run_plain --version >/dev/null
head -n1 "$E2E_TMP/out" | grep -Eqx 'korvane \(KORVANE\) [0-9]+' || e2e_fail "--version begins: $(head -n1 "$E2E_TMP/out")"
grep -Eq 'built from commit [0-9a-f]{12}\.$' "$E2E_TMP/out" || e2e_fail "--version names no commit: $(cat "$E2E_TMP/out")"
grep -q '^Report faults to <.*@.*>\.$' "$E2E_TMP/out" || e2e_fail "--version says not where faults go: $(cat "$E2E_TMP/out")"

for bad in --frobnicate --page=14 --window=7 stray; do
  status=$(run_plain "$bad")
  [[ $status == 2 ]] || e2e_fail "$bad ended with $status, expected 2"
  [[ $(wc -l <"$E2E_TMP/err") == 1 ]] || e2e_fail "$bad: not one line: $(cat "$E2E_TMP/err")"
  want=${bad#--}; want=${want#*=}
  grep -qF -- "$want" "$E2E_TMP/err" || e2e_fail "$bad: the message does not name it: $(cat "$E2E_TMP/err")"
  [[ ! -s "$E2E_TMP/out" ]] || e2e_fail "$bad printed on stdout"
done

status=$(run_plain --skip-intro)
[[ $status == 255 ]] || e2e_fail "without a display the program ended with $status, expected 255"
e2e_pass "--help, --version: 0; bad options: 2 with one line; no display: 255"
