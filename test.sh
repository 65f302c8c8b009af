#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit tests (built with
# AddressSanitizer and UndefinedBehaviorSanitizer) and the end-to-end tests of the Release program
# under Xvfb. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-packages.sh scripts/packages.txt scripts/test-packages.txt
scripts/configure.sh
cmake --build build -j "$(nproc)"
cd build
exec ctest --output-on-failure -j "$(nproc)"
