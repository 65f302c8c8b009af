#!/usr/bin/env bash
# korvane.exe's sound under Wine, through SDL's disk audio driver, against the desktop program's on
# the same machine, sample for sample: tune 1's first seconds in the reader (libxmp) and the intro
# tune's (libsidplayfp, whose mixer dithers with the C library's rand(): the Windows edition brings
# glibc's generator).
source "$(dirname "$0")/lib.sh"
COMPARE="$(dirname "$0")/sound_compare.py"
SECONDS_COMPARED=3

# Plays until the disk file holds the leading silence and SECONDS_COMPARED seconds of sound.
sound_long_enough() {
  [[ -f "$1" ]] && (( $(stat -c %s "$1") > (SECONDS_COMPARED + 2) * 44100 * 4 ))
}
# record native|windows FILE ARGS...: the program's sound into FILE, then Escape ends it.
record() {
  local edition=$1 file=$2
  shift 2
  KORVANE_ARGS=("$@")
  if [[ $edition == native ]]; then
    win_end_server
    e2e_start_xvfb 800x600
    env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$file" "$KORVANE_BIN" "${KORVANE_ARGS[@]}" \
      >"$E2E_TMP/korvane.out" 2>"$E2E_TMP/korvane.err" &
    KORVANE_PID=$!
    E2E_PIDS+=($KORVANE_PID)
  else
    win_start_xvfb
    win_start_korvane SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$file" KORVANE_PRESENTER=surface
  fi
  e2e_wait_until 30 sound_long_enough "$file" || e2e_fail "$edition: only $(stat -c %s "$file" 2>/dev/null) bytes of sound"
  kill "$KORVANE_PID" 2>/dev/null
  wait "$KORVANE_PID" 2>/dev/null
  kill "$E2E_XVFB_PID" 2>/dev/null
}

check() {
  local label=$1 tolerance=$2 result
  result=$(/usr/bin/python3 "$COMPARE" "$E2E_TMP/native-$label.raw" "$E2E_TMP/windows-$label.raw" \
    $SECONDS_COMPARED "$tolerance") ||
    e2e_fail "$label: the Windows edition's sound differs from the desktop's by more than $tolerance ($result)"
  e2e_log "$label: frames, differing samples, largest difference: $result"
}

record native "$E2E_TMP/native-tune1.raw" --skip-intro
record windows "$E2E_TMP/windows-tune1.raw" --skip-intro
check tune1 0
record native "$E2E_TMP/native-intro.raw"
record windows "$E2E_TMP/windows-intro.raw"
check intro 0
e2e_pass
