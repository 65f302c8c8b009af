#!/usr/bin/env bash
# korvane.exe's command line under Wine, through pipes as a console would pass them on: --help, -h
# and --version print on stdout and end with 0, an unknown option or a bad value ends with 2 and
# one line on stderr that names it, and without any display the program ends with 255. Lines end
# in CR LF there, as Windows programs write them; the checks read them without the CR.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../e2e/command_line_lib.sh"

run_plain() {  # run_plain ARGS...: the program's status, stdout and stderr in files, no display
  env -u DISPLAY wine "$KORVANE_EXE" "$@" 2>"$E2E_TMP/err.crlf" | tr -d '\r' >"$E2E_TMP/out"
  local status=${PIPESTATUS[0]}
  tr -d '\r' <"$E2E_TMP/err.crlf" >"$E2E_TMP/err"
  echo "$status"
}

win_end_server
check_help_and_version
check_bad_options --frobnicate --page=14 --window=7 --mute=loud stray

status=$(run_plain --skip-intro)
[[ $status == 255 ]] || e2e_fail "without a display the program ended with $status, expected 255"
e2e_pass "--help, --version: 0; bad options: 2 with one line; no display: 255"
