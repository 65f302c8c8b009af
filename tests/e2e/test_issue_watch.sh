#!/usr/bin/env bash
# The editor's preview on the real program: korvane --issue COPY --watch --window, page 5 three
# screens down. A line of page 5 saved anew (by rename, as editors save) shows at the same scroll
# line within 250 ms of the save (the frame counter after the program says it switched; the text
# area compared with korvane-shot of the changed folder); that line made 90 characters long brings
# the panel with the file, line and column over the last good page and the program runs on; mended,
# the panel is gone; tune 1's module swapped with tune 3's, the new tune 1 plays (SDL's disk audio:
# its sound is another, and the tune 3 tab now plays what tune 1 played).
#
# The 250 ms are held for the median of three saves, with a margin of 2x for a loaded machine (the
# limit is E2E_WATCH_LIMIT_MS, 500 unless set); every save's time is printed.
# e2e: run alone
source "$E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/reader_e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/sound_lib.sh"
LIMIT_MS=${E2E_WATCH_LIMIT_MS:-500}

copy="$E2E_TMP/issue"
cp -r "$KORVANE_ISSUE_DIR" "$copy"
LINE=107  # one the viewport shows three screens down from the top of page 5
original=$(sed -n "${LINE}p" "$copy/pages/05.txt")

# Page line LINE of the copy's page 5 becomes the text: written beside it, then renamed over it.
save_line() {
  awk -v n="$LINE" -v text="$1" 'NR == n { print text; next } { print }' "$copy/pages/05.txt" >"$copy/pages/.05.txt.new"
  mv "$copy/pages/.05.txt.new" "$copy/pages/05.txt"
}

# korvane-shot of a folder as the program shows it here: page 5 at once, three screens down.
reference() {
  local script="$READER_REF/watch.txt"
  printf 'at 1 mouse %d %d\nat 2 key tap PageDown\nat 4 key tap PageDown\nat 6 key tap PageDown\n' $PARK_X $PARK_Y >"$script"
  mkdir -p "$READER_REF/$2"
  "$KORVANE_SHOT" --issue "$1" --skip-intro --page=5 --script "$script" --shoot 60 --out "$READER_REF/$2" >/dev/null 2>&1 ||
    e2e_fail "korvane-shot failed for $2"
  mv "$READER_REF/$2/frame-00060.png" "$READER_REF/$2.png"
}

shown_count() { local n; n=$(grep -c "the saved issue is shown$" "$E2E_TMP/korvane.err" 2>/dev/null) || true; echo "${n:-0}"; }

# Seconds since the epoch with microseconds, without starting a process.
now_us() { local t=${EPOCHREALTIME/./}; echo $((10#$t)); }

# Saves the line, then waits for the program to switch and present the next frame; prints the
# milliseconds from the save to that frame's present (polled every 2 ms).
timed_save() {
  local before t0 frames deadline
  before=$(shown_count)
  t0=$(now_us)
  save_line "$1"
  deadline=$(( t0 + 10000000 ))
  until (( $(shown_count) > before )); do
    (( $(now_us) < deadline )) || e2e_fail "the program did not show the saved page"
    sleep 0.002
  done
  frames=$(e2e_frames)
  until (( $(e2e_frames) > frames )); do
    (( $(now_us) < deadline )) || e2e_fail "no frame after the switch"
    sleep 0.002
  done
  echo $(( ($(now_us) - t0) / 1000 ))
}

e2e_start_xvfb 800x600
KORVANE_ARGS=(--issue "$copy" --watch --window --skip-intro --page=5)
e2e_start_korvane SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_SOUND_FILE"
E2E_SCALE=1 E2E_ORIGIN_X=0 E2E_ORIGIN_Y=0
reader_park
e2e_wait_for_reader
for i in 1 2 3; do e2e_press Next; done
reader_settle
reader_shot before
reference "$copy" before

# --- a changed line, three times: within the limit, at the same scroll line --------------------
times=()
for i in 1 2 3; do
  text="   SAVE $i: THIS LINE CHANGED WHILE THE PREVIEW RAN"
  times+=("$(timed_save "$text")")
done
e2e_log "save to the next frame: ${times[*]} ms"
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 2p)
(( median <= LIMIT_MS )) || e2e_fail "the median save took $median ms to show, over $LIMIT_MS ms"
reference "$copy" changed
e2e_wait_frames 3 || e2e_fail "the program stopped presenting frames"
reader_shot changed
reader_expect_region changed changed "the text area after the save" $TEXT_AREA 0 before

# --- a line too long: the panel over the last good page ----------------------------------------
save_line "$(printf '%090d' 0)"
message="$copy/pages/05.txt:$LINE:83: error: line is 90 characters long; at most 82 are allowed"
has_message() { grep -qxF "$message" "$E2E_TMP/korvane.err"; }
e2e_wait_until 10 has_message || e2e_fail "no message on stderr: $message"
e2e_wait_frames 3 || e2e_fail "the program stopped presenting frames after the broken save"
e2e_running || e2e_fail "the program ended on a broken folder"
reader_shot panel
reader_frame_of "$READER_SHOTS/panel.png" "$E2E_TMP/panel-frame.png"
reader_crop "$E2E_TMP/panel-frame.png" 24 169 729 30 "$E2E_TMP/panel-rows.png"
reader_crop "$READER_REF/changed.png" 24 169 729 30 "$E2E_TMP/page-rows.png"
reader_crop "$E2E_TMP/panel-frame.png" 24 215 729 341 "$E2E_TMP/below-panel.png"
reader_crop "$READER_REF/changed.png" 24 215 729 341 "$E2E_TMP/below-page.png"
covered=$(reader_ae "$E2E_TMP/panel-rows.png" "$E2E_TMP/page-rows.png")
below=$(reader_ae "$E2E_TMP/below-panel.png" "$E2E_TMP/below-page.png")
e2e_log "panel: $covered pixels of its rows differ from the last good page, $below below it"
(( covered > 2000 )) || e2e_fail "no panel over the text area ($covered pixels differ)"
(( below == 0 )) || e2e_fail "the last good page does not show below the panel ($below pixels differ)"

# --- mended: the panel goes, the page is the folder's ------------------------------------------
before=$(shown_count)
save_line "$original"
mended() { (( $(shown_count) > before )); }
e2e_wait_until 10 mended || e2e_fail "the mended folder was not shown"
e2e_wait_frames 3 || e2e_fail "the program stopped presenting frames"
reader_shot mended
reader_expect_region mended before "the text area once mended" $TEXT_AREA 0 panel

# --- a tune's module swapped: the new tune plays -------------------------------------------------
sound_wait_for 2 || e2e_fail "tune 1 writes no sound"
tune1=$(sound_fingerprint 1.5)
before=$(shown_count)
sound_expect_output
mv "$copy/assets/tune1.xm" "$E2E_TMP/tune1.xm"
mv "$copy/assets/tune3.xm" "$copy/assets/tune1.xm"
mv "$E2E_TMP/tune1.xm" "$copy/assets/tune3.xm"
e2e_wait_until 10 mended || e2e_fail "the folder with the tunes swapped was not shown"
sound_wait_output || e2e_fail "the tune did not start again after its module changed"
sound_wait_for 2 || e2e_fail "the new tune 1 writes no sound"
swapped=$(sound_fingerprint 1.5)
[[ "$swapped" != "$tune1" ]] || e2e_fail "tune 1 sounds as before its module changed"
sound_expect_output
sound_click $(e2e_button 17)  # the tune 3 tab
sound_wait_output || e2e_fail "the tune 3 tab started no tune"
sound_wait_for 2 || e2e_fail "tune 3 writes no sound"
tune3=$(sound_fingerprint 1.5)
[[ "$tune3" == "$tune1" ]] || e2e_fail "the tune 3 tab does not play the module that was tune 1's"

e2e_press Escape
e2e_wait_exit 5 || e2e_fail "Escape did not end the program"
e2e_expect_status 0
e2e_pass "save to frame ${times[*]} ms (median $median, limit $LIMIT_MS); panel, mend and tune swap shown"
