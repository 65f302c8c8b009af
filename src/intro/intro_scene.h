// The intro's scene: its state, its prepared tables and the drawing steps of one frame. The core
// only needs intro.h; tests and benchmarks drive the single steps through this header.
#pragma once

#include <cstdint>
#include <string>

#include "content/content.h"
#include "intro/intro.h"

namespace korvane::intro {

// --- Layout ------------------------------------------------------------------------------------
constexpr int LOGO_WIDTH = 800;          // image columns
constexpr int LOGO_VARIANT_ROWS = 65;    // rows 0..64 variant 0, rows 65..129 variant 1
constexpr int LOGO_IMAGE_ROWS = 2 * LOGO_VARIANT_ROWS;
constexpr int LOGO_FIRST_COLUMN = 50;    // image columns 50..750 are drawn
constexpr int LOGO_LAST_COLUMN = 750;
constexpr int LOGO_X = 50;               // screen position of the logo
constexpr int LOGO_Y = 105;
constexpr int LOGO_COLUMN_SHIFT = 51;    // drawn at x, image column c lands on screen column x - 51 + c

constexpr int BAR_LEFT = 50;             // every bar row covers columns 50..749
constexpr int BAR_RIGHT = 749;
constexpr int MOVING_BAR_ROWS = 49;
constexpr int STATIC_BAND_ROWS = 21;
constexpr int BAND_A_TOP = 390;
constexpr int BAND_B_TOP = 430;

constexpr int FONT_SHEET_WIDTH = 1024;
constexpr int FONT_SHEET_ROWS = 16;
constexpr int BIG_GLYPH_SIZE = 16;
constexpr int BIG_GLYPH_COUNT = 64;      // character codes 32..95, glyph numbers 1..64
constexpr int FIRST_BIG_CHAR = content::INTRO_FIRST_CHAR;  // glyph 1

constexpr int SCROLLER_Y = 482;          // the one row at which big glyphs are clipped
constexpr int SCROLLER_CLIP_LEFT = 51;   // visible scroller columns 51..749
constexpr int SCROLLER_CLIP_RIGHT = 749;
constexpr int SCROLLER_STEP = 2;         // pixels per frame

constexpr double BAR_START_Y = 70.0;
// The moving bar's top row swings as BAR_SWING_CENTRE + BAR_SWING_REACH sin(BAR_SWING_RATE T),
// T the clock in seconds: rows 45..215.
constexpr double BAR_SWING_CENTRE = 130.0;
constexpr double BAR_SWING_REACH = 85.0;
constexpr double BAR_SWING_RATE = 4.0;   // radians per second

struct IntroLine {
    int y;
    uint32_t colour;
};
// Top row and colour of lines 1..5 (element 0 unused).
constexpr IntroLine INTRO_LINES[content::INTRO_LINE_COUNT + 1] = {
    {0, 0}, {185, 0xFFFFFF}, {370, 0xFFFFFF}, {394, 0x000000}, {434, 0x000000}, {524, 0xFFFFFF},
};

// --- Prepared tables (filled once at start-up) --------------------------------------------------
extern uint32_t logoPalette[256];
extern int32_t logoPixels[LOGO_WIDTH * LOGO_IMAGE_ROWS];
extern int32_t fontPixels[FONT_SHEET_WIDTH * FONT_SHEET_ROWS];
extern uint32_t fontPalette[256];

// The same preparations from any palette (256 x r, g, b) and index image of the asset's size;
// prepareIntroLogo and prepareIntroFont pass the compiled-in assets.
void prepareIntroLogoFrom(const uint8_t* palette, const uint8_t* image);
void prepareIntroFontFrom(const uint8_t* sheet, const uint8_t* palette);

// --- Scene state ---------------------------------------------------------------------------------
// Everything the intro keeps from one frame to the next, in one place; resetIntroScene gives the
// values a fresh intro starts from, and beginIntro calls it. Beside each field: the step that
// writes it (every other step only reads it).
struct IntroScene {
    double barY = BAR_START_Y;          // composeIntroFrame: top row of the moving bar, before rounding
    double previousBarY = BAR_START_Y;  // composeIntroFrame: barY of the previous frame
    int32_t barInFront = 0;             // composeIntroFrame: 1 when barY grew in this frame
    int drawnBarTop = 0;                // composeIntroFrame: the bar's top row as drawn, for clearIntroFrame
    int32_t alternativeTextActive = 0;  // pollHiddenSwitch: 1 for good once J, Q and X were held together;
                                        // it also picks the logo's variant (0 normal, 1 alternative)
    int32_t scrollIndex = 1;            // drawScroller (pollHiddenSwitch puts it back to 1): 1-based text
                                        // position of the character in slot 0
    double scrollOffset = 0.0;          // drawScroller (pollHiddenSwitch puts it back to 0): pixel offset
                                        // of every slot, 0, then -2 .. -16
    content::IntroTextSet introTexts;            // pollHiddenSwitch: the texts shown now, the normal set, later the
                                        // alternative
};
extern IntroScene intro;

// --- Drawing steps of one frame, in the order a frame calls them ------------------------------
void drawStaticBars();
void drawMovingBar(int top);
void drawLogo(int x, int y);
void drawLogoAndText();
void drawBigText(const std::string& text, int x, int y, uint32_t colour);
void drawBigGlyph(int x, int y, int glyph, uint32_t colour);
void drawScroller();

// x of a line of `length` characters centred on the screen.
int centredLineX(int length);

}  // namespace korvane::intro
