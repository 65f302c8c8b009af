#!/usr/bin/env bash
# Installs what is missing, builds the Release program and starts the magazine; the arguments go to
# the program (./run.sh --window --skip-intro).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-packages.sh scripts/packages.txt
scripts/configure.sh
cmake --build build --target korvane -j "$(nproc)"
status=0
build/korvane "$@" || status=$?
# The program itself says nothing when it finds no display; the script does.
[[ $status -eq 255 ]] && echo "run.sh: KORVANE found no display to open (is DISPLAY set?)" >&2
exit "$status"
