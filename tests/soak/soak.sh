#!/usr/bin/env bash
# The soak: the real program under Xvfb with random xdotool input (pointer anywhere, clicks, held
# buttons, wheel bursts, page keys; never Escape or the exit tab) for SOAK_SECONDS (600 by default),
# its resident memory, threads and open files sampled every 10 s. Fails when the program ends, or
# when memory grows by more than SOAK_MAX_GROWTH_KB (8192) from minute 1 to the end, or threads or
# file handles grow after minute 1.
#
#   tests/soak/soak.sh                  # from the source tree, after a build in build/
#   SOAK_SECONDS=60 tests/soak/soak.sh  # a short one
here=$(cd "$(dirname "$0")/../.." && pwd)
export KORVANE_BIN=${KORVANE_BIN:-$here/build/korvane}
export E2E_PRESENT_COUNTER=${E2E_PRESENT_COUNTER:-$here/build/libkorvane_present_counter.so}
source "$here/tests/e2e/lib.sh"
seconds=${SOAK_SECONDS:-600}
max_growth=${SOAK_MAX_GROWTH_KB:-8192}
seed=${SOAK_SEED:-$$}
RANDOM=$seed
e2e_log "input seed $seed (SOAK_SEED=$seed replays it)"

sample() {
  local rss hwm threads fds
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$KORVANE_PID/status" 2>/dev/null)
  hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$KORVANE_PID/status" 2>/dev/null)
  threads=$(ls "/proc/$KORVANE_PID/task" 2>/dev/null | wc -l)
  fds=$(ls "/proc/$KORVANE_PID/fd" 2>/dev/null | wc -l)
  echo "$rss $hwm $threads $fds"
}

# Clear of the exit tab (the button held over it ends the program), with a margin.
clear_of_exit() { (( $1 > 110 || $2 > 120 )); }

# One random action, as fast as a restless hand; the button is never down over the exit tab.
act() {
  local x=$((RANDOM % 800)) y=$((RANDOM % 600)) x2=$((RANDOM % 800)) y2=$((RANDOM % 600))
  case $((RANDOM % 10)) in
    0 | 1 | 2) xdotool mousemove $x $y ;;
    3) clear_of_exit $x $y && xdotool mousemove $x $y click 1 ;;
    # A straight drag from one half of the screen to the other, below the exit tab's rows.
    4) (( y > 120 && y2 > 120 )) && xdotool mousemove $x $y mousedown 1 mousemove $x2 $y2 mouseup 1 ;;
    5) xdotool click --repeat $((1 + RANDOM % 20)) --delay 5 $((4 + RANDOM % 2)) ;;
    6 | 7) xdotool key --delay 20 "$(shuf -n1 -e Up Down Left Right Prior Next Home End Tab shift+Tab 1 2 3 4)" ;;
    8) xdotool keydown Down; sleep 0.$((RANDOM % 5)); xdotool keyup Down ;;
    9) sleep 0.2 ;;
  esac
}

e2e_start_xvfb 800x600
e2e_start_korvane
sleep 2
e2e_press Escape
e2e_wait_for_reader
start=$(now_ms)
next=$start
minute1="" last=""
printf '%8s %10s %10s %8s %6s %8s\n' seconds rss_kb peak_kb threads fds frames
while (( $(now_ms) - start < seconds * 1000 )); do
  act
  e2e_running || { e2e_wait_exit 1; e2e_fail "the program ended during the soak (status $KORVANE_STATUS)"; }
  if (( $(now_ms) >= next )); then
    read -r rss hwm threads fds < <(sample)
    t=$(( ($(now_ms) - start) / 1000 ))
    printf '%8d %10d %10d %8d %6d %8d\n' "$t" "$rss" "$hwm" "$threads" "$fds" "$(e2e_frames)"
    (( t >= 60 )) && [[ -z "$minute1" ]] && minute1="$rss $threads $fds"
    last="$rss $threads $fds"
    next=$((next + 10000))
  fi
done
read -r rss1 threads1 fds1 <<<"${minute1:-$last}"
read -r rssN threadsN fdsN <<<"$last"
e2e_log "minute 1: $rss1 kB resident, $threads1 threads, $fds1 files; end: $rssN kB, $threadsN threads, $fdsN files"
(( rssN - rss1 <= max_growth )) || e2e_fail "resident memory grew by $((rssN - rss1)) kB"
# Fewer is fine: with the sound switched off no audio thread runs.
(( threadsN <= threads1 )) || e2e_fail "threads went from $threads1 to $threadsN"
(( fdsN <= fds1 )) || e2e_fail "open files went from $fds1 to $fdsN"
xdotool mousemove 400 300
e2e_press Escape
e2e_wait_exit 5 || e2e_fail "Escape did not end the program after the soak"
e2e_expect_status 0
e2e_pass "$seconds s of random input"
