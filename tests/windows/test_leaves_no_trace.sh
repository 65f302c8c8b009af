#!/usr/bin/env bash
# korvane.exe writes nothing to the registry or to the user's folders: after a run through the
# intro into the reader with the default presenter, the Wine prefix's registry holds the same keys
# and values (their data aside: Wine rewrites some at every start) and no file has appeared under
# drive_c/users or in the home folder (a folder of its own for this run).
source "$(dirname "$0")/lib.sh"
NAMES="$(dirname "$0")/reg_names.py"

snapshot() {  # snapshot FILE: the registry's names and the files under the user folders
  win_end_server
  { for reg in system user userdef; do /usr/bin/python3 "$NAMES" "$WINEPREFIX/$reg.reg"; done
    find "$WINEPREFIX/drive_c/users" "$E2E_TMP/home" -newer "$E2E_TMP/started" -type f 2>/dev/null |
      sed 's/^/new file: /'; } >"$1"
}

mkdir -p "$E2E_TMP/home"
touch "$E2E_TMP/started"
sleep 1  # file times have a resolution of their own: what the run writes is newer than the mark
snapshot "$E2E_TMP/before.txt"
win_start_xvfb
win_start_korvane HOME="$E2E_TMP/home"
win_wait_intro
win_press Escape 20 e2e_reader_showing || e2e_fail "Escape in the intro showed no reader"
win_press Escape 10 e2e_ended || e2e_fail "Escape did not end the program"
e2e_wait_exit 10 || e2e_fail "the program did not end"
e2e_expect_status 0
snapshot "$E2E_TMP/after.txt"
changes=$(diff "$E2E_TMP/before.txt" "$E2E_TMP/after.txt")
[[ -z "$changes" ]] || e2e_fail "the run left traces: $(head -20 <<<"$changes")"
e2e_pass "registry names and user folders unchanged ($(wc -l <"$E2E_TMP/after.txt") names)"
