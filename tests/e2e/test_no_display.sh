#!/usr/bin/env bash
# Without a display the program ends at once with status 255 (-1) and one line on stderr that says
# why: nothing of SDL's or the display libraries' own.
source "$E2E_LIB"

for display in unset ":97531"; do
  start=$(now_ms)
  if [[ "$display" == unset ]]; then
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$KORVANE_BIN" >"$E2E_TMP/out" 2>"$E2E_TMP/err"
  else
    env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$display" "$KORVANE_BIN" >"$E2E_TMP/out" 2>"$E2E_TMP/err"
  fi
  status=$?
  elapsed=$(( $(now_ms) - start ))
  e2e_log "DISPLAY $display: status $status after $elapsed ms"
  [[ $status -eq 255 ]] || e2e_fail "status $status, expected 255"
  (( elapsed < 1000 )) || e2e_fail "took $elapsed ms, expected under a second"
  [[ ! -s "$E2E_TMP/out" ]] || e2e_fail "printed to stdout: $(head -c 200 "$E2E_TMP/out")"
  [[ $(wc -l <"$E2E_TMP/err") == 1 ]] || e2e_fail "not one line on stderr: $(cat "$E2E_TMP/err")"
  e2e_log "stderr: $(cat "$E2E_TMP/err")"
  if [[ "$display" == unset ]]; then
    grep -q '^korvane: no display to open: neither DISPLAY nor WAYLAND_DISPLAY is set' "$E2E_TMP/err"
  else
    grep -qF "korvane: no display to open: cannot reach the X display $display" "$E2E_TMP/err"
  fi || e2e_fail "the line does not say why: $(cat "$E2E_TMP/err")"
done
e2e_pass
