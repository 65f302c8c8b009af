#!/usr/bin/env bash
# With no session bus to be found, the program runs no `dbus-launch` from the PATH (libdbus would
# start the first one it finds to make a bus).
source "$E2E_LIB"
mkdir -p "$E2E_TMP/bin"
printf '#!/bin/sh\ntouch "%s/launched"\nexit 1\n' "$E2E_TMP" >"$E2E_TMP/bin/dbus-launch"
chmod +x "$E2E_TMP/bin/dbus-launch"
unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR
export PATH="$E2E_TMP/bin:$PATH"
e2e_start_xvfb 800x600
e2e_start_korvane
e2e_press Escape
e2e_wait_for_reader
e2e_wait_frames 10 || e2e_fail "the reader presents no frames"
e2e_press Escape
e2e_wait_exit 5 || e2e_fail "Escape did not end the reader"
e2e_expect_status 0
[[ ! -e "$E2E_TMP/launched" ]] || e2e_fail "the program ran dbus-launch from the PATH"
e2e_pass
