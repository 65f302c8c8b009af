// The page viewer: the shown page's text in a fixed viewport, 12 pixels per line, with smooth pixel
// scrolling, heading bars in place of the heading tags, the scroll thumb and the reader's keys.
#pragma once

#include <cstdint>
#include <string>

namespace korvane::reader {

// Widths and heights of rectangles on the screen count as the ButtonTable and fillBlendedRect count
// them: x, y, w, h covers columns x..x+w and rows y..y+h, both ends inclusive, (w + 1) x (h + 1)
// pixels. So VIEW_WIDTH 728 spans 729 columns and THUMB_WIDTH 13 draws 14. Sizes of images and
// cells (SCREEN_WIDTH, GLYPH_WIDTH, LINE_HEIGHT) count pixels.
constexpr int VIEW_X = 24;         // text is clipped to columns 24..752
constexpr int VIEW_Y = 169;        // and rows 169..555
constexpr int VIEW_WIDTH = 728;    // 729 columns
constexpr int VIEW_HEIGHT = 386;   // 387 rows
constexpr int LINE_HEIGHT = 12;
constexpr int VISIBLE_LINES = 33;  // the last scroll position is PageLineCount - 33
constexpr int TEXT_INDENT = 5;     // text starts at column 29
constexpr int PAGE_VIEW_LINES = 5001;  // lines 0..5000 are ever shown
constexpr int THUMB_X = 765;
constexpr int THUMB_TOP = 126;
constexpr int THUMB_WIDTH = 13;   // as fillBlendedRect takes them: the thumb covers 14 x 31 pixels
constexpr int THUMB_HEIGHT = 30;
constexpr int THUMB_ALPHA = 70;
constexpr uint32_t THUMB_COLOUR = 0xFA6464;
constexpr int THUMB_TRAVEL = VIEW_HEIGHT + 8;  // 394 rows from the first to the last position
constexpr int KEY_SCROLL_STEP = 3;             // pixels per frame while Up or Down is held
constexpr int SCREEN_LINES = VISIBLE_LINES - 1;  // 32: the lines the viewport shows whole; Page Up/Down move by it
constexpr int PAGE_KEY_REPEAT_DELAY = 30;       // frames Page Up/Down are held before they repeat
constexpr int PAGE_KEY_REPEAT_PERIOD = 8;      // then a screen every 8 frames
constexpr unsigned COLOUR_PHASE_STEP = 14;   // colourPhase's advance per reader frame

// The last scroll position of the shown page (0 for a page that fits the viewport).
int lastScrollLine();
// Copies page 1..13 out of the PageStore into PageView (displayedPage then names it), finds its
// end tag and puts the scroll at line 1, offset 1.
void loadPage(int page);
// Draws the lines from firstLine down to the first one below the viewport, without any cache:
// every glyph pixel from the GlyphSheet and the ColourVariantTable, the rainbow worked out anew.
void drawPage(int firstLine);
// The same over the background of the viewport's rows (VIEW_Y..VIEW_Y + VIEW_HEIGHT), each line's
// rows of it copied just before the line is drawn on them; the frame's form, which draws from the
// coloured cells, the kept lines and the kept rainbow row and gives back what drawPage would draw.
void drawPageOnBackground(int firstLine);
// The thumb, when the page is long enough to scroll; drawScrollThumbAt puts it where it stands
// for the given scroll line.
void drawScrollThumb();
void drawScrollThumbAt(int line);
// The thumb's offset below THUMB_TOP for the current scrollLine (0..394).
int scrollThumbOffset();
// Blends colour (0xRRGGBB) at alpha over the thumb's rectangle where it stands for the given
// scroll line: the thumb itself, and the menu's glow over it.
void blendOverThumb(int line, int alpha, uint32_t colour);
// Up and Down scroll, Page Up and Page Down a screen (repeating while held), Home and End to the
// top and the bottom (not during a transition); Left and Right set the ticker speed.
void pollReaderKeys();
// The only ways other modules move the page. scrollTo(line) puts scrollLine at the line; beyond
// either end it stops there with pixelOffset 0. scrollTo(line, offset) puts scrollLine at the line
// clamped to 0..lastScrollLine() and pixelOffset at the offset.
void scrollTo(long long line);
void scrollTo(long long line, int offset);
// One frame of scrolling up or down by 3 pixels, as the keys and the scroll arrows do it.
void scrollUpStep();
void scrollDownStep();

}  // namespace korvane::reader
