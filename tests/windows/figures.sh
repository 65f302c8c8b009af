#!/usr/bin/env bash
# The Windows edition's figures beside the desktop program's, measured in one run on this machine
# (Xvfb 800 x 600, no window manager): the zip's size and korvane.exe's imports; exec to the first
# intro frame on the screen (median of five starts; under Wine with each presenter and its server
# already running, and the first start with no server); the share of one core in the intro and the idle reader
# (the program's process; under Wine with each presenter); the frame benchmarks' ratios.
#
#   tests/windows/figures.sh        (after ./windows.sh --package; FIGURE_SECONDS, default 5)
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
seconds=${FIGURE_SECONDS:-5}
cmake --build build -j "$(nproc)" --target korvane korvane-bench korvane-first-pixel >/dev/null || exit 1
tmp=$(mktemp -d /tmp/korvane-figures.XXXXXX)
export WINEPREFIX="$tmp/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
cleanup() { wineserver -k 2>/dev/null; kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$tmp"; }
pids=()
trap cleanup EXIT
{ env -u DISPLAY wineboot -i && wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f &&
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f && wineserver -w; } >/dev/null 2>&1
native=(env SDL_VIDEODRIVER=x11 "$root/build/korvane")
windows=(wine "$root/build-win/korvane.exe")

zip=$(ls build-win/korvane-*-windows.zip 2>/dev/null | head -n1)
[[ -n "$zip" ]] && echo "zip: $(basename "$zip"), $(stat -c %s "$zip") bytes"
echo "imports: $(x86_64-w64-mingw32-objdump -p build-win/korvane.exe | sed -n 's/^\tDLL Name: //p' | tr '\n' ' ')"

# A fresh Xvfb; DISPLAY names it.
start_xvfb() {
  [[ -n "${xvfb:-}" ]] && { kill "$xvfb"; wait "$xvfb" 2>/dev/null; }
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$tmp/display" 2>/dev/null &
  xvfb=$!
  pids+=($xvfb)
  while [[ ! -s "$tmp/display" ]]; do sleep 0.05; done
  export DISPLAY=":$(head -n1 "$tmp/display")"
  : >"$tmp/display"
}

# Milliseconds from exec to the intro's first red band pixel on the screen.
first_frame() {
  local probe started shown pid
  "$root/build/korvane-first-pixel" 55 392 AA0000 20 >"$tmp/shown" &
  probe=$!
  sleep 0.2
  started=$(date +%s%N)
  SDL_AUDIODRIVER=dummy "$@" >/dev/null 2>&1 &
  pid=$!
  wait "$probe"
  shown=$(cat "$tmp/shown")
  kill "$pid"
  wait "$pid" 2>/dev/null
  echo $(( (shown - started) / 1000000 ))
}
median_of_five() {
  local runs=() i
  for i in 1 2 3 4 5; do runs+=($(first_frame "$@")); done
  printf '%s\n' "${runs[@]}" | sort -n | sed -n 3p
}

# Share of one core of process $1 over $seconds seconds.
cpu_share() {
  local hz c0 c1 t0 t1
  hz=$(getconf CLK_TCK)
  c0=$(awk '{print $14 + $15}' "/proc/$1/stat"); t0=$(date +%s%N)
  sleep "$seconds"
  c1=$(awk '{print $14 + $15}' "/proc/$1/stat"); t1=$(date +%s%N)
  awk -v c=$((c1 - c0)) -v hz="$hz" -v ns=$((t1 - t0)) 'BEGIN { printf "%.1f %%", 100 * c / hz / (ns / 1e9) }'
}
shares() {  # shares LABEL COMMAND...: the intro's and the reader's share of a core
  local label=$1 pid intro reader
  shift
  start_xvfb
  xdotool mousemove 795 595
  SDL_AUDIODRIVER=dummy "$@" >/dev/null 2>&1 &
  pid=$!
  "$root/build/korvane-first-pixel" 55 392 AA0000 20 >/dev/null
  sleep 1.5  # the SID emulation's tables are built on a thread of their own by then
  intro=$(cpu_share "$pid")
  xdotool keydown Escape; sleep 0.1; xdotool keyup Escape
  sleep 3    # the reader's start-up glows fade
  reader=$(cpu_share "$pid")
  kill "$pid"
  wait "$pid" 2>/dev/null
  printf '%-28s intro %8s   reader %8s\n' "$label" "$intro" "$reader"
}

start_xvfb
echo "exec to first frame, median of 5: native $(median_of_five "${native[@]}") ms"
wineserver -p  # the server stays up between the starts below
echo "  Wine, window surface $(median_of_five env KORVANE_PRESENTER=surface "${windows[@]}") ms," \
  "Direct3D renderer $(median_of_five env KORVANE_PRESENTER=renderer "${windows[@]}") ms (server running)"
wineserver -k; wineserver -w
echo "  Wine, window surface, the first start with no server: $(first_frame env KORVANE_PRESENTER=surface "${windows[@]}") ms"
wineserver -k
wineserver -w
echo "share of one core at 800 x 600 (the program's process):"
shares "native (window surface)" "${native[@]}"
wineserver -k; wineserver -w
shares "Wine, window surface" env KORVANE_PRESENTER=surface "${windows[@]}"
wineserver -k; wineserver -w
shares "Wine, Direct3D renderer" env KORVANE_PRESENTER=renderer "${windows[@]}"
wineserver -k; wineserver -w

echo "frame benchmark ratios (least of 5 processes):"
printf '#!/bin/sh\nexec wine "%s" "$@"\n' "$root/build-win/korvane-bench.exe" >"$tmp/korvane-bench"
chmod +x "$tmp/korvane-bench"
echo " native:"; KORVANE_BENCH="$root/build/korvane-bench" bash tests/bench/test_frame_ratios.sh | sed 's/^/  /'
echo " Wine:";   KORVANE_BENCH="$tmp/korvane-bench" bash tests/bench/test_frame_ratios.sh | sed 's/^/  /'
