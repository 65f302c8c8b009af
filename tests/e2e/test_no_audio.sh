#!/usr/bin/env bash
# On a machine without a sound device the magazine still shows and runs. The SID player may report
# the failure in a message box titled "Error"; Escape dismisses it without a window manager, and
# the intro, which Escape would end, never sees that key: it goes on.
source "$E2E_LIB"
e2e_start_xvfb 800x600
# ALSA with no device: SDL's audio opens nothing here.
E2E_NO_FRAME_WAIT=1 e2e_start_korvane SDL_AUDIODRIVER=alsa
box_or_frames() {
  e2e_find_window Error >/dev/null && return 0
  e2e_frames_reached
}
E2E_FRAME_TARGET=$(( $(e2e_frames) + 30 ))
e2e_wait_until 10 box_or_frames || e2e_fail "neither frames nor an error box"
if box=$(e2e_find_window Error); then
  e2e_log "message box shown; dismissing it with Escape"
  xdotool key Escape
  box_gone() { ! e2e_find_window Error >/dev/null; }
  e2e_wait_until 5 box_gone ||
    e2e_fail "Escape did not dismiss the message box"
fi
e2e_wait_frames 30 || e2e_fail "the intro does not run without sound"
e2e_running && ! e2e_reader_showing || e2e_fail "the Escape that answered the box left the intro"
e2e_press Escape
e2e_wait_for_reader
e2e_wait_frames 30 || e2e_fail "the reader does not run without sound"
e2e_press Escape
e2e_wait_exit 5 || e2e_fail "Escape did not end the reader"
e2e_expect_status 0
e2e_pass
