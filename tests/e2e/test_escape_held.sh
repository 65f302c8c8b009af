#!/usr/bin/env bash
# Escape held across the hand-over ends the intro only: the reader sees a key held since an
# earlier query, not a new press. Releasing it changes nothing; a new press ends the program.
source "$E2E_LIB"
e2e_start_xvfb 800x600
e2e_start_korvane
e2e_wait_frames 10
xdotool keydown Escape
e2e_wait_for_reader
e2e_wait_frames 60 || e2e_fail "the reader stopped presenting while Escape was held"
e2e_running || e2e_fail "the held Escape ended the reader"
xdotool keyup Escape
e2e_wait_frames 10 || e2e_fail "the reader stopped presenting after Escape was released"
e2e_running || e2e_fail "releasing Escape ended the reader"
e2e_press Escape
e2e_wait_exit 5 || e2e_fail "a new press of Escape did not end the program"
e2e_expect_status 0
e2e_pass
