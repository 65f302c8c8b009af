#!/usr/bin/env bash
# --window on a desktop with a window manager: --window=1 opens an 800 x 600 window, not the
# full screen; made wider, it shows the frame between bars, the system pointer hidden over the
# frame and shown over the bars; the reader's exit tab ends the program in it with status 0. Plain
# --window picks the largest scale that fits (2 on a 1700 x 1300 screen) and the window's close
# request ends the program with status 0.
source "$E2E_LIB"

window_geometry() {  # prints "WIDTH HEIGHT X Y" of the program's window (its inside)
  local id
  id=$(xdotool search --onlyvisible --name '^KORVANE$' | head -n1)
  xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h, x, y }'
}
geometry_is() { [[ "$(window_geometry | cut -d' ' -f1-2)" == "$1" ]]; }
pointer_pixels() { "$E2E_CURSOR_PROBE"; }
pointer_hidden() { [[ "$(pointer_pixels)" == 0 ]]; }
pointer_shown() { (( $(pointer_pixels) > 0 )); }

e2e_start_xvfb 1024x768 openbox
KORVANE_ARGS=(--window=1)
e2e_start_korvane
e2e_wait_until 10 geometry_is "800 600" || e2e_fail "the window is $(window_geometry), not 800 x 600"
read -r _ _ E2E_ORIGIN_X E2E_ORIGIN_Y < <(window_geometry)
e2e_log "800 x 600 window at $E2E_ORIGIN_X, $E2E_ORIGIN_Y on the 1024 x 768 screen"
(( E2E_ORIGIN_X > 0 && E2E_ORIGIN_Y > 0 )) || e2e_fail "the window sits at the screen's corner, as full screen would"
e2e_press Escape
e2e_wait_for_reader
e2e_wait_frames 10 || e2e_fail "the reader presents no frames"

# 200 pixels wider: the frame in the middle, a bar of 100 on each side.
id=$(xdotool search --onlyvisible --name '^KORVANE$' | head -n1)
xdotool windowsize "$id" 1000 600
e2e_wait_until 10 geometry_is "1000 600" || e2e_fail "the window could not be widened ($(window_geometry))"
read -r _ _ wx wy < <(window_geometry)
xdotool mousemove $((wx + 500)) $((wy + 300))
e2e_wait_until 5 pointer_hidden || e2e_fail "the system pointer shows over the frame ($(pointer_pixels) pixels)"
xdotool mousemove $((wx + 40)) $((wy + 300))
e2e_wait_until 5 pointer_shown || e2e_fail "the system pointer stays hidden over the bar"
xdotool mousemove $((wx + 500)) $((wy + 300))
e2e_wait_until 5 pointer_hidden || e2e_fail "the system pointer does not hide again over the frame"
e2e_log "system pointer: hidden over the frame, shown over the bars"
E2E_ORIGIN_X=$((wx + 100)) E2E_ORIGIN_Y=$wy
e2e_click 38 67
e2e_wait_exit 5 || e2e_fail "the exit tab did not end the program in a window"
e2e_expect_status 0
kill -KILL "${E2E_PIDS[@]}" 2>/dev/null
wait 2>/dev/null
E2E_PIDS=()

e2e_start_xvfb 1700x1300 openbox
KORVANE_ARGS=(--window)
e2e_start_korvane
e2e_wait_until 10 geometry_is "1600 1200" || e2e_fail "the window is $(window_geometry), not 1600 x 1200"
e2e_wait_frames 10 || e2e_fail "the intro presents no frames"
wmctrl -c KORVANE
e2e_wait_exit 5 || e2e_fail "the window's close request did not end the program"
e2e_expect_status 0
e2e_log "close request in the intro: status 0"
e2e_pass
