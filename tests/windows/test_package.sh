#!/usr/bin/env bash
# The Windows release: CPack writes korvane-N-windows.zip (N the issue's number, as the program
# states it), at most 6 MB, holding korvane.exe, README.txt and the licences of the program, the
# issue and every library built in. The exe imports only Windows' own DLLs, carries its icon,
# version and DPI-aware manifest, and runs from the zip; the README lists every option and key and
# gives away none of the issue's secrets.
source "$(dirname "$0")/lib.sh"
build=$(dirname "$KORVANE_EXE")
number=$("$KORVANE_BIN" --version | sed -n '1s/^korvane (KORVANE) \([0-9]*\)$/\1/p')
[[ -n "$number" ]] || e2e_fail "the desktop program states no issue number"

cpack --config "$build/CPackConfig.cmake" -B "$E2E_TMP/out" >"$E2E_TMP/cpack.log" 2>&1 ||
  { cat "$E2E_TMP/cpack.log" >&2; e2e_fail "cpack failed"; }
zip="$E2E_TMP/out/korvane-$number-windows.zip"
[[ -f "$zip" ]] || e2e_fail "no korvane-$number-windows.zip written: $(ls "$E2E_TMP/out")"
size=$(stat -c %s "$zip")
(( size <= 6 * 1024 * 1024 )) || e2e_fail "the zip is $size bytes, more than 6 MB"

unzip -q "$zip" -d "$E2E_TMP/zip" || e2e_fail "the zip does not unpack"
dir="$E2E_TMP/zip/korvane-$number-windows"
for f in korvane.exe README.txt licences/KORVANE.txt licences/issue.txt licences/SDL2.txt licences/libxmp.txt \
         licences/libsidplayfp.txt licences/mingw-w64-runtime.txt licences/gcc-runtime.txt; do
  [[ -s "$dir/$f" ]] || e2e_fail "the zip lacks $f"
done
extra=$(cd "$dir" && find . -type f | grep -Evx '\./(korvane\.exe|README\.txt|licences/[A-Za-z0-9-]+\.txt)')
[[ -z "$extra" ]] || e2e_fail "the zip holds more: $extra"

# Only DLLs every Windows has: no compiler runtime, threads library or SDL beside the program.
headers=$(x86_64-w64-mingw32-objdump -p -h "$dir/korvane.exe")
imports=$(sed -n 's/^\tDLL Name: //p' <<<"$headers" | sort -f | tr '\n' ' ')
for dll in $imports; do
  grep -qiwF "$dll" <<<"ADVAPI32.dll GDI32.dll IMM32.dll KERNEL32.dll msvcrt.dll ole32.dll OLEAUT32.dll SETUPAPI.dll
    SHELL32.dll USER32.dll VERSION.dll WINMM.dll" || e2e_fail "korvane.exe imports $dll (all: $imports)"
done
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" ||
  e2e_fail "korvane.exe is not a GUI-subsystem program"
strings -el "$dir/korvane.exe" | grep -x "KORVANE issue $number" >/dev/null || e2e_fail "no version resource naming issue $number"
grep -qa 'PerMonitorV2' "$dir/korvane.exe" || e2e_fail "no per-monitor DPI-aware manifest"
grep -q '\.rsrc' <<<"$headers" || e2e_fail "no resources"
# The icon: the build's korvane.ico has a 256-pixel image, and every image of it is in the exe.
identify "$build/generated/korvane.ico" | grep -q '256x256' || e2e_fail "the icon lacks its 256-pixel image"
/usr/bin/python3 - "$build/generated/korvane.ico" "$dir/korvane.exe" <<'PY' || e2e_fail "the exe lacks the icon's images"
import struct, sys
ico, exe = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read()
count = struct.unpack_from("<H", ico, 4)[0]
for i in range(count):
    size, offset = struct.unpack_from("<II", ico, 6 + 16 * i + 8)
    if ico[offset:offset + size] not in exe:
        sys.exit(1)
PY

win_end_server
env -u DISPLAY wine "$dir/korvane.exe" --version | tr -d '\r' | grep -x "korvane (KORVANE) $number" >/dev/null ||
  e2e_fail "korvane.exe from the zip does not run"

readme=$(tr -d '\r' <"$dir/README.txt")
[[ "$(head -c 2000 "$dir/README.txt" | grep -c $'\r$')" -gt 5 ]] || e2e_fail "README.txt does not have Windows line ends"
for item in --window --page= --skip-intro --mute --help --version "Page Up" Home Tab Left Escape "start /wait" \
            ERRORLEVEL "windows.sh"; do
  grep -qF -- "$item" <<<"$readme" || e2e_fail "README.txt does not name $item"
done
grep -Eiq 'page[ =]*11\b|\bJ ?[+,] ?Q\b|three keys|three-key' <<<"$readme" && e2e_fail "README.txt gives away a secret"
e2e_pass "korvane-$number-windows.zip, $size bytes; imports: $imports"
