#!/usr/bin/env bash
# SIGTERM and SIGINT end the program with the usual shell statuses (143 and 130), also when the
# environment asks SDL to catch them, and the music fades out before it ends, as at Escape;
# SIGSTOP and SIGCONT pause and resume it.
source "$E2E_LIB"
source "$(dirname "$0")/sound_lib.sh"
e2e_start_xvfb 800x600
e2e_start_korvane SDL_NO_SIGNAL_HANDLERS=0

# Stopped, it presents nothing; continued, it runs on and still answers its keys.
kill -STOP "$KORVANE_PID"
e2e_wait_until 5 sh -c "awk '{exit \$3 != \"T\"}' /proc/$KORVANE_PID/stat" || e2e_fail "SIGSTOP did not stop the program"
stopped_at=$(e2e_frames)
sleep 1
(( $(e2e_frames) == stopped_at )) || e2e_fail "a stopped program presented frames"
kill -CONT "$KORVANE_PID"
e2e_wait_frames 30 || e2e_fail "the program does not run on after SIGCONT"
e2e_press Escape
e2e_wait_for_reader

kill -TERM "$KORVANE_PID"
e2e_wait_exit 5 || e2e_fail "SIGTERM did not end the program (SDL_NO_SIGNAL_HANDLERS=0 in the environment)"
e2e_expect_status 143

# A background job of a script inherits SIGINT as ignored; give it the default disposition, as a
# program started from an interactive shell has.
E2E_COUNT_FILE="$E2E_TMP/presented"
rm -f "$E2E_COUNT_FILE"  # the first run's count
env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LD_PRELOAD="$E2E_PRESENT_COUNTER" \
  KORVANE_PRESENT_COUNT_FILE="$E2E_COUNT_FILE" \
  perl -e '$SIG{INT} = "DEFAULT"; exec @ARGV or die' "$KORVANE_BIN" 2>"$E2E_TMP/korvane.err" &
KORVANE_PID=$!
E2E_PIDS+=($KORVANE_PID)
e2e_wait_frames 5 || e2e_fail "the second run presents no frames"
kill -INT "$KORVANE_PID"
e2e_wait_exit 5 || e2e_fail "SIGINT did not end the program"
e2e_expect_status 130

# SIGTERM while the reader's tune plays: the recorded sound ends in the fade, not mid-waveform.
KORVANE_ARGS=(--skip-intro)
e2e_start_korvane SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_SOUND_FILE"
tune_sounds() { e2e_below 0.02 "$(sound_recent_rms 0.3)"; }
e2e_wait_until 20 tune_sounds || e2e_fail "the reader's tune does not sound"
kill -TERM "$KORVANE_PID"
e2e_wait_exit 5 || e2e_fail "SIGTERM did not end the playing program"
e2e_expect_status 143
fade_ms=$(sed -n 's/.*MODULE_FADE_OUT_MS *= *\([0-9]*\);.*/\1/p' "$(dirname "$0")/../../src/platform/players.h")
read -r last before < <(/usr/bin/python3 "$E2E_SOUND_PROBE" ending "$E2E_SOUND_FILE" "$fade_ms")
e2e_log "the sound's end: peak $last in the fade's last fifth, $before before the fade"
e2e_below 0.02 "$before" || e2e_fail "no music before the end ($before)"
e2e_below "$last" "$(awk -v b="$before" 'BEGIN { print b / 5 }')" || e2e_fail "the music was cut off, not faded"
e2e_pass
