#!/usr/bin/env bash
# Full screen on a desktop larger than the frame, under Wine (1280 x 720, the window surface): no
# mode change, the window covers the desktop, the frame is scaled 1.2 times and centred between
# black bars, and the settled reader on the screen, scaled back, is near korvane-shot's frame of
# page 1 (scaling blurs the edges between pixels, and the ticker and the clock move) and at least
# twice as near to it as to page 5's.
source "$(dirname "$0")/lib.sh"

READER=("at 1 key down Escape" "at 2 key up Escape" "at 1 mouse 795 595")
win_references page1 150 "${READER[@]}"
win_references page5 150 "${READER[@]}" "at 3 mouse 150 145" "at 3 button click" "at 4 mouse 795 595"
win_start_xvfb 1280x720
KORVANE_ARGS=(--skip-intro)
win_start_korvane KORVANE_PRESENTER=surface
[[ "$(xdpyinfo | awk '/dimensions:/ { print $2 }')" == 1280x720 ]] || e2e_fail "the screen's mode changed"
read -r w h < <(xwininfo -id "$(xdotool search --onlyvisible --name '^KORVANE$' | head -n1)" |
  awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
[[ "$w x $h" == "1280 x 720" ]] || e2e_fail "the window is $w x $h, not the desktop's 1280 x 720"

xdotool mousemove 1279 719
distance() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p'; }
near() {
  e2e_shot "$E2E_TMP/screen.png"
  convert "$E2E_TMP/screen.png" -crop 960x720+160+0 +repage -resize '800x600!' "$E2E_TMP/frame.png"
  DISTANCE=$(distance "$E2E_TMP/frame.png" "$E2E_TMP/refs/page1-0.png")
  OTHER=$(distance "$E2E_TMP/frame.png" "$E2E_TMP/refs/page5-0.png")
  e2e_below "$DISTANCE" 0.12 && e2e_below "$(awk -v d="$DISTANCE" 'BEGIN { print 2 * d }')" "$OTHER"
}
e2e_wait_until 30 near ||
  e2e_fail "the scaled screen is not korvane-shot's frame (distance ${DISTANCE:-none}, to page 5 ${OTHER:-none})"
bars=$(convert "$E2E_TMP/screen.png" \( -clone 0 -crop 160x720+0+0 \) \( -clone 0 -crop 160x720+1120+0 \) -delete 0 \
  -append -format '%[fx:maxima.r + maxima.g + maxima.b]' info:)
[[ "$bars" == 0 ]] || e2e_fail "the bars beside the frame are not black"
win_press Escape 10 e2e_ended || e2e_fail "Escape did not end the program"
e2e_wait_exit 10 || e2e_fail "the program did not end"
e2e_expect_status 0
e2e_pass "1280 x 720 kept, frame at 1.2 x centred (distance $DISTANCE, to page 5 $OTHER), black bars"
