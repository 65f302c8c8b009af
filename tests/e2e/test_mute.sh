#!/usr/bin/env bash
# --mute through SDL's disk audio driver: neither the intro nor the reader opens a sound output,
# the reader shows the mute tab's box and "Sound is switched off.", and the mute tab brings tune 1,
# the same sound as a plain start plays after the intro.
source "$E2E_LIB"
source "$(dirname "$0")/sound_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/reader_e2e_lib.sh"
AUDIBLE=0.01

reader_reference muted "at 3 mouse 740 68" "at 3 button click"
reader_reference plain "at 3 mouse $PARK_X $PARK_Y"
cp "$READER_REF/plain.png" "$READER_SHOTS/plain.png"

silent() { [[ ! -s "$E2E_SOUND_FILE" ]]; }

e2e_start_xvfb 800x600
xdotool mousemove $PARK_X $PARK_Y
KORVANE_ARGS=(--mute)
e2e_start_korvane SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_SOUND_FILE"
e2e_wait_frames 60 || e2e_fail "the intro presents no frames"
silent || e2e_fail "the muted intro wrote $(sound_seconds) s of sound"
e2e_press Escape
e2e_wait_for_reader
reader_settle
silent || e2e_fail "the muted reader wrote $(sound_seconds) s of sound"
reader_shot reader
reader_expect_region reader muted "the mute tab's box" $MUTE_TAB 0 plain
reader_expect_region reader muted "Sound is switched off." $STATUS_MUSIC 0 plain
e2e_log "silent through the intro and the reader's first $(e2e_frames) frames"

sound_click 740 68
sound_wait_for 2 || e2e_fail "the mute tab brought no sound"
rms=$(sound_recent_rms 1.5)
e2e_below "$AUDIBLE" "$rms" || e2e_fail "the mute tab brought silence (RMS $rms)"
muted_start=$(sound_fingerprint 1.5)
e2e_press Escape
e2e_wait_exit 5 || e2e_fail "Escape did not end the reader"
e2e_expect_status 0

# Tune 1 as a plain start plays it after the intro.
rm -f "$E2E_SOUND_FILE"
KORVANE_ARGS=(--skip-intro)
e2e_start_korvane SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_SOUND_FILE"
sound_wait_for 2 || e2e_fail "the plain start plays no tune 1"
[[ "$(sound_fingerprint 1.5)" == "$muted_start" ]] || e2e_fail "the mute tab did not bring tune 1 from its start"
e2e_log "the mute tab: tune 1 from its start (RMS $rms)"
e2e_press Escape
e2e_wait_exit 5 || e2e_fail "Escape did not end the reader"
e2e_pass
