#!/usr/bin/env bash
# Without a working audio output: the SID player shows its "Error" box over the full-screen window
# before the intro, and it has the keyboard without a window manager: Return, typed as a person
# types it, dismisses it. Then the intro runs without music, and the reader runs silently with no
# further message. Of all the sound libraries' complaints, one line of the program's reaches stderr.
# Ended by SIGTERM while the box is up, the program takes its box with it.
source "$E2E_LIB"

e2e_start_xvfb 800x600
if [[ -e /dev/snd ]]; then
  # This machine has a sound card: a disk output whose file cannot be created fails the same way.
  no_output=(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/nonexistent-folder/sound.raw)
else
  no_output=(SDL_AUDIODRIVER=alsa)  # ALSA without a card opens nothing
fi
e2e_log "no output: ${no_output[*]}"

# Started by hand: the box holds the program before its first frame.
E2E_COUNT_FILE="$E2E_TMP/presented"
env SDL_VIDEODRIVER=x11 LD_PRELOAD="$E2E_PRESENT_COUNTER" KORVANE_PRESENT_COUNT_FILE="$E2E_COUNT_FILE" \
  "${no_output[@]}" "$KORVANE_BIN" >"$E2E_TMP/korvane.out" 2>"$E2E_TMP/korvane.err" &
KORVANE_PID=$!
E2E_PIDS+=($KORVANE_PID)

# Top-level windows, topmost first, as "id name".
top_windows() { xwininfo -root -children 2>/dev/null | awk '/^ +0x/ { print $1, $2 }'; }
error_box() {
  local id
  for id in $(top_windows | awk '$2 == "\"Error\":" { print $1 }'); do
    xwininfo -id "$id" 2>/dev/null | grep -q IsViewable && { echo "$id"; return 0; }
  done
  return 1
}
box_shown() { [[ -n "$(error_box)" ]]; }

e2e_wait_until 15 box_shown || e2e_fail "no \"Error\" message box"
box=$(error_box)
[[ "$(top_windows | head -n1 | cut -d' ' -f1)" == "$box" ]] || e2e_fail "the box is not above the program's window"
read -r bx by bw bh < <(xwininfo -id "$box" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
  /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
[[ "$(e2e_pixel $((bx + bw / 2)) $((by + 10)))" != "000000" ]] || e2e_fail "the box does not show on the screen"
(( $(e2e_frames) == 0 )) || e2e_fail "the intro ran before the box was answered"
xdotool search --onlyvisible --name '^KORVANE$' >/dev/null || e2e_fail "the program's window is not up under the box"
e2e_log "box $box at $bx,$by ${bw}x$bh"

xdotool key Return
box_gone() { ! box_shown; }
e2e_wait_until 5 box_gone || e2e_fail "Return did not dismiss the box"

e2e_wait_frames 30 || e2e_fail "the intro does not run without sound"
e2e_press Escape
e2e_wait_for_reader
e2e_wait_frames 60 || e2e_fail "the reader does not run without sound"
box_shown && e2e_fail "the reader's music showed a message"
e2e_running || e2e_fail "the program ended"

xdotool keydown Escape  # held until the program has ended
e2e_wait_exit 5 || e2e_fail "Escape did not end the reader"
xdotool keyup Escape
e2e_expect_status 0
[[ $(wc -l <"$E2E_TMP/korvane.err") == 1 ]] && grep -q '^korvane: no sound output (.*); the magazine goes on silently$' "$E2E_TMP/korvane.err" ||
  e2e_fail "stderr is not the one line about the sound: $(head -c 2000 "$E2E_TMP/korvane.err")"

env SDL_VIDEODRIVER=x11 "${no_output[@]}" "$KORVANE_BIN" >/dev/null 2>&1 &
KORVANE_PID=$!
E2E_PIDS+=($KORVANE_PID)
e2e_wait_until 15 box_shown || e2e_fail "no \"Error\" message box the second time"
kill -TERM "$KORVANE_PID"
e2e_wait_exit 5 || e2e_fail "SIGTERM did not end the program while its box was up"
e2e_expect_status 143
box_gone() { ! box_shown; }
e2e_wait_until 5 box_gone || e2e_fail "the box stayed up after the program ended"
e2e_pass
