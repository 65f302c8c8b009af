#!/usr/bin/env bash
# No click at any start or stop of the music: the whole run's sound, every output the program opens,
# recorded through SDL's disk audio driver into a FIFO, with each transition marked: the intro's
# start, the hand-over, the sound switch off and on, every tune tab, and the end of the program. At
# each, the largest sample step stays within the 99.9th percentile of the steps in the music.
source "$E2E_LIB"
source "$(dirname "$0")/sound_lib.sh"
TRANSITIONS="$(dirname "$0")/sound_transitions.py"
PLAYERS_H="$(dirname "$0")/../../src/platform/players.h"

e2e_start_xvfb 800x600
fifo="$E2E_TMP/sound.fifo"
recording="$E2E_TMP/recording.raw"
marks="$E2E_TMP/marks"
mkfifo "$fifo"
: >"$recording"
: >"$marks"
/usr/bin/python3 "$TRANSITIONS" record "$fifo" "$recording" &
recorder=$!
E2E_PIDS+=($recorder)

recorded() { echo $(( $(stat -c %s "$recording") / 4 )); }
recorded_seconds() { e2e_below "$1" "$(awk -v f="$(recorded)" 'BEGIN { printf "%.3f", f / 44100 }')"; }
# Waits until the given seconds more of sound have been recorded after the named event.
record_more() {
  local until
  until=$(awk -v f="$(recorded)" -v s="$1" 'BEGIN { printf "%.3f", f / 44100 + s }')
  e2e_wait_until 30 recorded_seconds "$until" || e2e_fail "no sound recorded after $2 (at $(recorded) frames)"
}
# Marks an event: its kind and name, and how far the recording has come.
mark() { echo "$1 $2 $(stat -c %s "$recording")" >>"$marks"; }

mark start intro-start
e2e_start_korvane SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$fifo"
# The intro's output runs silent until the tune's emulation is set up (later on a busy machine).
tune_sounds() { e2e_below 0.01 "$(/usr/bin/python3 "$E2E_SOUND_PROBE" rms "$recording" -0.3 0.3)"; }
e2e_wait_until 20 tune_sounds || e2e_fail "the intro tune does not sound"
record_more 3 "the intro's start"

mark switch hand-over
e2e_press Escape
e2e_wait_for_reader
record_more 2 "the hand-over"

mark stop sound-off
sound_click 740 68
# The output closed and the recorder has taken in all it wrote (it waits for the next output).
recording_still() { sound_still "$fifo" && ! sound_holds "$recorder" "$fifo"; }
e2e_wait_until 10 recording_still || e2e_fail "the sound switch did not stop the music"
mark start sound-on
sound_click 740 68
record_more 2 "the sound switch on"

for tab in 2 3 4 1; do
  mark switch "tab-$tab"
  sound_click $(( 349 + 25 * (tab - 1) )) 24
  record_more 2 "tab $tab"
done

mark stop exit
xdotool keydown Escape  # held until the program has ended
e2e_wait_exit 10 || e2e_fail "Escape did not end the reader"
xdotool keyup Escape
e2e_expect_status 0
# The recorder has read to the end of the last output and waits for another.
recorder_done() { ! sound_holds "$recorder" "$fifo"; }
e2e_wait_until 10 recorder_done || e2e_fail "the recorder did not take in the end of the sound"
kill "$recorder" 2>/dev/null

e2e_log "recorded $(recorded) frames"
report=$(/usr/bin/python3 "$TRANSITIONS" analyse "$recording" "$marks" "$PLAYERS_H" 2>&1)
status=$?
while IFS= read -r line; do e2e_log "$line"; done <<<"$report"
(( status == 0 )) || e2e_fail "a click at a transition"
e2e_pass
