#!/usr/bin/env bash
# korvane.exe --issue and --watch under Wine, on a copy of the issue folder under a name that is
# not ASCII (UTF-8 in the program, UTF-16 at Windows' calls): the reader on page 1 equals
# korvane-shot's frames of the built-in issue. Folders that break a rule end with 2 before any
# window opens, with the build's messages: for a page line too long the very lines the desktop
# program prints, for a link out of the folder the link's Windows path. With --watch, a line of
# page 1 saved anew (by rename, as editors save) shows: the screen equals korvane-shot's frames of
# the changed folder. The time from each save to "the saved issue is shown" is printed.
source "$(dirname "$0")/lib.sh"

# Wine turns the command line into UTF-16 by the locale's character set.
export LC_ALL=C.UTF-8
copy="$E2E_TMP/Ääkköset ☺ issue"
cp -r "$KORVANE_ISSUE_DIR" "$copy"
LINE=11  # a line of page 1 in the settled reader's view

PARK="at 1 mouse $PARK_X $PARK_Y"
READER=("at 1 key down Escape" "at 2 key up Escape" "$PARK")
win_references page1 150 "${READER[@]}"

# --- broken folders: status 2 and the checker's messages -----------------------------------------
run_issue() {  # run_issue PROGRAM DIR: its status; its stderr (without CR) in $E2E_TMP/err
  env -u DISPLAY "$@" 2>"$E2E_TMP/err.crlf" >/dev/null
  local status=$?
  tr -d '\r' <"$E2E_TMP/err.crlf" >"$E2E_TMP/err"
  echo "$status"
}
broken="$E2E_TMP/brøken"
win_end_server
for fault in long-line link-out missing; do
  rm -rf "$broken"
  cp -r "$copy" "$broken"
  case $fault in
    long-line) awk -v n="$LINE" 'NR == n { printf "%090d\n", 0; next } { print }' "$copy/pages/01.txt" >"$broken/pages/01.txt" ;;
    link-out) cp "$copy/pages/01.txt" "$E2E_TMP/outside.txt"; ln -sf "$E2E_TMP/outside.txt" "$broken/pages/01.txt" ;;
    missing) rm "$broken/tunes.txt" ;;
  esac
  status=$(run_issue wine "$KORVANE_EXE" --issue "$broken")
  [[ $status == 2 ]] || e2e_fail "$fault: korvane.exe --issue ended with $status, expected 2: $(cat "$E2E_TMP/err")"
  cp "$E2E_TMP/err" "$E2E_TMP/err.windows"
  case $fault in
    link-out)
      windows_path="Z:$(tr / '\\' <<<"$E2E_TMP/outside.txt")"
      want="$broken/pages/01.txt: error: is a link to $windows_path, outside the issue folder: put the file itself into the folder"
      grep -qxF "$want" "$E2E_TMP/err.windows" || e2e_fail "$fault: not the message '$want': $(cat "$E2E_TMP/err.windows")" ;;
    *)
      [[ $(run_issue "$KORVANE_BIN" --issue "$broken") == 2 ]] || e2e_fail "$fault: the desktop program did not end with 2"
      cmp -s "$E2E_TMP/err" "$E2E_TMP/err.windows" ||
        e2e_fail "$fault: korvane.exe's messages differ from the desktop's: $(diff "$E2E_TMP/err" "$E2E_TMP/err.windows")" ;;
  esac
  e2e_log "$fault: 2, $(head -n1 "$E2E_TMP/err.windows")"
done

# --- the copy shown, then watched ----------------------------------------------------------------
win_start_xvfb
KORVANE_ARGS=(--issue "$copy" --watch --skip-intro)
win_start_korvane KORVANE_PRESENTER=surface
win_expect_screen page1 "--issue of the copy: page 1"

shown_count() { local n; n=$(grep -c "the saved issue is shown" "$E2E_TMP/korvane.err" 2>/dev/null) || true; echo "${n:-0}"; }
now_us() { local t=${EPOCHREALTIME/./}; echo $((10#$t)); }
save_line() {  # the line becomes the text: written beside the page, then renamed over it
  awk -v n="$LINE" -v text="$1" 'NR == n { print text; next } { print }' "$copy/pages/01.txt" >"$copy/pages/.01.txt.new"
  mv "$copy/pages/.01.txt.new" "$copy/pages/01.txt"
}
times=()
for i in 1 2 3; do
  before=$(shown_count)
  t0=$(now_us)
  save_line "                           SAVE $i UNDER WINE, SHOWN AT ONCE"
  until (( $(shown_count) > before )); do
    (( $(now_us) - t0 < 10000000 )) || e2e_fail "save $i: korvane.exe did not show the saved page: $(cat "$E2E_TMP/korvane.err")"
    sleep 0.002
  done
  times+=($(( ($(now_us) - t0) / 1000 )))
done
e2e_log "save to 'the saved issue is shown': ${times[*]} ms"
WIN_SHOT_OPTIONS=(--issue "$copy")
win_references changed 150 "${READER[@]}"
win_expect_screen changed "--watch: page 1 after the save"
win_press Escape 10 e2e_ended || e2e_fail "Escape did not end the program"
e2e_wait_exit 10 || e2e_fail "the program did not end"
e2e_expect_status 0
e2e_pass "--issue of the copy pixel-exact; broken folders 2 with the checker's messages; --watch shows a save (${times[*]} ms)"
