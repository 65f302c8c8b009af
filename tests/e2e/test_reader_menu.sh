#!/usr/bin/env bash
# The reader's menu on the real program, at 800 x 600 and letterboxed at 1280 x 720: a page plate
# changes the page after the transition (the status panel names it, its text shows), the one
# pixel at (351, 1) selects page 11, the mute tab shows its box and "Sound is switched off.",
# and the exit tab ends the program with status 0 right after the next frames.
#
# Every check compares a region of the screen with the same region of a korvane-shot frame made
# from the same input, once the button glows have faded. At 800 x 600 the regions must match
# (the page text up to the one row of the <H6> rainbow, which follows the frame count); on the
# letterboxed screen the scaled picture must be much closer to the expected frame than to the
# picture before the change.
source "$E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/reader_e2e_lib.sh"

# The buttons' centres from the engine's ButtonTable: page 2's plate, page 11's pixel, the sound
# switch and the exit tab.
PAGE2=$(e2e_button 2)
PAGE11=$(e2e_button 19)
SOUND=$(e2e_button 11)
EXIT=$(e2e_button 12)

# References: page 2 chosen on its plate, page 11 on its pixel, the sound switched off.
reader_reference page2 "at 3 mouse $PAGE2" "at 3 button click"
reader_reference page11 "at 3 mouse $PAGE11" "at 3 button click"
reader_reference muted "at 3 mouse $SOUND" "at 3 button click"

run_menu_checks() {
  reader_start "$@"
  reader_shot before

  reader_click $PAGE2
  reader_settle
  reader_shot after-page2
  reader_expect_region after-page2 page2 "the page 2 title" $STATUS_TITLE 0 before
  reader_expect_region after-page2 page2 "the page 2 text" $TEXT_AREA $RAINBOW_ROW before

  reader_click $PAGE11
  reader_settle
  reader_shot after-page11
  reader_expect_region after-page11 page11 "the page 11 title" $STATUS_TITLE 0 after-page2
  reader_expect_region after-page11 page11 "the page 11 text" $TEXT_AREA $RAINBOW_ROW after-page2

  reader_click $SOUND
  reader_settle
  reader_shot after-mute
  reader_expect_region after-mute muted "the mute tab's box" $MUTE_TAB 0 after-page11
  reader_expect_region after-mute muted "Sound is switched off." $STATUS_MUSIC 0 after-page11

  # The click is seen by the next frame, which is still presented; the loop ends at the top of the
  # one after it. The frames are counted from when the click waits in the program's input.
  e2e_stopped reader_click $EXIT
  local before_exit=$E2E_STOPPED_AT
  e2e_wait_exit 10 || e2e_fail "the exit tab did not end the program"
  e2e_expect_status 0
  local after_exit
  after_exit=$(e2e_frames)
  (( after_exit - before_exit <= 6 )) || e2e_fail "the program went on for $((after_exit - before_exit)) frames"
  e2e_log "exit tab: status 0 after $((after_exit - before_exit)) more frames ($E2E_SCALE x)"
  reader_stop_display
}

run_menu_checks 800x600
run_menu_checks 1280x720 openbox
e2e_pass
