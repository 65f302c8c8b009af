#!/usr/bin/env bash
# The command line of the real program: --help and --version print and end with 0 without
# opening a display; an unknown option or a bad value ends with 2 and one line on stderr that
# names it; --page=5 --skip-intro shows page 5 in the very first reader frame, as its plate would.
source "$E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/reader_e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/command_line_lib.sh"

run_plain() {  # run_plain ARGS...: the program's status, stdout and stderr, no display at all
  env -u DISPLAY SDL_VIDEODRIVER=x11 "$KORVANE_BIN" "$@" >"$E2E_TMP/out" 2>"$E2E_TMP/err"
  echo $?
}

check_help_and_version
check_bad_options --frobnicate --page=14 --window=7 --mute=loud stray
e2e_log "--help, --version: 0; unknown option and bad values: 2 with one line"

# An issue folder that breaks a rule: the build's message and status 2, before any display is
# needed; --watch alone from a program outside its build folder: status 2 with a message.
cp -r "$KORVANE_ISSUE_DIR" "$E2E_TMP/issue"
printf 'one\n' >"$E2E_TMP/issue/pages/03.txt"
status=$(run_plain --issue "$E2E_TMP/issue" --watch)
[[ $status == 2 ]] || e2e_fail "--issue on a broken folder ended with $status, expected 2"
grep -qxF "$E2E_TMP/issue/pages/03.txt:1:1: error: no <END> line: a page ends with a line that holds exactly <END>" \
  "$E2E_TMP/err" || e2e_fail "--issue: not the build's message: $(cat "$E2E_TMP/err")"
cp "$KORVANE_BIN" "$E2E_TMP/korvane-elsewhere"
env -u DISPLAY "$E2E_TMP/korvane-elsewhere" --watch >"$E2E_TMP/out" 2>"$E2E_TMP/err"
status=$?
[[ $status == 2 ]] || e2e_fail "--watch alone outside the build folder ended with $status, expected 2"
grep -q -- "--watch needs --issue DIR" "$E2E_TMP/err" || e2e_fail "--watch alone: $(cat "$E2E_TMP/err")"
e2e_log "--issue on a broken folder, --watch alone elsewhere: 2 with the message"

# Page 5 as its plate shows it, against the first frames of --page=5 --skip-intro.
reader_reference page5 "at 3 mouse 150 145" "at 3 button click"
e2e_start_xvfb 800x600
xdotool mousemove $PARK_X $PARK_Y
KORVANE_ARGS=(--page=5 --skip-intro)
# A page change takes 98 frames until its blinds are gone: a screenshot within the first 90 frames
# that shows page 5 whole shows it without a change from page 1. On a machine too busy to take it
# that soon, the program is started again (three tries).
for try in 1 2 3; do
  e2e_start_korvane
  reader_shot first
  shown=$(e2e_frames)
  e2e_log "screenshot after $shown frames"
  (( shown < 90 )) && break
  kill -KILL "$KORVANE_PID"
  wait "$KORVANE_PID" 2>/dev/null
done
(( shown < 90 )) || e2e_fail "too late to tell the first frames ($shown frames presented) three times"
e2e_reader_showing || e2e_fail "the first frames are not the reader"
# What a plain start shows instead: page 1.
reader_reference page1 "at 3 mouse $PARK_X $PARK_Y"
cp "$READER_REF/page1.png" "$READER_SHOTS/page1.png"
reader_expect_region first page5 "page 5's title in the first frames" $STATUS_TITLE 0 page1
reader_expect_region first page5 "page 5's text in the first frames" $TEXT_AREA $RAINBOW_ROW page1
e2e_press Escape
e2e_wait_exit 5 || e2e_fail "Escape did not end the reader"
e2e_expect_status 0
e2e_pass
