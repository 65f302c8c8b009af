#!/usr/bin/env bash
# On a desktop other than 800 x 600 the frame fills the screen with its aspect kept: a whole-number
# scale is an exact nearest-neighbour enlargement; any other scale keeps the picture in its box with
# black bars beside it.
source "$E2E_LIB"
reference="$E2E_TMP/reference"
mkdir -p "$reference"
printf 'at 1 key down Escape\nat 1 mouse 799 599\n' >"$E2E_TMP/reader.txt"
"$KORVANE_SHOT" --script "$E2E_TMP/reader.txt" --shoot 80 --out "$reference" || e2e_fail "korvane-shot failed"

# 1600 x 1200: twice the frame, pixel for pixel. The panel's top-left corner (the exit and rules
# tabs, the logo) holds nothing that moves once the button glows have faded (63 frames).
e2e_start_xvfb 1600x1200 openbox
E2E_SCALE=2
e2e_start_korvane
e2e_move 799 599
e2e_press Escape
e2e_wait_for_reader
e2e_wait_frames 80
e2e_shot "$E2E_TMP/big.png"
convert "$E2E_TMP/big.png" -filter point -resize 800x600\! -crop 250x55+0+0 +repage "$E2E_TMP/big-small.png"
convert "$reference/frame-00080.png" -crop 250x55+0+0 +repage "$E2E_TMP/ref-crop.png"
diff=$(compare -metric AE "$E2E_TMP/big-small.png" "$E2E_TMP/ref-crop.png" null: 2>&1)
e2e_log "2x: $diff pixels differ in the panel corner"
[[ "$diff" == 0 ]] || e2e_fail "the 2x picture is not an exact enlargement ($diff pixels differ)"
[[ "$(e2e_pixel 1 1 "$E2E_TMP/big.png")" == "$(e2e_pixel 0 0 "$reference/frame-00080.png")" ]] ||
  e2e_fail "the 2x picture does not start at the screen's corner"
e2e_press Escape
e2e_wait_exit 5 || e2e_fail "Escape did not end the program at 2x"
kill -KILL "${E2E_PIDS[@]}" 2>/dev/null
E2E_PIDS=()

# 1280 x 720 (16:9): the 4:3 frame is 960 x 720 from column 160, black bars on both sides.
e2e_start_xvfb 1280x720 openbox
E2E_SCALE=1.2
E2E_ORIGIN_X=160
e2e_start_korvane
e2e_move 799 599
e2e_press Escape
e2e_wait_for_reader
e2e_wait_frames 80
e2e_shot "$E2E_TMP/wide.png"
for x in 0 80 159 1120 1200 1279; do
  [[ "$(e2e_pixel "$x" 360 "$E2E_TMP/wide.png")" == 000000 ]] || e2e_fail "column $x is not a black bar"
done
# The flat blue heading strip (frame columns 279..501, rows 38..51; the heading's text ends at
# column 371) lands where the scale puts it, its neighbours blended in are blue too.
[[ "$(e2e_frame_pixel 480 45 "$E2E_TMP/wide.png")" == 003F7E ]] ||
  e2e_fail "the heading strip is not where the scale puts it"
[[ "$(e2e_frame_pixel 10 300 "$E2E_TMP/wide.png")" != 000000 ]] || e2e_fail "the panel left of the text is missing"
e2e_press Escape
e2e_wait_exit 5 || e2e_fail "Escape did not end the program at 1.2x"
e2e_expect_status 0
e2e_pass
