# Helpers of the sound tests, on top of the shared harness: the program plays through SDL's disk
# audio driver into $E2E_SOUND_FILE, in real time. Every output the players open starts the file
# afresh (SDL opens it by its name and truncates it).
E2E_SOUND_FILE="$E2E_TMP/sound.raw"
E2E_SOUND_PROBE="$(dirname "${BASH_SOURCE[0]}")/sound_probe.py"

sound_seconds() { [[ -f "$E2E_SOUND_FILE" ]] && /usr/bin/python3 "$E2E_SOUND_PROBE" seconds "$E2E_SOUND_FILE" || echo 0; }
# RMS (0..1) of the last given seconds written.
sound_recent_rms() { /usr/bin/python3 "$E2E_SOUND_PROBE" rms "$E2E_SOUND_FILE" "-$1" "$1"; }
# A digest of the first given seconds of sound since the output opened, leading silence skipped.
sound_fingerprint() { /usr/bin/python3 "$E2E_SOUND_PROBE" fingerprint "$E2E_SOUND_FILE" "$1"; }

sound_at_least() { e2e_below "$1" "$(sound_seconds)"; }

# Waits until the output has written the given seconds of sound.
sound_wait_for() { e2e_wait_until "${2:-10}" sound_at_least "$1"; }

# A new output, told apart from the one before it however late the test looks: before the action
# that should open one, sound_expect_output moves the file written so far aside (an output still
# open writes on into the moved file), so the next output the program opens creates the file at its
# name anew; sound_wait_output waits for it. A file that merely got shorter would show a new output
# only until that output had written as much as the old one had: a poll a few seconds late missed it.
SOUND_OUTPUTS=0
sound_expect_output() {
  SOUND_OUTPUTS=$((SOUND_OUTPUTS + 1))
  if [[ -e "$E2E_SOUND_FILE" ]]; then mv "$E2E_SOUND_FILE" "$E2E_SOUND_FILE.$SOUND_OUTPUTS"; fi
}
sound_output_created() { [[ -e "$E2E_SOUND_FILE" ]]; }
sound_wait_output() { e2e_wait_until "${1:-5}" sound_output_created; }

# True while process PID holds FILE open.
sound_holds() {
  local target fd
  target=$(readlink -f "$2")
  for fd in /proc/"$1"/fd/*; do
    [[ "$(readlink "$fd" 2>/dev/null)" == "$target" ]] && return 0
  done
  return 1
}
# True while the program holds the given file (the sound file unless named) open: SDL's disk
# driver opens it with the output and closes it with the output, whatever a busy machine does to
# the pace of its writes.
sound_output_open() { sound_holds "$KORVANE_PID" "${1:-$E2E_SOUND_FILE}"; }
# True when no output is open.
sound_still() { e2e_running && ! sound_output_open "$@"; }

# A click: the pointer, the button's press and its release given to the stopped program at once. It
# takes in one change of the button a frame, so the press lasts exactly one frame however late the
# machine runs: it cannot fall between two polls, nor be held into the frames after which a held
# sound switch would toggle again. After a click the reader ignores the sound switch and the tune
# tabs for CLICK_COOLDOWN_FRAMES: the next click waits until they have passed.
SOUND_COOLDOWN=$(sed -n 's/.*CLICK_COOLDOWN_FRAMES *= *\([0-9]*\);.*/\1/p' "$(dirname "${BASH_SOURCE[0]}")/../../src/reader/menu.h")
[[ -n "$SOUND_COOLDOWN" ]] || e2e_fail "no CLICK_COOLDOWN_FRAMES in src/reader/menu.h"
SOUND_LAST_CLICK=""
sound_click() {
  if [[ -n "$SOUND_LAST_CLICK" ]]; then
    E2E_FRAME_TARGET=$(( SOUND_LAST_CLICK + SOUND_COOLDOWN + 5 ))
    e2e_wait_until 30 e2e_frames_reached || e2e_fail "the reader stopped presenting"
  fi
  e2e_stopped xdotool mousemove "$1" "$2" mousedown 1 mouseup 1
  SOUND_LAST_CLICK=$E2E_STOPPED_AT
}
