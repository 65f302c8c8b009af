#!/usr/bin/env bash
# With a window manager and without one the window fills the screen at any size (it is made at the
# desktop's size, since without a window manager nobody else would resize it): the picture is
# whole, scaled and centred, the bars are black, and the exit tab is hit at its scaled place.
source "$E2E_LIB"

for screen in 640x480 1024x768 1920x1080 3840x2160 "640x480 openbox" "1024x768 openbox" "1920x1080 openbox" \
  "3840x2160 openbox"; do
  read -r size wm <<<"$screen"
  e2e_start_xvfb "$size" "$wm"
  width=${size%x*} height=${size#*x}
  e2e_layout_for "$size"
  e2e_start_korvane
  geometry=$(xwininfo -id "$(xdotool search --onlyvisible --name '^KORVANE$' | head -n1)" |
    awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h "+" x "+" y}')
  [[ "$geometry" == "$size+0+0" ]] || e2e_fail "at $screen the window is $geometry"
  e2e_move 795 595
  e2e_press Escape
  e2e_wait_for_reader
  e2e_wait_frames 80
  e2e_shot "$E2E_TMP/screen.png"
  # The flat blue heading strip (frame columns 279..501, rows 38..51) at its scaled place, the
  # panel in the frame's bottom-right corner, and the bars black where there are bars.
  [[ "$(e2e_frame_pixel 480 45 "$E2E_TMP/screen.png")" == 003F7E ]] || e2e_fail "at $size the heading strip is not where the scale puts it"
  [[ "$(e2e_frame_pixel 798 598 "$E2E_TMP/screen.png")" != 000000 ]] || e2e_fail "at $size the frame's bottom-right corner is missing"
  if (( E2E_ORIGIN_X > 0 )); then
    for x in 0 $((width - 1)); do
      [[ "$(e2e_pixel "$x" $((height / 2)) "$E2E_TMP/screen.png")" == 000000 ]] || e2e_fail "at $size column $x is not a black bar"
    done
  fi
  e2e_click $(e2e_button 12)
  e2e_wait_exit 5 || e2e_fail "at $size the exit tab at its scaled place did not end the program"
  e2e_expect_status 0
  e2e_log "$screen: window $geometry, frame at ${E2E_ORIGIN_X},${E2E_ORIGIN_Y} scaled $E2E_SCALE"
  kill -KILL "${E2E_PIDS[@]}" 2>/dev/null
  E2E_PIDS=()
done
e2e_pass
