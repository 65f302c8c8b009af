#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit tests (built with
# AddressSanitizer and UndefinedBehaviorSanitizer) and the end-to-end tests of the Release program
# under Xvfb, then the web edition's tests in headless Chromium and the Windows edition's under Wine.
# Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-packages.sh scripts/packages.txt scripts/test-packages.txt scripts/web-packages.txt \
  scripts/windows-packages.txt
scripts/configure.sh
cmake --build build -j "$(nproc)"
status=0
(cd build && ctest --output-on-failure -j "$(nproc)") || status=$?
tests/web/run.sh || status=$?
tests/windows/run.sh || status=$?
exit "$status"
