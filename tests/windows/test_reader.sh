#!/usr/bin/env bash
# korvane.exe under Wine, with each presenter forced (SDL's Direct3D renderer, which Wine runs on
# GL, and the window surface): an intro frame, the settled reader on page 1, page 5 chosen on its
# plate and after Page Down, each equal to korvane-shot's frames of the same input wherever those
# do not move with the frame count or the clock; Escape in the intro and again in the reader ends
# with 0. Then the exit tab ends with 0.
source "$(dirname "$0")/lib.sh"

PARK="at 1 mouse $PARK_X $PARK_Y"
READER=("at 1 key down Escape" "at 2 key up Escape" "$PARK")
PAGE5=("${READER[@]}" "at 3 mouse 150 145" "at 3 button click" "at 4 mouse $PARK_X $PARK_Y")
win_references intro 400 "$PARK"
win_references page1 150 "${READER[@]}"
win_references page5 150 "${PAGE5[@]}"
win_references page5-down 250 "${PAGE5[@]}" "at 105 key tap PageDown"

for presenter in renderer surface; do
  e2e_log "presenter: $presenter"
  win_start_xvfb
  win_start_korvane KORVANE_PRESENTER=$presenter
  win_expect_screen intro "$presenter: the intro"
  e2e_reader_showing && e2e_fail "the reader shows before Escape"
  win_press Escape 30 e2e_reader_showing || e2e_fail "$presenter: Escape in the intro showed no reader"
  win_expect_screen page1 "$presenter: page 1, settled"
  xdotool mousemove 150 145 click 1 mousemove $PARK_X $PARK_Y
  win_expect_screen page5 "$presenter: page 5 from its plate"
  # Page Down acts at its press, however short, and repeats when held: a tap.
  xdotool key Next
  win_expect_screen page5-down "$presenter: page 5 after Page Down"
  win_press Escape 10 e2e_ended || e2e_fail "$presenter: Escape in the reader did not end the program"
  e2e_wait_exit 10 || e2e_fail "$presenter: the program did not end"
  e2e_expect_status 0
done

win_start_xvfb
KORVANE_ARGS=(--skip-intro)
win_start_korvane KORVANE_PRESENTER=surface
win_expect_screen page1 "the reader with --skip-intro"
xdotool mousemove 39 67 click 1 mousemove $PARK_X $PARK_Y
e2e_wait_exit 10 || e2e_fail "the exit tab did not end the program"
e2e_expect_status 0
e2e_pass "both presenters pixel-exact; Escape twice and the exit tab end with 0"
