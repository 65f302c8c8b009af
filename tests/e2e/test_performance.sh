#!/usr/bin/env bash
# e2e: run alone
# The whole program's figures under Xvfb, printed in one run: exec to the first presented frame
# (median of five starts), peak resident memory and threads, and for full screen at 800 x 600,
# 1280 x 720 (letterboxed), 1920 x 1080 and 3840 x 2160 with a window manager the share of one core
# and the frames per second of the intro, the idle reader and the scrolling reader.
#
# The goals on an idle machine: first frame within 100 ms, at most 64 MB and 8 threads, at 800 x 600
# at most 12 % of a core in the intro and 6 % in the reader, at 1280 x 720 12 % and 8 %, at
# 1920 x 1080 at most 12 %, 60 frames per second everywhere. At 3840 x 2160 the window's own
# surface, shared with the X server, is 33 MB of the resident memory: its figure is printed only. The test asserts them with the margins a loaded two-core machine still
# meets (PERF_MARGIN times each share, 1.5 unless set; 50 frames per second; 2.5 times the start).
source "$E2E_LIB"
margin=${PERF_MARGIN:-1.5}
seconds=${PERF_SECONDS:-2}
failures=()
check() {  # check DESCRIPTION VALUE LIMIT below|above
  local ok
  if [[ $4 == below ]]; then e2e_below "$2" "$3" && ok=1; else e2e_below "$3" "$2" && ok=1; fi
  [[ -n "${ok:-}" ]] || failures+=("$1: $2 (limit $3)")
}

# Highest resident memory (kB) and thread count seen so far.
peak_rss() { awk '/^VmHWM:/ {print $2}' "/proc/$KORVANE_PID/status"; }
threads() { ls "/proc/$KORVANE_PID/task" | wc -l; }

# --- Exec to the first frame -----------------------------------------------------------------------
e2e_start_xvfb 800x600
e2e_layout_for 800x600
# The time is taken by a starter that then becomes the program (same process, exec).
printf '#!/bin/sh\ndate +%%s%%N >"$KORVANE_EXEC_FILE"\nexec "$KORVANE_REAL_BIN" "$@"\n' >"$E2E_TMP/timed-start"
chmod +x "$E2E_TMP/timed-start"
starts=()
for run in 1 2 3 4 5; do
  first="$E2E_TMP/first-present"
  rm -f "$first" "$E2E_TMP/exec-time"
  KORVANE_BIN="$E2E_TMP/timed-start" E2E_NO_FRAME_WAIT=1 e2e_start_korvane KORVANE_FIRST_PRESENT_FILE="$first" \
    KORVANE_EXEC_FILE="$E2E_TMP/exec-time" KORVANE_REAL_BIN="$KORVANE_BIN"
  e2e_wait_until 10 test -s "$first" || e2e_fail "start $run presented no frame"
  launched=$(cat "$E2E_TMP/exec-time")
  starts+=($(( ($(cat "$first") - launched) / 1000000 )))
  kill -KILL "$KORVANE_PID"
  wait "$KORVANE_PID" 2>/dev/null
done
start_ms=$(printf '%s\n' "${starts[@]}" | sort -n | sed -n 3p)
e2e_log "exec to first frame: median $start_ms ms of ${starts[*]}"
check "exec to first frame (ms)" "$start_ms" 250 below
kill -KILL "${E2E_PIDS[@]}" 2>/dev/null
E2E_PIDS=()

# --- Full screen at three sizes with a window manager ---------------------------------------------
report=()
for size in 800x600 1280x720 1920x1080 3840x2160; do
  e2e_start_xvfb "$size" openbox
  e2e_layout_for "$size"
  e2e_start_korvane
  e2e_wait_frames 90  # the SID emulation's tables are built on a thread of their own by then
  intro_cpu=$(e2e_cpu_share "$seconds")
  intro_fps=$(e2e_frame_rate "$seconds")
  intro_threads=$(threads)
  e2e_press Escape
  e2e_wait_for_reader
  e2e_wait_frames 120  # the start-up glows fade
  idle_cpu=$(e2e_cpu_share "$seconds")
  idle_fps=$(e2e_frame_rate "$seconds")
  xdotool keydown Down
  e2e_wait_frames 10
  scroll_cpu=$(e2e_cpu_share "$seconds")
  scroll_fps=$(e2e_frame_rate "$seconds")
  xdotool keyup Down
  rss_kb=$(peak_rss)
  thread_count=$(threads)
  (( intro_threads > thread_count )) && thread_count=$intro_threads
  line=$(printf '%-9s intro %5.1f %% %5.1f fps | reader idle %5.1f %% %5.1f fps | scrolling %5.1f %% %5.1f fps | peak %3d MB, %d threads' \
    "$size" "$(awk -v c="$intro_cpu" 'BEGIN { print 100 * c }')" "$intro_fps" \
    "$(awk -v c="$idle_cpu" 'BEGIN { print 100 * c }')" "$idle_fps" \
    "$(awk -v c="$scroll_cpu" 'BEGIN { print 100 * c }')" "$scroll_fps" $((rss_kb / 1024)) "$thread_count")
  e2e_log "$line"
  report+=("$line")

  for fps in "intro:$intro_fps" "idle reader:$idle_fps" "scrolling reader:$scroll_fps"; do
    check "$size ${fps%%:*} frames per second" "${fps#*:}" 50 above
  done
  check "$size threads" "$thread_count" 8.5 below
  case "$size" in
    800x600)
      check "800x600 intro share of a core" "$intro_cpu" "$(awk -v m="$margin" 'BEGIN { print 0.12 * m }')" below
      check "800x600 idle reader share of a core" "$idle_cpu" "$(awk -v m="$margin" 'BEGIN { print 0.06 * m }')" below
      check "800x600 scrolling reader share of a core" "$scroll_cpu" "$(awk -v m="$margin" 'BEGIN { print 0.06 * m }')" below
      check "800x600 peak resident memory (kB)" "$rss_kb" $((64 * 1024)) below ;;
    1280x720)
      check "1280x720 intro share of a core" "$intro_cpu" "$(awk -v m="$margin" 'BEGIN { print 0.12 * m }')" below
      check "1280x720 idle reader share of a core" "$idle_cpu" "$(awk -v m="$margin" 'BEGIN { print 0.08 * m }')" below
      check "1280x720 scrolling reader share of a core" "$scroll_cpu" "$(awk -v m="$margin" 'BEGIN { print 0.08 * m }')" below
      check "1280x720 peak resident memory (kB)" "$rss_kb" $((64 * 1024)) below ;;
    1920x1080)
      for share in "intro:$intro_cpu" "idle reader:$idle_cpu" "scrolling reader:$scroll_cpu"; do
        check "1920x1080 ${share%%:*} share of a core" "${share#*:}" "$(awk -v m="$margin" 'BEGIN { print 0.12 * m }')" below
      done
      check "1920x1080 peak resident memory (kB)" "$rss_kb" $((64 * 1024)) below ;;
  esac
  e2e_press Escape
  e2e_wait_exit 5 || e2e_fail "Escape did not end the program at $size"
  kill -KILL "${E2E_PIDS[@]}" 2>/dev/null
  E2E_PIDS=()
done

echo "exec to first frame: median $start_ms ms (${starts[*]})"
printf '%s\n' "${report[@]}"
if (( ${#failures[@]} > 0 )); then
  for failure in "${failures[@]}"; do e2e_log "over its limit: $failure"; done
  e2e_fail "${#failures[@]} figures over their limits"
fi
e2e_pass "exec to first frame $start_ms ms"
