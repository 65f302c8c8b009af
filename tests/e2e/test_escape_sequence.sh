#!/usr/bin/env bash
# Escape ends the intro, a second Escape ends the reader with status 0.
source "$E2E_LIB"
e2e_start_xvfb 800x600
e2e_start_korvane
e2e_wait_frames 10
e2e_reader_showing && e2e_fail "the reader shows before the intro has ended"
e2e_press Escape
e2e_wait_for_reader
e2e_running || e2e_fail "the first Escape ended the program"
e2e_wait_frames 10 || e2e_fail "the reader does not present frames"
e2e_press Escape
e2e_wait_exit 5 || e2e_fail "the second Escape did not end the program"
e2e_expect_status 0
e2e_pass
