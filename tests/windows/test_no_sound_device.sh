#!/usr/bin/env bash
# korvane.exe under Wine without any sound device (SDL's default driver, WASAPI, finds no
# endpoint): the "Error" box shows before the intro, Return dismisses it, the intro and the reader
# run silently, and Escape in each ends the program with 0.
source "$(dirname "$0")/lib.sh"

# Top-level windows, as "id name"; the viewable one named "Error".
error_box() {
  local id
  for id in $(xwininfo -root -children 2>/dev/null | awk '/^ +0x/ && $2 == "\"Error\":" { print $1 }'); do
    xwininfo -id "$id" 2>/dev/null | grep -q IsViewable && { echo "$id"; return 0; }
  done
  return 1
}
box_shown() { [[ -n "$(error_box)" ]]; }
box_gone() { ! box_shown; }

win_references intro 400 "at 1 mouse $PARK_X $PARK_Y"
win_start_xvfb
env -u SDL_AUDIODRIVER KORVANE_PRESENTER=surface wine "$KORVANE_EXE" >"$E2E_TMP/korvane.out" 2>"$E2E_TMP/korvane.err" &
KORVANE_PID=$!
E2E_PIDS+=($KORVANE_PID)
e2e_wait_until 30 box_shown || e2e_fail "no \"Error\" box without a sound device"
e2e_log "the box: $(error_box)"
win_press Return 10 box_gone || e2e_fail "Return did not dismiss the box"
win_expect_screen intro "the intro after the box"
win_press Escape 20 e2e_reader_showing || e2e_fail "Escape in the intro showed no reader"
win_press Escape 10 e2e_ended || e2e_fail "Escape in the reader did not end the program"
e2e_wait_exit 10 || e2e_fail "the program did not end"
e2e_expect_status 0
e2e_pass "the Error box, then the magazine without sound"
