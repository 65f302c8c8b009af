#!/usr/bin/env bash
# The left mouse button ends the intro; the reader follows and keeps running.
source "$E2E_LIB"
e2e_start_xvfb 800x600
e2e_start_korvane
e2e_wait_frames 10
e2e_reader_showing && e2e_fail "the reader shows before the intro has ended"
e2e_running || e2e_fail "the intro ended by itself"
e2e_click 400 300
e2e_wait_for_reader
e2e_wait_frames 10 || e2e_fail "the reader does not present frames"
e2e_running || e2e_fail "the click that ended the intro also ended the program"
xdotool keydown Escape
e2e_wait_exit 5 || e2e_fail "Escape did not end the reader"
xdotool keyup Escape
e2e_expect_status 0
e2e_pass
