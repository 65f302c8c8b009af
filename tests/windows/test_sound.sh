#!/usr/bin/env bash
# korvane.exe's sound under Wine, through SDL's disk audio driver, against the desktop program's on
# the same machine, sample for sample: tune 1's first seconds in the reader (libxmp) and the intro
# tune's (libsidplayfp, whose mixer dithers with the C library's rand(): the Windows edition brings
# glibc's generator), each with its fade in. Then the fades out, where the music stands when a key
# or a click comes: Escape in the intro (the intro tune fades, tune 1 fades in) and the sound
# switch in the reader (tune 1 fades), every output recorded through a FIFO one after the other.
# In both editions each fade out is the desktop's curve over the tune where it began (within 1, as
# Windows' libm may differ in the last bit of a cosine).
source "$(dirname "$0")/lib.sh"
COMPARE="$(dirname "$0")/sound_compare.py"
TRANSITIONS="$(dirname "$0")/../e2e/sound_transitions.py"
PLAYERS_H="$(dirname "$0")/../../src/platform/players.h"
SECONDS_COMPARED=3
MUTE_TAB_X=740
MUTE_TAB_Y=68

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

# last_output_is N SECONDS FILE: FILE holds N outputs, the last with at least SECONDS of sound.
last_output_is() {
  local count seconds
  read -r count seconds < <(/usr/bin/python3 "$COMPARE" seconds "$3")
  [[ $count == "$1" ]] && e2e_below "$2" "$seconds"
}
# The sound's last frames are silence: the switched-off output has faded out and closed.
faded_out() { [[ $(tail -c 256 "$1" | tr -d '\0' | wc -c) == 0 ]]; }
# record_fades native|windows FILE: the intro, Escape after 1.5 s of its tune, the sound switch
# after 1.5 s of tune 1, then Escape ends the reader.
record_fades() {
  local edition=$1 file=$2 fifo="$E2E_TMP/$1.fifo"
  mkfifo "$fifo"
  : >"$file"
  /usr/bin/python3 "$TRANSITIONS" record "$fifo" "$file" &
  E2E_PIDS+=($!)
  KORVANE_ARGS=()
  if [[ $edition == native ]]; then
    win_end_server
    e2e_start_xvfb 800x600
    xdotool mousemove $PARK_X $PARK_Y
    env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$fifo" "$KORVANE_BIN" \
      >"$E2E_TMP/korvane.out" 2>"$E2E_TMP/korvane.err" &
    KORVANE_PID=$!
    E2E_PIDS+=($KORVANE_PID)
  else
    win_start_xvfb
    win_start_korvane SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$fifo" KORVANE_PRESENTER=surface
  fi
  e2e_wait_until 30 last_output_is 1 1.5 "$file" || e2e_fail "$edition: the intro tune did not sound"
  win_press Escape 30 e2e_reader_showing || e2e_fail "$edition: no reader after Escape"
  e2e_wait_until 30 last_output_is 2 1.5 "$file" || e2e_fail "$edition: tune 1 did not sound after the hand-over"
  xdotool mousemove $MUTE_TAB_X $MUTE_TAB_Y click 1 mousemove $PARK_X $PARK_Y
  e2e_wait_until 10 faded_out "$file" || e2e_fail "$edition: the sound switch did not end the sound"
  win_press Escape 10 e2e_ended || e2e_fail "$edition: Escape did not end the reader"
  e2e_wait_exit 10 || e2e_fail "$edition: the program did not end"
  kill "$E2E_XVFB_PID" 2>/dev/null
}
record_fades native "$E2E_TMP/native-fades.raw"
record_fades windows "$E2E_TMP/windows-fades.raw"
result=$(/usr/bin/python3 "$COMPARE" fades "$E2E_TMP/native-intro.raw" "$E2E_TMP/native-tune1.raw" "$PLAYERS_H" 1 \
  "$E2E_TMP/native-fades.raw" "$E2E_TMP/windows-fades.raw") || e2e_fail "the fades: $result"
while read -r line; do e2e_log "$line"; done <<<"$result"
e2e_pass
