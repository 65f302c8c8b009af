#!/usr/bin/env bash
# The display going away while the program runs (the X server killed) ends it within a second with
# status 1 and a message, never with a crash: in the intro (the SID tune playing) and in the reader
# (a module playing). E2E_DISPLAY_LOST_RUNS runs of each, at a random moment (5 by default; the
# long check is E2E_DISPLAY_LOST_RUNS=20).
source "$E2E_LIB"
runs=${E2E_DISPLAY_LOST_RUNS:-5}
slowest=0
for phase in intro reader; do
  for ((run = 1; run <= runs; run++)); do
    e2e_start_xvfb 800x600
    e2e_start_korvane
    if [[ $phase == reader ]]; then
      e2e_press Escape
      e2e_wait_for_reader
    fi
    extra=$((RANDOM % 40))
    e2e_wait_frames "$extra" || e2e_fail "$phase run $run: no frames"
    t0=$(now_ms)
    kill -KILL "$E2E_XVFB_PID"
    e2e_wait_exit 10 || e2e_fail "$phase run $run: the program still runs 10 s after its display went away"
    took=$(($(now_ms) - t0))
    (( took > slowest )) && slowest=$took
    [[ "$KORVANE_STATUS" == 1 ]] ||
      e2e_fail "$phase run $run ($extra frames in): exit status $KORVANE_STATUS, expected 1 (display lost)"
    grep -q "the connection to the display was lost" "$E2E_TMP/korvane.err" ||
      e2e_fail "$phase run $run: no message about the lost display"
    # Within a second, with room for a loaded machine's scheduling.
    (( took <= 2000 )) || e2e_fail "$phase run $run: the program took $took ms to end"
    kill -KILL "${E2E_PIDS[@]}" 2>/dev/null
    wait 2>/dev/null
    E2E_PIDS=()
  done
done
e2e_pass "display killed $runs times in the intro and $runs times in the reader: status 1 every time, slowest end $slowest ms"
