# Shared harness of the end-to-end tests: each test script sources this file, starts its own Xvfb
# (a free display number chosen by the server), runs the real program on it, drives it with
# xdotool and reads the screen with ImageMagick. Everything started here is stopped on exit.
#
#   source "$E2E_LIB"
#   e2e_start_xvfb 800x600            # or: e2e_start_xvfb 1280x720 openbox
#   e2e_start_korvane                 # waits for the window; KORVANE_PID is set
#   e2e_wait_for_reader               # waits until the reader screen shows
#   e2e_click 150 145; e2e_wait_frames 120
#   e2e_pixel 300 100                 # prints the colour as RRGGBB
#   e2e_stop_korvane_with Escape; e2e_expect_status 0
#   e2e_pass
set -uo pipefail

E2E_TMP=$(mktemp -d /tmp/korvane-e2e.XXXXXX)
E2E_PIDS=()
E2E_NAME=$(basename "${BASH_SOURCE[1]:-$0}" .sh)
KORVANE_PID=""
KORVANE_STATUS=""

e2e_cleanup() {
  [[ -n "${E2E_KEEP:-}" ]] && { echo "kept $E2E_TMP"; return; }
  local pid
  for pid in "${E2E_PIDS[@]}"; do kill -KILL "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

e2e_log() { echo "[$E2E_NAME] $*" >&2; }

e2e_fail() {
  e2e_log "FAIL: $*"
  if [[ -n "${DISPLAY:-}" ]]; then
    local keep="/tmp/korvane-e2e-failures/$E2E_NAME-$(date +%H%M%S).png"
    mkdir -p "$(dirname "$keep")" && import -window root "$keep" 2>/dev/null && e2e_log "screen kept in $keep"
  fi
  [[ -f "$E2E_TMP/korvane.err" ]] && { e2e_log "program's stderr:"; tail -20 "$E2E_TMP/korvane.err" >&2; }
  exit 1
}

e2e_pass() {
  e2e_log "PASS${1:+: $*}"
  exit 0
}

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Waits until the command succeeds, trying every 50 ms, for at most the given seconds.
e2e_wait_until() {
  local timeout=$1
  shift
  local deadline=$(( $(now_ms) + timeout * 1000 ))
  while ! "$@"; do
    (( $(now_ms) > deadline )) && return 1
    sleep 0.05
  done
  return 0
}

# Starts Xvfb on a free display with the given screen size; with "openbox" a window manager too.
e2e_start_xvfb() {
  local size=${1:-800x600} wm=${2:-}
  local fdfile="$E2E_TMP/display"
  rm -f "$fdfile" "$E2E_TMP/openbox-ready" "$E2E_TMP/presented"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$fdfile" 2>"$E2E_TMP/xvfb.err" &
  E2E_XVFB_PID=$!
  E2E_PIDS+=($!)
  e2e_wait_until 10 test -s "$fdfile" || e2e_fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$fdfile")"
  e2e_wait_until 10 xdpyinfo >/dev/null 2>&1 || e2e_fail "Xvfb on $DISPLAY does not answer"
  if [[ "$wm" == openbox ]]; then
    # openbox runs its startup command once it manages windows; a window mapped earlier can be lost.
    openbox --startup "touch $E2E_TMP/openbox-ready" >"$E2E_TMP/openbox.log" 2>&1 </dev/null &
    E2E_PIDS+=($!)
    e2e_wait_until 10 test -e "$E2E_TMP/openbox-ready" || e2e_fail "openbox did not start"
  fi
  e2e_log "Xvfb $size on $DISPLAY${wm:+ with $wm}"
}

# Starts the real program with the frame counter preloaded. Extra arguments are environment
# assignments (e.g. SDL_AUDIODRIVER=disk); the program's own options come from the array
# KORVANE_ARGS. Waits until its window is visible and it presents frames (only for the window when
# E2E_NO_FRAME_WAIT is set).
KORVANE_ARGS=()
e2e_start_korvane() {
  E2E_COUNT_FILE="$E2E_TMP/presented"
  # The count starts afresh: a program started before this one left its count in the file, and
  # until this one presents its first frame the waits below would count on from there.
  rm -f "$E2E_COUNT_FILE"
  env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
    LD_PRELOAD="$E2E_PRESENT_COUNTER" KORVANE_PRESENT_COUNT_FILE="$E2E_COUNT_FILE" "$@" \
    "$KORVANE_BIN" "${KORVANE_ARGS[@]}" >"$E2E_TMP/korvane.out" 2>"$E2E_TMP/korvane.err" &
  KORVANE_PID=$!
  E2E_PIDS+=($KORVANE_PID)
  e2e_wait_until 10 sh -c 'xdotool search --onlyvisible --name "^KORVANE$" >/dev/null 2>&1' ||
    e2e_fail "no KORVANE window appeared"
  [[ -n "${E2E_NO_FRAME_WAIT:-}" ]] || e2e_wait_frames 2 || e2e_fail "the program presents no frames"
}

# Running and not yet a zombie waiting to be reaped.
# Id of the viewable top-level window whose name is exactly the given one (xdotool's name search
# misses windows without a class, such as SDL's message boxes).
e2e_find_window() {
  local id
  for id in $(xwininfo -root -tree 2>/dev/null | awk -v q="\"$1\":" '$2 == q { print $1 }'); do
    xwininfo -id "$id" 2>/dev/null | grep -q "IsViewable" && { echo "$id"; return 0; }
  done
  return 1
}

e2e_running() {
  local state
  state=$(awk '{print $3}' "/proc/$KORVANE_PID/stat" 2>/dev/null) || return 1
  [[ -n "$state" && "$state" != Z ]]
}
e2e_ended() { ! e2e_running; }

# Frames the program has presented so far.
e2e_frames() {
  local n
  n=$(cat "$E2E_COUNT_FILE" 2>/dev/null) || n=0
  echo $((10#${n:-0}))
}

e2e_frames_reached() { (( $(e2e_frames) >= E2E_FRAME_TARGET )); }

# Waits until the program has presented n more frames (a condition, not a guess at timing).
e2e_wait_frames() {
  E2E_FRAME_TARGET=$(( $(e2e_frames) + $1 ))
  e2e_wait_until "${2:-20}" e2e_frames_reached
}

# Waits for the program to end; sets KORVANE_STATUS.
e2e_wait_exit() {
  local timeout=${1:-10}
  e2e_wait_until "$timeout" e2e_ended || return 1
  wait "$KORVANE_PID"
  KORVANE_STATUS=$?
  return 0
}

e2e_expect_status() {
  [[ "$KORVANE_STATUS" == "$1" ]] || e2e_fail "exit status $KORVANE_STATUS, expected $1"
}

e2e_shot() { import -window root "${1:-$E2E_TMP/shot.png}" 2>/dev/null; }

# Colour of one screen pixel as RRGGBB (from a fresh screenshot unless a file is given).
e2e_pixel() {
  local x=$1 y=$2 file=${3:-}
  if [[ -z "$file" ]]; then
    file="$E2E_TMP/pixel.png"
    e2e_shot "$file"
  fi
  convert "$file" -format "%[hex:p{$x,$y}]" info: 2>/dev/null | cut -c1-6
}

# Waits until pixel (x, y) has the given colour.
e2e_pixel_is() { [[ "$(e2e_pixel "$1" "$2")" == "$3" ]]; }
e2e_wait_pixel() { e2e_wait_until "${4:-10}" e2e_pixel_is "$1" "$2" "$3"; }

# Where the frame lands on the screen: E2E_SCALE screen pixels per frame pixel, from the top-left
# corner E2E_ORIGIN_X, E2E_ORIGIN_Y (1:1 at the origin unless a test sets them).
E2E_SCALE=1
E2E_ORIGIN_X=0
E2E_ORIGIN_Y=0
# Sets the three for a full-screen window of the given size (WIDTHxHEIGHT), as the platform lays the
# frame out: the largest scale that fits, rounded to whole pixels, centred.
e2e_layout_for() {
  read -r E2E_SCALE E2E_ORIGIN_X E2E_ORIGIN_Y < <(awk -v W="${1%x*}" -v H="${1#*x}" 'BEGIN {
    s = W / 800; if (H / 600 < s) s = H / 600
    w = int(800 * s + 0.5); h = int(600 * s + 0.5)
    print s, int((W - w) / 2), int((H - h) / 2) }')
}
# The platform maps a screen pixel to frame pixel floor((screen - origin) / scale): the first screen
# pixel at or right of the frame pixel's left edge is one that maps back to it.
e2e_screen_at() { awk -v f="$1" -v s="$E2E_SCALE" -v o="$2" 'BEGIN { p = f * s; c = int(p); if (c < p - 1e-9) c++; print o + c }'; }
e2e_screen_x() { e2e_screen_at "$1" "$E2E_ORIGIN_X"; }
e2e_screen_y() { e2e_screen_at "$1" "$E2E_ORIGIN_Y"; }
# Colour of frame pixel (x, y) on the screen, wherever the frame is shown.
e2e_frame_pixel() { e2e_pixel "$(e2e_screen_x "$1")" "$(e2e_screen_y "$2")" "${3:-}"; }

# The reader screen shows the control panel left of the text area, where the intro is always black.
e2e_reader_showing() { [[ "$(e2e_frame_pixel 10 300)" != "000000" ]]; }
e2e_wait_for_reader() {
  e2e_wait_until "${1:-10}" e2e_reader_showing || e2e_fail "the reader screen did not show"
}

# A key press as a person makes it: held for a few frames (a tap shorter than one frame reads
# 0x0001, which does not count as a press of Escape).
e2e_press() {
  xdotool keydown "$1"
  E2E_FRAME_TARGET=$(( $(e2e_frames) + 3 ))
  e2e_wait_until 20 e2e_frames_or_ended
  xdotool keyup "$1"
}
# Three more frames, or the program ended (the press that ends it presents no more frames).
e2e_frames_or_ended() { e2e_frames_reached || e2e_ended; }
e2e_key() { xdotool key --delay 20 "$@"; }
# Runs the command (xdotool input) while the program is stopped, then lets it go on: the input waits
# complete in the program's queue when it continues, so what it sees in which frame does not hang
# on how soon a busy machine runs the command. E2E_STOPPED_AT is the frame count while it stood.
e2e_stopped() {
  kill -STOP "$KORVANE_PID"
  e2e_wait_until 10 sh -c "awk '{exit \$3 != \"T\"}' /proc/$KORVANE_PID/stat" || e2e_fail "SIGSTOP did not stop the program"
  E2E_STOPPED_AT=$(e2e_frames)
  "$@"
  xdotool getmouselocation >/dev/null  # a round trip: the X server has passed the input on
  kill -CONT "$KORVANE_PID"
}
# Pointer moves and clicks take frame coordinates.
# The centre "x y" (frame pixels) of a ButtonTable row, read from the engine's tables as the build
# writes them (KORVANE_TABLES): e2e_click $(e2e_button 11).
e2e_button() {
  python3 -c 'import json, sys
b = json.load(open(sys.argv[1]))["buttons"][int(sys.argv[2])]
print(b["x"] + b["w"] // 2, b["y"] + b["h"] // 2)' "$KORVANE_TABLES" "$1" || e2e_fail "no button $1 in $KORVANE_TABLES"
}
# "x y w h" of a ButtonTable row's rectangle, both ends inclusive as the menu tests them.
e2e_button_rect() {
  python3 -c 'import json, sys
b = json.load(open(sys.argv[1]))["buttons"][int(sys.argv[2])]
print(b["x"], b["y"], b["w"] + 1, b["h"] + 1)' "$KORVANE_TABLES" "$1" || e2e_fail "no button $1 in $KORVANE_TABLES"
}

e2e_move() { xdotool mousemove "$(e2e_screen_x "$1")" "$(e2e_screen_y "$2")"; }
e2e_click() { xdotool mousemove "$(e2e_screen_x "$1")" "$(e2e_screen_y "$2")" click 1; }

# Share of one core the program used over the given seconds (utime + stime from /proc).
e2e_cpu_share() {
  local seconds=$1 hz t0 t1 c0 c1
  hz=$(getconf CLK_TCK)
  c0=$(awk '{print $14 + $15}' "/proc/$KORVANE_PID/stat")
  t0=$(now_ms)
  sleep "$seconds"
  c1=$(awk '{print $14 + $15}' "/proc/$KORVANE_PID/stat")
  t1=$(now_ms)
  awk -v c=$((c1 - c0)) -v hz="$hz" -v ms=$((t1 - t0)) 'BEGIN { printf "%.3f\n", c / hz / (ms / 1000) }'
}

# True when a is below b (decimal numbers).
e2e_below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

# Frames per second the program presents, measured over the given seconds.
e2e_frame_rate() {
  local seconds=$1 f0 f1 t0 t1
  f0=$(e2e_frames)
  t0=$(now_ms)
  sleep "$seconds"
  f1=$(e2e_frames)
  t1=$(now_ms)
  awk -v f=$((f1 - f0)) -v ms=$((t1 - t0)) 'BEGIN { printf "%.2f\n", f / (ms / 1000) }'
}
