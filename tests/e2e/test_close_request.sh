#!/usr/bin/env bash
# On a desktop with a window manager, neither Alt+F4 nor the window manager's close request ends
# the program, in the intro or in the reader; the window fills the 1024 x 768 screen.
source "$E2E_LIB"
e2e_start_xvfb 1024x768 openbox
e2e_start_korvane
window=$(xdotool search --onlyvisible --name '^KORVANE$' | head -n1)
e2e_wait_until 10 sh -c "xwininfo -id $window | grep -q 'Width: 1024'" || e2e_fail "the window does not fill the screen"
for phase in intro reader; do
  e2e_key alt+F4
  e2e_wait_frames 30 || e2e_fail "no frames after Alt+F4 in the $phase"
  e2e_running || e2e_fail "Alt+F4 ended the program in the $phase"
  wmctrl -c KORVANE
  e2e_wait_frames 30 || e2e_fail "no frames after the close request in the $phase"
  e2e_running || e2e_fail "the close request ended the program in the $phase"
  if [[ $phase == intro ]]; then
    e2e_press Escape
    e2e_wait_for_reader
  fi
done
e2e_press Escape
e2e_wait_exit 5 || e2e_fail "Escape did not end the reader"
e2e_expect_status 0
e2e_pass
