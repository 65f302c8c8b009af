#!/usr/bin/env bash
# The program's window destroyed from outside (xdotool windowclose: XDestroyWindow, as a broken
# window manager or a tool might) ends the program as a lost display does: status 1 and the one
# line about it on stderr, no Xlib error report. Through both ways of presenting, full screen
# without a window manager and in a window with one.
source "$E2E_LIB"
for presenter in renderer surface; do
  for setup in bare window; do
    if [[ $setup == bare ]]; then
      e2e_start_xvfb 800x600
      KORVANE_ARGS=(--skip-intro)
    else
      e2e_start_xvfb 1280x720 openbox
      KORVANE_ARGS=(--window=1 --skip-intro)
    fi
    e2e_start_korvane KORVANE_PRESENTER=$presenter
    e2e_wait_frames 10 || e2e_fail "$presenter, $setup: no frames"
    xdotool windowclose "$(xdotool search --onlyvisible --name '^KORVANE$' | head -n1)"
    e2e_wait_exit 5 || e2e_fail "$presenter, $setup: the program runs on without its window"
    e2e_expect_status 1
    [[ "$(cat "$E2E_TMP/korvane.err")" == "KORVANE: the connection to the display was lost" ]] ||
      e2e_fail "$presenter, $setup: stderr is not the one line: $(cat "$E2E_TMP/korvane.err")"
    e2e_log "$presenter, $setup: status 1, the lost display's line"
    kill -KILL "${E2E_PIDS[@]}" 2>/dev/null
    wait 2>/dev/null
    E2E_PIDS=()
  done
done
e2e_pass
