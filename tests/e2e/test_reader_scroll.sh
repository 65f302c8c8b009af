#!/usr/bin/env bash
# Scrolling page 1 on the real program, at 800 x 600 and letterboxed at 1280 x 720: one wheel
# notch backward moves the text three lines down the page and the thumb with it; a press on the
# scroll bar at row 300 dragged to row 400 puts the thumb's top there (scroll line 138 of 199).
# Screen regions are compared with korvane-shot frames made from the same input (see
# test_reader_menu.sh for the comparison rules).
source "$E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/reader_e2e_lib.sh"

reader_reference wheel "at 3 wheel -1"
READER_PARK_FRAME=13 reader_reference drag "at 3 mouse 770 300" "at 3 button down" "at 8 mouse 770 400" \
  "at 12 button up"

run_scroll_checks() {
  reader_start "$@"
  reader_shot before

  xdotool click 5  # one notch backward, towards the user
  reader_settle
  reader_shot after-wheel
  reader_expect_region after-wheel wheel "the text after a wheel notch" $TEXT_AREA $RAINBOW_ROW before
  reader_expect_region after-wheel wheel "the thumb after a wheel notch" $THUMB_COLUMN 0 before

  reader_move 770 300
  xdotool mousedown 1
  e2e_wait_frames 4
  reader_move 770 400
  e2e_wait_frames 4
  xdotool mouseup 1
  reader_park
  reader_settle
  reader_shot after-drag
  reader_expect_region after-drag drag "the text after a thumb drag" $TEXT_AREA $RAINBOW_ROW after-wheel
  reader_expect_region after-drag drag "the thumb after a thumb drag" $THUMB_COLUMN 0 after-wheel

  e2e_press Escape
  e2e_wait_exit 5 || e2e_fail "Escape did not end the program"
  e2e_expect_status 0
  reader_stop_display
}

run_scroll_checks 800x600
run_scroll_checks 1280x720 openbox
e2e_pass
