#!/usr/bin/env bash
# The intro on the real program: the two raster bands with their exact shades, the logo exactly as
# the issue's logo image (in a frame where the moving bar is clear of it), the white lines, the grey
# scroller inside columns 51..749; then J, Q and X held together bring the second logo variant,
# which stays after the keys are let go.
source "$E2E_LIB"
ASSETS="${KORVANE_ISSUE_DIR:-$(cd "$(dirname "$E2E_LIB")/../.." && pwd)/issue}/assets"  # the issue built in

# Pixels of a screen region of a screenshot, one "x y RRGGBB" line each, in screen coordinates.
region() {
  local file=$1 x=$2 y=$3 w=$4 h=$5
  convert "$file" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 txt:- |
    awk -v X="$x" -v Y="$y" 'NR > 1 { split($1, p, /[,:]/); print p[1] + X, p[2] + Y, substr($3, 2, 6) }'
}

# The logo variant's pixels where the program draws it: image column c of row r lands on screen
# column c - 1, row 105 + r; only image columns 50..750 are drawn; palette colour 0 is transparent.
expected_logo() {
  local variant=$1
  od -An -v -tu1 -w800 "$ASSETS/intro-logo.raw" |
    awk -v v="$variant" -v pal="$(od -An -v -tu1 "$ASSETS/intro-logo.pal")" '
      BEGIN { split(pal, P) }
      NR - 1 >= v * 65 && NR - 1 < v * 65 + 65 {
        for (c = 50; c <= 750; c++) {
          i = $(c + 1)
          colour = sprintf("%02X%02X%02X", P[3 * i + 1], P[3 * i + 2], P[3 * i + 3])
          print c - 1, 105 + NR - 1 - v * 65, colour
        }
      }'
}
# Every pixel of rows y..y+15: white where a glyph of the text, centred, has a set pixel (palette
# colour not 0), black elsewhere. Characters 32..95 only.
expected_line() {
  local text=$1 y=$2
  od -An -v -tu1 -w1024 "$ASSETS/intro-font.raw" |
    awk -v text="$text" -v y="$y" -v pal="$(od -An -v -tu1 "$ASSETS/intro-font.pal")" '
      BEGIN {
        split(pal, P)
        chars = " !\"#$%&'"'"'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
        n = length(text); x0 = (800 - 16 * n) / 2
      }
      {
        r = NR - 1
        for (x = 0; x < 800; x++) {
          colour = "000000"
          k = int((x - x0) / 16)
          if (x >= x0 && k < n) {
            g = index(chars, substr(text, k + 1, 1)) - 1
            i = $(g * 16 + (x - x0) % 16 + 1)
            if (P[3 * i + 1] + P[3 * i + 2] + P[3 * i + 3] > 0) colour = "FFFFFF"
          }
          print x, y + r, colour
        }
      }'
}

expected_logo 0 >"$E2E_TMP/logo0.txt"
expected_logo 1 >"$E2E_TMP/logo1.txt"
[[ $(wc -l <"$E2E_TMP/logo0.txt") == 45565 ]] || e2e_fail "cannot read the logo image in $ASSETS"

# Succeeds when a fresh screenshot shows the variant's logo pixel for pixel in rows 105..169,
# columns 49..749. A frame in which the moving bar crosses the logo does not count (retried).
LOGO_MISMATCHES=""
logo_shows() {
  local variant=$1 shot="$E2E_TMP/logo.png"
  e2e_shot "$shot"
  region "$shot" 49 105 701 65 >"$E2E_TMP/logo-shown.txt"
  grep -qE ' (00AA00|55DD55|FFFFFF)$' "$E2E_TMP/logo-shown.txt" && return 1
  LOGO_MISMATCHES=$(awk 'NR == FNR { want[$1 " " $2] = $3; next }
                         { if (want[$1 " " $2] != $3) bad++ } END { print bad + 0 }' \
                      "$E2E_TMP/logo$variant.txt" "$E2E_TMP/logo-shown.txt")
  [[ "$LOGO_MISMATCHES" == 0 ]]
}

e2e_start_xvfb 800x600
e2e_start_korvane
e2e_wait_frames 10
e2e_reader_showing && e2e_fail "the reader shows before the intro has ended"

# Bands: every row's exact colour over columns 50..749 (the black line 3 or 4 may cross its middle
# rows 394..409 and 434..449, but leaves columns 50..59 and 740..749), black at columns 49 and 750.
e2e_shot "$E2E_TMP/bands.png"
region "$E2E_TMP/bands.png" 49 390 702 61 >"$E2E_TMP/bands.txt"
bad=$(awk '
  BEGIN {
    split("AA0000 AA0000 AA0000 DD5555 DD5555 DD5555 DD5555 FFFFFF FFFFFF FFFFFF FFFFFF FFFFFF FFFFFF FFFFFF DD5555 DD5555 DD5555 DD5555 AA0000 AA0000 AA0000", A)
    split("0000AA 0000AA 0000AA 5555DD 5555DD 5555DD 5555DD FFFFFF FFFFFF FFFFFF FFFFFF FFFFFF FFFFFF FFFFFF 5555DD 5555DD 5555DD 5555DD 0000AA 0000AA 0000AA", B)
  }
  {
    x = $1; y = $2; c = $3
    if (y >= 390 && y <= 410) want = A[y - 389]; else if (y >= 430 && y <= 450) want = B[y - 429]; else next
    text = (y >= 394 && y <= 409) || (y >= 434 && y <= 449)
    if (x == 49 || x == 750) ok = c == "000000"
    else if (text && x >= 60 && x <= 739) ok = c == want || c == "000000"
    else ok = c == want
    if (!ok) { bad++; if (bad <= 5) printf "(%d, %d) is %s, not %s\n", x, y, c, want > "/dev/stderr" }
  }
  END { print bad + 0 }' "$E2E_TMP/bands.txt")
[[ "$bad" == 0 ]] || e2e_fail "$bad band pixels have the wrong colour"

# Lines 2 and 5 (rows 370..385 and 524..539), pixel for pixel: the issue's lines in the issue's font.
for n in 2 5; do
  y=$([[ $n == 2 ]] && echo 370 || echo 524)
  text=$(sed -n "${n}p" "$ASSETS/../intro-normal.txt" | tr a-z A-Z)
  expected_line "$text" "$y" >"$E2E_TMP/line$n-want.txt"
  region "$E2E_TMP/bands.png" 0 "$y" 800 16 >"$E2E_TMP/line$n.txt"
  bad=$(awk 'NR == FNR { want[$1 " " $2] = $3; next } { if (want[$1 " " $2] != $3) bad++ } END { print bad + 0 }' \
          "$E2E_TMP/line$n-want.txt" "$E2E_TMP/line$n.txt")
  white=$(grep -c ' FFFFFF$' "$E2E_TMP/line$n.txt")
  (( bad == 0 && white > 500 )) || e2e_fail "line $n (\"$text\"): $bad pixels differ from the font, $white white"
done

# The logo, variant 0.
e2e_wait_until 20 logo_shows 0 || e2e_fail "the logo does not show as drawn (${LOGO_MISMATCHES:-no frame without the bar} mismatches)"

# The scroller: once the message has come in after its blank lead-in, grey pixels only, all within
# columns 51..749.
scroller_shows() {
  e2e_shot "$E2E_TMP/scroller.png"
  region "$E2E_TMP/scroller.png" 0 482 800 16 >"$E2E_TMP/scroller.txt"
  grep -vq ' 000000$' "$E2E_TMP/scroller.txt"
}
e2e_wait_until 60 scroller_shows || e2e_fail "the scroller's message never came in"
bad=$(awk '$3 != "000000" {
             r = substr($3, 1, 2); g = substr($3, 3, 2); b = substr($3, 5, 2)
             if (r != g || g != b || $1 < 51 || $1 > 749) bad++ }
           END { print bad + 0 }' "$E2E_TMP/scroller.txt")
[[ "$bad" == 0 ]] || e2e_fail "$bad scroller pixels are not grey or lie outside columns 51..749"

# The hidden switch: J, Q and X held together.
xdotool keydown j keydown q keydown x
e2e_wait_frames 5 || e2e_fail "the intro stopped presenting while J, Q and X were held"
e2e_wait_until 20 logo_shows 1 || e2e_fail "J+Q+X did not bring the second logo (${LOGO_MISMATCHES:-no frame without the bar} mismatches)"
xdotool keyup j keyup q keyup x
e2e_wait_frames 30
e2e_wait_until 20 logo_shows 1 || e2e_fail "the second logo did not stay after the keys were let go"
e2e_reader_showing && e2e_fail "the keys ended the intro"

e2e_press Escape
e2e_wait_for_reader
e2e_pass
