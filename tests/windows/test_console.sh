#!/usr/bin/env bash
# korvane.exe started from a console as cmd.exe starts a windowed program (no console of its own,
# no standard handles: tests/windows/console_launcher.c in a console of Wine's, wineconsole): it
# borrows the console it was started from, so --help prints there and ends with 0, and a bad
# option's message shows there and ends with 2.
source "$(dirname "$0")/lib.sh"
LAUNCHER="$(dirname "$KORVANE_EXE")/korvane-console-launcher.exe"

# shown ARGS...: the program's status; what the console shows in $E2E_TMP/console.
shown() {
  rm -f "$E2E_TMP/console"
  wineconsole "$LAUNCHER" "$E2E_TMP/console" "$KORVANE_EXE" "$@" >/dev/null 2>&1
  local status=$?
  [[ -f "$E2E_TMP/console" ]] || e2e_fail "the launcher read no console (status $status)"
  echo "$status"
}

# The console is a window of Wine's own.
win_start_xvfb
status=$(shown --help)
[[ $status == 0 ]] || e2e_fail "--help from the console ended with $status"
grep -q -- '--skip-intro' "$E2E_TMP/console" || e2e_fail "--help did not show in the console: $(head -5 "$E2E_TMP/console")"
e2e_log "--help: $(grep -c . "$E2E_TMP/console") lines in the console"
status=$(shown --frobnicate)
[[ $status == 2 ]] || e2e_fail "--frobnicate from the console ended with $status, expected 2"
grep -q -- 'frobnicate' "$E2E_TMP/console" || e2e_fail "the option's message did not show in the console: $(cat "$E2E_TMP/console")"
e2e_pass "--help and a bad option's message shown in the console the program was started from"
