// The reader font's ten colour variants and glyph text with inclusive clip rectangles, drawn
// straight into the Framebuffer.
//
// Clip rectangles are left, right, top, bottom, all inclusive. Whatever a caller passes, nothing
// is read outside the font tables or written outside the Framebuffer.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvane::render {

constexpr int GLYPH_SHEET_WIDTH = 2048;
constexpr int GLYPH_SHEET_HEIGHT = 12;
constexpr int GLYPH_WIDTH = 9;
constexpr int GLYPH_HEIGHT = 12;
constexpr int FIRST_GLYPH_CODE = 32;
constexpr int TRANSPARENT_INDEX = 0;
constexpr int PALETTE_ENTRIES = 256;
constexpr int COLOUR_VARIANT_COUNT = 10;  // 1..8 opaque, 9 and 10 transparent
constexpr int LAST_OPAQUE_VARIANT = 8;

// Variant numbers as the page markup, the ticker codes and the status panel use them.
enum ColourVariant : int {
    VARIANT_WHITE = 1,
    VARIANT_RED = 2,
    VARIANT_GREEN = 3,
    VARIANT_BLUE = 4,
    VARIANT_GREY = 5,
    VARIANT_YELLOW = 6,
    VARIANT_PURPLE = 7,
    VARIANT_CYAN = 8,
    VARIANT_PANEL_VALUE = 9,
    VARIANT_PANEL_HEADING = 10,
};

// [variant][palette index] -> 0x00RRGGBB; variant 0 exists and is all black.
extern uint32_t ColourVariantTable[COLOUR_VARIANT_COUNT + 1][PALETTE_ENTRIES];
// Palette index of every sheet pixel, element row * 2048 + column.
extern int32_t GlyphSheet[GLYPH_SHEET_HEIGHT * GLYPH_SHEET_WIDTH];

// Fills ColourVariantTable from the embedded reader font palette and loads the GlyphSheet from the
// embedded sheet. Called once at start-up, before the first frame that draws text.
void buildColourVariants();
// The same from a given palette (256 x r, g, b) and sheet (2048 x 12 indices); for fixtures.
void buildColourVariantsFrom(const uint8_t* palette, const uint8_t* sheet);

// One 9 x 12 cell from sheet columns sheetX..sheetX+8, top-left at (x, y). Variants 1..8 paint the
// whole cell (index 0 as black), 9 and 10 only the pixels whose index is not TRANSPARENT_INDEX.
void drawGlyph(int x, int y, int sheetX, int clipLeft, int clipRight, int clipTop, int clipBottom, int variant);

// One row of text with a pitch of 9 pixels; a byte below 32 leaves its cell untouched.
void drawGlyphText(int x, int y, std::string_view text, int clipLeft, int clipRight, int clipTop, int clipBottom,
                   int variant);

// drawGlyphText limited to the glyph rows whose bit is set in rowMask (bit r: row r of every
// cell), for a caller that knows the other rows get painted over in the same frame.
constexpr uint32_t ALL_GLYPH_ROWS = (1u << GLYPH_HEIGHT) - 1;
void drawGlyphTextRows(int x, int y, std::string_view text, int clipLeft, int clipRight, int clipTop,
                       int clipBottom, int variant, uint32_t rowMask);

// The columns [*from, *to) that drawGlyphText with these arguments paints in every row it draws:
// for an opaque variant and a text of glyphs only (no byte below 32), the text's width cut to the
// clip and the screen; otherwise none (*from == *to).
void glyphTextCover(int x, std::string_view text, int clipLeft, int clipRight, int variant, int* from, int* to);

// Counts the changes to how text comes out (colour variants rebuilt, drawing forms switched), so
// that a caller keeping drawn text knows when it is stale.
unsigned glyphDrawingVersion();

}  // namespace korvane::render
