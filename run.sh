#!/usr/bin/env bash
# Installs what is missing, builds the Release program and starts the magazine; the arguments go to
# the program (./run.sh --window --skip-intro).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-packages.sh scripts/packages.txt
scripts/configure.sh
# The build says only what it does: nothing at all when the program is up to date.
cmake --build build --target korvane -j "$(nproc)" |
  { grep -Ev '^((\[ *[0-9]+%\] )?Built target |Consolidate compiler generated dependencies|ninja: no work to do)' || true; }
exec build/korvane "$@"
