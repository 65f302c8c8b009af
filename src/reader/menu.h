// The mouse side of the reader: hit tests against the ButtonTable, button glows, page, sound,
// tune and exit buttons, the scroll bar, the scroll arrows, the autoscroll drag, the wheel, the
// selection boxes and the program's own pointer.
#pragma once

#include <cstdint>

namespace korvane::reader {

constexpr int HOVER_ALPHA_MAX = 125;
constexpr int HOVER_FADE_IN = 15;
constexpr int HOVER_FADE_OUT = 2;
constexpr int SCROLL_BAR_ALPHA_MAX = 125;
constexpr int SCROLL_BAR_FADE_IN = 10;
constexpr int SCROLL_BAR_FADE_OUT = 5;
constexpr uint32_t SCROLL_BAR_GLOW_COLOUR = 0xC86464;  // blended over the thumb at scrollBarAlpha
constexpr int CLICK_COOLDOWN_FRAMES = 15;
constexpr int AUTOSCROLL_PIXELS_PER_LINE = 50;
constexpr int WHEEL_LINES_PER_NOTCH = 3;
constexpr int HIGHLIGHT_ALPHA = 100;
// The selection boxes' colours (at HIGHLIGHT_ALPHA over the button's rectangle).
constexpr uint32_t PAGE_PLATE_BOX_COLOUR = 0x782828;  // the chosen page's plate, pages 1..10
constexpr uint32_t PAGE_TAB_BOX_COLOUR = 0xBE3C3C;    // the chosen page's tab, pages 11 and 12
constexpr uint32_t SOUND_OFF_BOX_COLOUR = 0xBE3C3C;   // the sound switch while it is off
constexpr uint32_t TUNE_BOX_COLOUR = 0xAA3C3C;        // the chosen tune's tab

// Pointer states and the PointerSprites image each shows.
constexpr int POINTER_NORMAL = 0;      // image 1
constexpr int POINTER_OVER_TEXT = 1;   // image 3
constexpr int POINTER_OVER_BUTTON = 2; // image 2
constexpr int POINTER_AUTOSCROLL = 3;  // image 4, with image 5 at the live mouse position
constexpr int ANCHOR_IMAGE = 5;

// What each button does stands in BUTTON_ACTIONS (content/tables.h), row for row with the
// ButtonTable; the menu reads it.

// The per-frame mouse step (with Tab and Shift+Tab, which change pages as the plates do); draws
// the glows and, last of all, the pointer.
void updateMenu();
// The sound switch off before the reader's first frame (nothing plays yet, so nothing stops).
void startWithSoundOff();
// Wheel turns count from the wheel's position now (start-up takes it once the display is open).
void takeWheelPosition();
// Before start-up loads the first page (currentPage): the reader opens on page 1..13 instead of page 1.
void openOnPage(int page);
// The page after (direction 1) or before (-1) the given one among the pages that have a plate.
int nextPlatePage(int page, int direction);
// The boxes over the chosen page, the chosen tune and the switched-off sound.
void drawHighlights();
// The image of pointerState with its top-left pixel at (x, y); row 0 and column 0 never show it.
void drawPointer(int x, int y);
// The autoscroll anchor mark (image 5) at (x, y).
void drawAnchorMark(int x, int y);

}  // namespace korvane::reader
