#!/usr/bin/env bash
# Builds the Windows edition (./windows.sh) and runs its tests under Wine with Xvfb: the drawing
# forms compared under Windows, the benchmarks' frame ratios, and every tests/windows/test_*.sh
# (one after another: they share one Wine prefix, made here in a temporary folder).
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
started=$SECONDS
./windows.sh || exit 1
cmake --build build -j "$(nproc)" --target korvane korvane-shot korvane-tables-json >/dev/null || exit 1
built=$SECONDS

tmp=$(mktemp -d /tmp/korvane-wine.XXXXXX)
export WINEPREFIX="$tmp/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
trap 'wineserver -k 2>/dev/null; wineserver -w 2>/dev/null; rm -rf "$tmp"' EXIT
# No window manager runs under the tests: Wine then takes two seconds to close a managed window.
# A crash ends the program instead of waiting in the debugger's dialog.
{ env -u DISPLAY wineboot -i &&
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f &&
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f &&
  wineserver -w; } >"$tmp/wineboot.log" 2>&1 || { cat "$tmp/wineboot.log"; echo "FAIL: no Wine prefix"; exit 1; }
echo "windows: built in $((built - started)) s, Wine prefix in $((SECONDS - built)) s"

export KORVANE_EXE="$root/build-win/korvane.exe" KORVANE_BIN="$root/build/korvane" \
  KORVANE_SHOT="$root/build/korvane-shot" KORVANE_TABLES="$root/build/tables.json" E2E_LIB="$root/tests/e2e/lib.sh" \
  KORVANE_ISSUE_DIR="$root/issue"
failed=()
# Each step ends within ten minutes, whatever hangs under Wine.
run() {  # run NAME COMMAND...
  local name=$1 begun=$SECONDS
  shift
  if timeout -k 10 600 "$@" >"$tmp/$name.log" 2>&1; then
    echo "windows: $name passed ($((SECONDS - begun)) s)"
  else
    echo "windows: $name FAILED ($((SECONDS - begun)) s)"
    cat "$tmp/$name.log"
    failed+=("$name")
  fi
}

run vector-forms env SDL_VIDEODRIVER=dummy wine build-win/korvane-vector-tests.exe --gtest_color=no
run file-calls wine build-win/korvane-file-tests.exe --gtest_color=no
printf '#!/bin/sh\nexec wine "%s" "$@"\n' "$root/build-win/korvane-bench.exe" >"$tmp/korvane-bench"
chmod +x "$tmp/korvane-bench"
run frame-ratios env KORVANE_BENCH="$tmp/korvane-bench" bash tests/bench/test_frame_ratios.sh
sed -n 's/^/windows:   /p' "$tmp/frame-ratios.log"
for test in tests/windows/test_*.sh; do
  name=$(basename "$test" .sh)
  run "${name#test_}" bash "$test"
done
echo "windows: $((SECONDS - started)) s in all"
(( ${#failed[@]} == 0 )) || { echo "windows: FAILED: ${failed[*]}"; exit 1; }
