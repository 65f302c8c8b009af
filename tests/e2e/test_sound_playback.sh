#!/usr/bin/env bash
# The music as it sounds: the SID tune during the intro, tune 1 after the hand-over, silence after
# the sound switch, tune 1 from its beginning after a second click, another tune after a tune tab,
# a tab that switches the sound back on, and the current tune's tab that changes nothing. The
# program plays through SDL's disk audio driver into a file.
source "$E2E_LIB"
source "$(dirname "$0")/sound_lib.sh"
AUDIBLE=0.01  # RMS of full scale; both players' music lies far above it, silence is 0

e2e_start_xvfb 800x600
e2e_start_korvane SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_SOUND_FILE"

# The intro: the SID tune plays. Its output runs silent until the tune's emulation is set up
# (seconds later on a busy machine).
sound_wait_for 3 || e2e_fail "the intro writes no sound (only $(sound_seconds) s)"
intro_sounds() { e2e_below "$AUDIBLE" "$(sound_recent_rms 1)"; }
e2e_wait_until 30 intro_sounds || e2e_fail "the intro is silent (RMS $(sound_recent_rms 1) after $(sound_seconds) s)"
rms=$(sound_recent_rms 1)
e2e_log "intro: RMS $rms"

# The hand-over: the SID output closes and tune 1 opens its own.
sound_expect_output
e2e_press Escape
e2e_wait_for_reader
sound_wait_output || e2e_fail "no new output after the intro"
sound_wait_for 2 || e2e_fail "the reader writes no sound"
rms=$(sound_recent_rms 1.5)
e2e_below "$AUDIBLE" "$rms" || e2e_fail "no music in the reader (RMS $rms)"
tune1=$(sound_fingerprint 1.5)
e2e_log "reader, tune 1: RMS $rms, $tune1"

# The sound switch off: the module stops and its output closes.
sound_click $(e2e_button 11)
e2e_wait_until 5 sound_still || e2e_fail "sound goes on after the sound switch"
stopped=$(sound_seconds)
e2e_wait_frames 60 || e2e_fail "the reader stopped presenting"
[[ "$(sound_seconds)" == "$stopped" ]] || e2e_fail "sound came back while switched off"
e2e_log "switched off at $stopped s"

# On again: tune 1 from its beginning, the same sound as after the hand-over.
sound_expect_output
sound_click $(e2e_button 11)
sound_wait_output || e2e_fail "no output after switching the sound on"
sound_wait_for 2 || e2e_fail "no sound after switching on"
again=$(sound_fingerprint 1.5)
[[ "$again" == "$tune1" ]] || e2e_fail "switching on did not start tune 1 from its beginning ($again)"
e2e_log "switched on: tune 1 from its start"

# Tune tab 2: another module from its beginning.
sound_expect_output
sound_click $(e2e_button 16)
sound_wait_output || e2e_fail "no new output after the tune tab"
sound_wait_for 2 || e2e_fail "no sound after the tune tab"
rms=$(sound_recent_rms 1.5)
tune2=$(sound_fingerprint 1.5)
e2e_below "$AUDIBLE" "$rms" || e2e_fail "tune 2 is silent (RMS $rms)"
[[ "$tune2" != "$tune1" ]] || e2e_fail "the tune tab played tune 1 again"
e2e_log "tune 2: RMS $rms, $tune2"

# Off, then tune tab 3: the tab switches the sound on with its tune from the beginning.
sound_click $(e2e_button 11)
e2e_wait_until 5 sound_still || e2e_fail "sound goes on after the sound switch"
sound_expect_output
sound_click $(e2e_button 17)
sound_wait_output || e2e_fail "the tune tab did not switch the sound on"
sound_wait_for 2 || e2e_fail "no sound after the tune tab"
tune3=$(sound_fingerprint 1.5)
[[ "$tune3" != "$tune1" && "$tune3" != "$tune2" ]] || e2e_fail "tab 3 did not play tune 3"
e2e_log "tune 3 with the sound switched on again: $tune3"

# The tab of the tune that plays changes nothing: no new output, the tune plays on.
playing=$(sound_seconds)
sound_click $(e2e_button 17)
e2e_wait_frames 30 || e2e_fail "the reader stopped presenting"
sound_at_least "$playing" || e2e_fail "the tab of the current tune restarted it"
[[ "$(sound_fingerprint 1.5)" == "$tune3" ]] || e2e_fail "the tab of the current tune changed the sound"

xdotool keydown Escape  # held until the program has ended
e2e_wait_exit 5 || e2e_fail "Escape did not end the reader"
xdotool keyup Escape
e2e_expect_status 0
e2e_pass
