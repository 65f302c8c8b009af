#!/usr/bin/env bash
# Builds the web edition (./web.sh --build) and runs its tests in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/../.."
./web.sh --build
cmake --build build -j "$(nproc)" --target korvane korvane_present_counter korvane-shot korvane-web-tools korvane-tables-json >/dev/null
/usr/bin/python3 tests/tools/check_module_arrows.py build-web/engine
exec /usr/bin/python3 tests/web/test_web.py build-web/site build
