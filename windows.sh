#!/usr/bin/env bash
# Builds the Windows edition: build-win/korvane.exe, one self-contained 64-bit program, cross-built
# with Debian's mingw-w64. SDL2, libxmp, libsidplayfp (and, for the benchmarks and tests, Google
# Benchmark and GoogleTest) are built static from Debian's source packages once and kept in
# build-win/libraries/.
#
#   ./windows.sh             build korvane.exe, korvane-bench.exe and korvane-vector-tests.exe
#   ./windows.sh --package   and the zip: build-win/korvane-<issue>-windows.zip
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
scripts/install-packages.sh scripts/packages.txt scripts/windows-packages.txt

# The desktop build's tools the Windows build runs: the issue compiler, the icon drawer, and the
# program itself, whose --help gives the README its controls and options.
scripts/configure.sh
cmake --build build -j "$(nproc)" --target korvane-issue-compiler korvane-icon korvane >/dev/null

out=build-win
tools/windows/build-libraries.sh "$out/libraries"
if [[ ! -f "$out/CMakeCache.txt" ]]; then
  cmake -S tools/windows -B "$out" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/tools/windows/toolchain.cmake" \
    -DKORVANE_WINDOWS_DEPS="$root/$out/libraries/install" -DKORVANE_HOST_BIN="$root/build" \
    >"$out/configure.log" 2>&1 || { cat "$out/configure.log" >&2; rm -f "$out/CMakeCache.txt"; exit 1; }
fi
cmake --build "$out" -j "$(nproc)" >/dev/null
if [[ "${1:-}" == "--package" ]]; then
  cmake --build "$out" --target package >/dev/null
fi
