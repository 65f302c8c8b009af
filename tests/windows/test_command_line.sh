#!/usr/bin/env bash
# korvane.exe's command line under Wine, through pipes as a console would pass them on: --help, -h
# and --version print on stdout and end with 0, an unknown option or a bad value ends with 2 and
# one line on stderr that names it, and without any display the program ends with 255.
source "$(dirname "$0")/lib.sh"

run_plain() {  # run_plain ARGS...: the program's status, stdout and stderr in files, no display
  env -u DISPLAY wine "$KORVANE_EXE" "$@" 2>"$E2E_TMP/err" | cat >"$E2E_TMP/out"
  echo "${PIPESTATUS[0]}"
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
grep -Eq 'issue [0-9]+, built from commit [0-9a-f]{12}' "$E2E_TMP/out" || e2e_fail "--version says: $(cat "$E2E_TMP/out")"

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
