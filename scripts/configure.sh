#!/usr/bin/env bash
# Configures the Release build in build/ once; later runs reuse it (CMake re-runs itself when the
# build files change).
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ! -f build/CMakeCache.txt ]]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
fi
