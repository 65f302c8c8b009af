# Helpers of the reader's end-to-end tests (sourced after lib.sh): expected frames from
# korvane-shot, exact pointer placement on a scaled screen, and region comparisons.
#
# Regions are "x y w h" in frame pixels.
STATUS_TITLE="266 74 246 12"    # the page title after VIEWING:
STATUS_MUSIC="266 101 246 38"   # tune title, COMPOSED BY:, composer (or the sound-off line)
MUTE_TAB=$(e2e_button_rect 11)  # the sound switch's rectangle
TEXT_AREA="24 169 729 387"
THUMB_COLUMN="765 126 14 425"
RAINBOW_ROW=727                 # pixels of one <H6> row: its colours follow the frame count
PARK_X=795                      # where the pointer rests between actions: over nothing that reacts
PARK_Y=595

READER_REF="$E2E_TMP/reader-ref"
READER_SHOTS="$E2E_TMP/reader-shots"
mkdir -p "$READER_REF" "$READER_SHOTS"

# korvane-shot frame 150 (or READER_SHOT_FRAME) after the given script lines (frame 1 is the
# reader's first frame; the pointer rests at the park position before and after them).
reader_reference() {
  local name=$1
  shift
  local script="$READER_REF/$name.txt"
  printf 'at 1 key down Escape\nat 2 key up Escape\nat 1 mouse %d %d\n' $PARK_X $PARK_Y >"$script"
  printf '%s\n' "$@" >>"$script"
  printf 'at %d mouse %d %d\n' "${READER_PARK_FRAME:-4}" $PARK_X $PARK_Y >>"$script"
  mkdir -p "$READER_REF/$name"
  local frame=${READER_SHOT_FRAME:-150}
  "$KORVANE_SHOT" --script "$script" --shoot "$frame" --out "$READER_REF/$name" >/dev/null ||
    e2e_fail "korvane-shot failed for $name"
  mv "$READER_REF/$name/frame-$(printf %05d "$frame").png" "$READER_REF/$name.png"
}

reader_move() { e2e_move "$1" "$2"; }
reader_park() { reader_move $PARK_X $PARK_Y; }

# A click on frame pixel (x, y), then the pointer back to its rest.
reader_click() {
  reader_move "$1" "$2"
  xdotool click 1
  reader_park
}

# Long enough for a page change (98 frames) and for a glow to fade from its peak (63 frames).
reader_settle() { e2e_wait_frames 110 30 || e2e_fail "the program stopped presenting frames"; }

# Xvfb of the given size (with "openbox" the window manager too), the program through its intro
# into the reader, the pointer at rest and the start-up glows faded.
reader_start() {
  e2e_start_xvfb "$@"
  case "$1" in
    800x600) E2E_SCALE=1 E2E_ORIGIN_X=0 E2E_ORIGIN_Y=0 ;;
    1280x720) E2E_SCALE=1.2 E2E_ORIGIN_X=160 E2E_ORIGIN_Y=0 ;;
    *) e2e_fail "no layout known for $1" ;;
  esac
  e2e_start_korvane
  reader_park
  e2e_press Escape
  e2e_wait_for_reader
  reader_settle
}

reader_stop_display() {
  kill -KILL "${E2E_PIDS[@]}" 2>/dev/null
  wait 2>/dev/null
  E2E_PIDS=()
}

reader_shot() { e2e_shot "$READER_SHOTS/$1.png"; }

# A frame-sized picture of what the screen shows (the letterboxed frame scaled back).
reader_frame_of() {
  local shot=$1 out=$2
  if [[ "$E2E_SCALE" == 1 ]]; then
    convert "$shot" -crop 800x600+0+0 +repage "$out"
  else
    local w h
    w=$(awk -v s="$E2E_SCALE" 'BEGIN { printf "%d", 800 * s }')
    h=$(awk -v s="$E2E_SCALE" 'BEGIN { printf "%d", 600 * s }')
    convert "$shot" -crop "${w}x${h}+${E2E_ORIGIN_X}+${E2E_ORIGIN_Y}" +repage -resize '800x600!' "$out"
  fi
}

reader_crop() { convert "$1" -crop "${4}x${5}+${2}+${3}" +repage "$6"; }
reader_ae() { compare -metric AE "$1" "$2" null: 2>&1 | awk '{ print int($1) }'; }
reader_rmse() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p'; }

# reader_expect_region SHOT REF LABEL x y w h ALLOWED OLD: the region of the screenshot SHOT shows
# what the reference frame REF shows there. At 1:1 at most ALLOWED pixels may differ, and the
# earlier screenshot OLD must have differed by more (the change happened). Scaled, the region
# must be near the reference (normalised RMSE below 0.1: scaling blurs the edges) and at least
# twice as close to it as OLD's region is.
reader_expect_region() {
  local shot=$1 ref=$2 label=$3 x=$4 y=$5 w=$6 h=$7 allowed=$8 old=$9
  local d="$E2E_TMP/regions"
  mkdir -p "$d"
  reader_frame_of "$READER_SHOTS/$shot.png" "$d/shot.png"
  reader_frame_of "$READER_SHOTS/$old.png" "$d/old.png"
  reader_crop "$d/shot.png" "$x" "$y" "$w" "$h" "$d/shot-region.png"
  reader_crop "$d/old.png" "$x" "$y" "$w" "$h" "$d/old-region.png"
  reader_crop "$READER_REF/$ref.png" "$x" "$y" "$w" "$h" "$d/ref-region.png"
  if [[ "$E2E_SCALE" == 1 ]]; then
    local now was
    now=$(reader_ae "$d/shot-region.png" "$d/ref-region.png")
    was=$(reader_ae "$d/old-region.png" "$d/ref-region.png")
    e2e_log "$label: $now pixels differ from the expected frame (before: $was)"
    (( now <= allowed )) || { cp "$d/shot-region.png" "/tmp/korvane-e2e-failures/$shot-region.png" 2>/dev/null
      e2e_fail "$label: $now pixels differ from the expected frame"; }
    (( was > allowed )) || e2e_fail "$label: the screen showed it already before"
  else
    local now was
    now=$(reader_rmse "$d/shot-region.png" "$d/ref-region.png")
    was=$(reader_rmse "$d/old-region.png" "$d/ref-region.png")
    e2e_log "$label at ${E2E_SCALE}x: distance $now to the expected frame (before: $was)"
    e2e_below "$now" 0.1 && e2e_below "$(awk -v n="$now" 'BEGIN { print 2 * n }')" "$was" ||
      e2e_fail "$label: the scaled screen is not clearly the expected frame ($now against $was)"
  fi
}
