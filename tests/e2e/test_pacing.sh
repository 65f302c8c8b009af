#!/usr/bin/env bash
# e2e: run alone
# Under Xvfb (no retrace sync, refresh rate unknown: 60 Hz) the intro runs at the refresh rate,
# not as fast as it can, and the idle reader uses under 10 % of one core.
source "$E2E_LIB"
e2e_start_xvfb 800x600
e2e_start_korvane
e2e_wait_frames 30
intro_fps=$(e2e_frame_rate 3)
e2e_log "intro: $intro_fps frames per second"
e2e_below 54 "$intro_fps" && e2e_below "$intro_fps" 66 || e2e_fail "intro at $intro_fps fps, expected 60 within 10 %"
e2e_press Escape
e2e_wait_for_reader
e2e_wait_frames 30
reader_fps=$(e2e_frame_rate 2)
cpu=$(e2e_cpu_share 3)
e2e_log "reader: $reader_fps frames per second, $cpu of one core"
e2e_below 54 "$reader_fps" && e2e_below "$reader_fps" 66 || e2e_fail "reader at $reader_fps fps, expected 60 within 10 %"
e2e_below "$cpu" 0.10 || e2e_fail "the idle reader uses $cpu of one core, expected under 0.10"
e2e_press Escape
e2e_wait_exit 5 || e2e_fail "Escape did not end the reader"
e2e_pass "intro $intro_fps fps, reader $reader_fps fps at $cpu of one core"
