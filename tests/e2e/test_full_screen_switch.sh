#!/usr/bin/env bash
# The window's size and the full-screen switch. --window=3 on a 1280 x 720 desktop, where its
# 2400 x 1800 would leave the title bar off the screen, opens the largest window that fits (scale
# 1) and says so in one line. Alt+Enter and F11 switch between full screen and a window: with a
# window manager and without one the window shows the frame whole at its scale, full screen again
# fills the screen; in a window reached this way the close request ends the program with status 0.
source "$E2E_LIB"

window_geometry() {  # "WIDTHxHEIGHT+X+Y" of the program's window (its inside)
  xwininfo -id "$(xdotool search --onlyvisible --name '^KORVANE$' | head -n1)" |
    awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF}
      END {print w "x" h "+" x "+" y}'
}
geometry_matches() { [[ "$(window_geometry)" == $1 ]]; }
expect_geometry() {  # PATTERN WHAT
  e2e_wait_until 10 geometry_matches "$1" || e2e_fail "$2: the window is $(window_geometry), not $1"
}
# The frame's heading strip (frame pixel 480, 45: flat blue) where the window shows the frame: at
# the largest scale that fits it, centred (the platform's layout, as e2e_layout_for has it).
expect_picture() {  # WHAT
  local w h x y
  IFS='x+' read -r w h x y <<<"$(window_geometry)"
  e2e_layout_for "${w}x$h"
  E2E_ORIGIN_X=$((E2E_ORIGIN_X + x)) E2E_ORIGIN_Y=$((E2E_ORIGIN_Y + y))
  e2e_wait_until 5 e2e_pixel_is "$(e2e_screen_x 480)" "$(e2e_screen_y 45)" 003F7E ||
    e2e_fail "$1: the frame is not whole at scale $E2E_SCALE in $(window_geometry)"
}

e2e_start_xvfb 1280x720 openbox
KORVANE_ARGS=(--window=3 --skip-intro)
e2e_start_korvane
expect_geometry "800x600+*" "--window=3 on 1280 x 720"
[[ "$(cat "$E2E_TMP/korvane.err")" == "korvane: a window of 2400 x 1800 does not fit the desktop; scale 1 (800 x 600) instead" ]] ||
  e2e_fail "--window=3 on 1280 x 720: stderr says: $(cat "$E2E_TMP/korvane.err")"
e2e_stop_korvane() { kill -KILL "$KORVANE_PID"; wait "$KORVANE_PID" 2>/dev/null; }
e2e_stop_korvane

for wm in openbox ""; do
  e2e_start_xvfb 1280x720 $wm
  KORVANE_ARGS=(--skip-intro)
  e2e_start_korvane
  expect_geometry "1280x720+0+0" "full screen${wm:+ with $wm}"
  e2e_key alt+Return
  expect_geometry "800x600+*" "after Alt+Enter${wm:+ with $wm}"
  [[ "$(window_geometry)" != *+0+0 ]] || e2e_fail "after Alt+Enter the window sits in the screen's corner"
  expect_picture "after Alt+Enter${wm:+ with $wm}"
  e2e_key F11
  expect_geometry "1280x720+0+0" "after F11${wm:+ with $wm}"
  expect_picture "after F11${wm:+ with $wm}"
  e2e_running || e2e_fail "the program ended"
  e2e_log "full screen, a window, full screen again${wm:+ with $wm}"
  if [[ -n $wm ]]; then
    e2e_key alt+F4  # the window manager's close: ignored full screen
    e2e_wait_frames 10 || e2e_fail "the close request in full screen ended the program"
    e2e_key F11
    expect_geometry "800x600+*" "after F11 again"
    e2e_key alt+F4
    e2e_wait_exit 5 || e2e_fail "the close request did not end the program in the window reached by F11"
    e2e_expect_status 0
  fi
  kill -KILL "${E2E_PIDS[@]}" 2>/dev/null
  wait 2>/dev/null
  E2E_PIDS=()
done
e2e_pass
