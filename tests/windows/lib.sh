# Shared harness of the Windows edition's tests: the shared end-to-end harness (Xvfb, xdotool,
# screenshots) with korvane.exe under Wine in place of the native program. The prefix
# (WINEPREFIX) is made once by run.sh; each test starts Wine's server afresh on its own display.
#
#   source tests/windows/lib.sh
#   win_start_xvfb                    # 800x600, the pointer parked off the buttons
#   win_start_korvane [VAR=value...]  # waits for the window; KORVANE_PID is set
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
E2E_NAME=$(basename "$0" .sh)
WIN_FRAMES="$(dirname "${BASH_SOURCE[0]}")/frames.py"
PARK_X=795
PARK_Y=595
export WINEDEBUG=-all

# Wine's server keeps the display it was started on: end it before and after each test.
win_end_server() { wineserver -k 2>/dev/null; wineserver -w 2>/dev/null; true; }
win_cleanup() {
  win_end_server
  e2e_cleanup
}
trap win_cleanup EXIT

win_start_xvfb() {  # win_start_xvfb [WIDTHxHEIGHT]: 800x600 unless given
  win_end_server
  e2e_start_xvfb "${1:-800x600}"
  xdotool mousemove $PARK_X $PARK_Y
}

# Starts korvane.exe (its options from KORVANE_ARGS) with the given environment assignments;
# waits until its window shows.
KORVANE_ARGS=()
win_start_korvane() {
  env SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" "$@" wine "$KORVANE_EXE" "${KORVANE_ARGS[@]}" \
    >"$E2E_TMP/korvane.out" 2>"$E2E_TMP/korvane.err" &
  KORVANE_PID=$!
  E2E_PIDS+=($KORVANE_PID)
  e2e_wait_until 30 sh -c 'xdotool search --onlyvisible --name "^KORVANE$" >/dev/null 2>&1' ||
    e2e_fail "no KORVANE window appeared"
}

# Waits until the intro shows (its red band, from its first frame on): the program takes keys.
win_wait_intro() { e2e_wait_pixel 55 392 AA0000 30 || e2e_fail "the intro did not show"; }

# A key held as a person holds it, until what it does shows: the condition (a command) holds, or
# SECONDS pass; false then. The program takes Escape only as a press it sees while the key is
# down, and a loaded machine can let any fixed hold pass between two of its frames; the key down
# on into the next screen is no new press.
win_press() {  # win_press KEY SECONDS CONDITION...
  local key=$1 seconds=$2 held
  shift 2
  xdotool keydown "$key"
  e2e_wait_until "$seconds" "$@"
  held=$?
  xdotool keyup "$key"
  return $held
}

# korvane-shot frames of one input script at several frame counts, each at another time of day
# and clock: REF_DIR/NAME-*.png. The script's lines come after the arguments NAME FIRST_FRAME;
# korvane-shot's own options (--issue DIR) are WIN_SHOT_OPTIONS.
WIN_SHOT_OPTIONS=()
win_references() {
  local name=$1 first=$2
  shift 2
  local dir="$E2E_TMP/refs" i=0 time
  mkdir -p "$dir/$name"
  for time in 00:00:00 11:11:11 22:22:22 03:33:33 14:44:44 05:55:55 16:06:06 07:17:17 18:28:28 09:39:39; do
    { printf 'time %s\nclock %d.%d\n' "$time" $((i * 7)) $((i * 3)); printf '%s\n' "$@"; } >"$dir/$name/$i.txt"
    "$KORVANE_SHOT" "${WIN_SHOT_OPTIONS[@]}" --script "$dir/$name/$i.txt" --shoot $((first + 13 * i)) --out "$dir/$name/$i" >/dev/null ||
      e2e_fail "korvane-shot failed for $name"
    mv "$dir/$name/$i"/frame-*.png "$dir/$name-$i.png"
    i=$((i + 1))
  done
}

# True when a fresh screenshot equals the references NAME-*.png wherever they agree. The reader's
# news ticker (glyph rows 569..580 between its clip columns) and the intro's scroller (SCROLLER_Y
# and the big glyphs' 16 rows, columns SCROLLER_CLIP_LEFT..SCROLLER_CLIP_RIGHT) are left out as
# well: they run on with every frame, past what the references show, and a pixel that happens to
# stay dark in all ten references would otherwise be held to a frame the screenshot missed.
WIN_DIFF=""
WIN_TICKER=24,569,730,12
WIN_SCROLLER=51,482,699,16
win_screen_is() {
  local moving=(--moving "$WIN_TICKER")
  [[ "$1" == intro ]] && moving=(--moving "$WIN_SCROLLER")
  e2e_shot "$E2E_TMP/screen.png"
  WIN_DIFF=$(/usr/bin/python3 "$WIN_FRAMES" "${moving[@]}" "$E2E_TMP/screen.png" "$E2E_TMP/refs/$1"-*.png 2>/dev/null)
}
# Waits until the screen shows the references' picture; fails with the count of differing pixels.
win_expect_screen() {
  local name=$1 label=$2
  e2e_wait_until "${3:-30}" win_screen_is "$name" ||
    { cp "$E2E_TMP/screen.png" "/tmp/korvane-e2e-failures/$E2E_NAME-$name.png" 2>/dev/null
      e2e_fail "$label: ${WIN_DIFF%% *} pixels differ from korvane-shot's frame (compared, moving: ${WIN_DIFF#* })"; }
  e2e_log "$label: equal to korvane-shot's frame (different, compared, moving: $WIN_DIFF)"
}
