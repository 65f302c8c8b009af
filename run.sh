#!/usr/bin/env bash
# Installs what is missing, builds the Release program and starts the magazine.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-packages.sh scripts/packages.txt
scripts/configure.sh
cmake --build build --target korvane -j "$(nproc)"
exec build/korvane
