# Helpers of the sound tests, on top of the shared harness: the program plays through SDL's disk
# audio driver into $E2E_SOUND_FILE, in real time. Every output the players open starts the file
# afresh (SDL truncates it), so a new output shows as the file getting shorter.
E2E_SOUND_FILE="$E2E_TMP/sound.raw"
E2E_SOUND_PROBE="$(dirname "${BASH_SOURCE[0]}")/sound_probe.py"

sound_seconds() { [[ -f "$E2E_SOUND_FILE" ]] && /usr/bin/python3 "$E2E_SOUND_PROBE" seconds "$E2E_SOUND_FILE" || echo 0; }
# RMS (0..1) of the last given seconds written.
sound_recent_rms() { /usr/bin/python3 "$E2E_SOUND_PROBE" rms "$E2E_SOUND_FILE" "-$1" "$1"; }
# A digest of the first given seconds of sound since the output opened, leading silence skipped.
sound_fingerprint() { /usr/bin/python3 "$E2E_SOUND_PROBE" fingerprint "$E2E_SOUND_FILE" "$1"; }

sound_at_least() { e2e_below "$1" "$(sound_seconds)"; }
sound_shorter_than() { e2e_below "$(sound_seconds)" "$1"; }

# Waits until the output has written the given seconds of sound.
sound_wait_for() { e2e_wait_until "${2:-10}" sound_at_least "$1"; }

# Waits until a new output has opened: the file starts again below the length it had.
sound_wait_restart() { e2e_wait_until "${2:-5}" sound_shorter_than "$1"; }

# True when nothing has been written for 0.3 s: no output is open (an open one, playing or paused,
# writes in real time).
sound_still() {
  local before
  before=$(stat -c %s "$E2E_SOUND_FILE")
  sleep 0.3
  [[ "$(stat -c %s "$E2E_SOUND_FILE")" == "$before" ]]
}

# A click held for two frames, so a loaded machine cannot let it fall between two polls; well
# below the 15 frames after which a held sound switch would toggle again.
sound_click() {
  xdotool mousemove "$1" "$2" mousedown 1
  e2e_wait_frames 2
  xdotool mouseup 1
}
