#!/usr/bin/env bash
# The page keys on page 5 of the real program: Page Down a screen, End to the bottom, Page Up a
# screen back, Home to the top, then Tab to the next page. After each key the text area and the
# scroll thumb match korvane-shot frames made from the same input (see test_reader_menu.sh for
# the comparison rules).
source "$E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/reader_e2e_lib.sh"

# Page 5 on its plate; its transition is over by frame 102, the keys follow from frame 105.
keys=(Next End Prior Home Tab)
names=(PageDown End PageUp Home Tab)
script=("at 3 mouse 150 145" "at 3 button click")
for i in "${!names[@]}"; do
  script+=("at $((105 + 5 * i)) key tap ${names[i]}")
  # Tab's transition runs 98 frames.
  READER_SHOT_FRAME=250 reader_reference "keys$i" "${script[@]}"
done

reader_start 800x600
reader_click 150 145
reader_settle
reader_shot page5
previous=page5
for i in "${!keys[@]}"; do
  e2e_key "${keys[i]}"
  reader_settle
  reader_shot "key$i"
  reader_expect_region "key$i" "keys$i" "the text after ${names[i]}" $TEXT_AREA $RAINBOW_ROW "$previous"
  if [[ ${names[i]} != Tab ]]; then
    reader_expect_region "key$i" "keys$i" "the thumb after ${names[i]}" $THUMB_COLUMN 0 "$previous"
  else
    reader_expect_region "key$i" "keys$i" "the page title after Tab" $STATUS_TITLE 0 "$previous"
  fi
  previous="key$i"
done

e2e_press Escape
e2e_wait_exit 5 || e2e_fail "Escape did not end the program"
e2e_expect_status 0
e2e_pass
