// The 16 x 16 intro font and the sine-shaded scroller along row 482.
#include <bit>
#include <cmath>
#include <cstring>

#include "content/assets.h"
#include "intro/hot_path.h"
#include "intro/intro_scene.h"
#include "platform/platform.h"
#include "render/framebuffer.h"

int32_t fontPixels[FONT_SHEET_WIDTH * FONT_SHEET_ROWS];
uint32_t fontPalette[256];

namespace {

// Bit j of glyphMasks[g][r] is set where pixel (j, r) of glyph g + 1 has a palette colour other
// than 0: the set pixels, found once from the prepared tables instead of every frame.
uint16_t glyphMasks[BIG_GLYPH_COUNT][BIG_GLYPH_SIZE];

void findGlyphMasks() {
    for (int g = 0; g < BIG_GLYPH_COUNT; ++g)
        for (int r = 0; r < BIG_GLYPH_SIZE; ++r) {
            uint16_t mask = 0;
            for (int j = 0; j < BIG_GLYPH_SIZE; ++j)
                if (fontPalette[fontPixels[r * FONT_SHEET_WIDTH + g * BIG_GLYPH_SIZE + j]] != 0)
                    mask = static_cast<uint16_t>(mask | 1u << j);
            glyphMasks[g][r] = mask;
        }
}

uint32_t paletteEntry(const uint8_t* palette, int i) {
    return static_cast<uint32_t>(palette[3 * i]) << 16 | static_cast<uint32_t>(palette[3 * i + 1]) << 8 |
           palette[3 * i + 2];
}

}  // namespace

void prepareIntroFontFrom(const uint8_t* sheet, const uint8_t* palette) {
    for (int i = 0; i < FONT_SHEET_WIDTH * FONT_SHEET_ROWS; ++i) fontPixels[i] = sheet[i];
    for (int i = 0; i < 256; ++i) fontPalette[i] = paletteEntry(palette, i);
    findGlyphMasks();
}

void prepareIntroFont() {
    // An asset of another size would be read past its end; a missing one leaves the font blank.
    static const uint8_t kBlank[FONT_SHEET_WIDTH * FONT_SHEET_ROWS] = {};
    bool sheetFits = IntroFontSheetBytes.data && IntroFontSheetBytes.size >= sizeof kBlank;
    bool paletteFits = IntroFontPaletteBytes.data && IntroFontPaletteBytes.size >= 768;
    prepareIntroFontFrom(sheetFits ? IntroFontSheetBytes.data : kBlank, paletteFits ? IntroFontPaletteBytes.data : kBlank);
}

namespace {

// Eight pixels of a glyph row at a time, as one vector of the compiler's own (GCC and Clang).
typedef uint32_t EightPixels __attribute__((vector_size(32)));

// A glyph row wholly inside the allowed columns: all 16 pixels are rewritten, the unset ones with
// what they held. Lane i of a half takes the ink where bit i of the half's mask byte is set.
inline void writeWholeRow(uint32_t* pixels, uint32_t bits, uint32_t colour) {
    const EightPixels lanes = {1, 2, 4, 8, 16, 32, 64, 128};
    EightPixels ink = {colour, colour, colour, colour, colour, colour, colour, colour};
    for (int half = 0; half < 2; ++half) {
        uint32_t byte = bits >> (8 * half) & 0xFF;
        EightPixels spread = {byte, byte, byte, byte, byte, byte, byte, byte};
        EightPixels mask = (EightPixels)((spread & lanes) == lanes);
        EightPixels eight;
        std::memcpy(&eight, pixels + 8 * half, sizeof eight);
        eight = (eight & ~mask) | (ink & mask);
        std::memcpy(pixels + 8 * half, &eight, sizeof eight);
    }
}

}  // namespace

INTRO_HOT_PATH void drawBigGlyph(int x, int y, int glyph, uint32_t colour) {
    // Glyph numbers outside 1..64 (characters outside 32..95) have no place in the sheet: nothing.
    if (glyph < 1 || glyph > BIG_GLYPH_COUNT) return;
    // At the scroller's row the glyph is cut to columns 51..749; elsewhere only the screen's edges
    // cut it.
    int left = y == SCROLLER_Y ? SCROLLER_CLIP_LEFT : 0;
    int right = y == SCROLLER_Y ? SCROLLER_CLIP_RIGHT : SCREEN_WIDTH - 1;
    int firstColumn = left - x > 0 ? left - x : 0;
    int lastColumn = right - x < BIG_GLYPH_SIZE - 1 ? right - x : BIG_GLYPH_SIZE - 1;
    if (firstColumn > lastColumn) return;
    bool whole = firstColumn == 0 && lastColumn == BIG_GLYPH_SIZE - 1;
    uint32_t clip = ((2u << lastColumn) - 1) & ~((1u << firstColumn) - 1);
    const uint16_t* masks = glyphMasks[glyph - 1];
    for (int r = 0; r < BIG_GLYPH_SIZE; ++r) {
        int row = y + r;
        if (row < 0 || row >= SCREEN_HEIGHT) continue;
        uint32_t bits = masks[r] & clip;
        if (bits == 0) continue;
        int rowStart = row * SCREEN_WIDTH + x;
        if (whole) {
            writeWholeRow(&Framebuffer[rowStart], bits, colour);
            continue;
        }
        while (bits != 0) {
            int j = std::countr_zero(bits);
            Framebuffer[rowStart + j] = colour;
            bits &= bits - 1;
        }
    }
}

void drawBigText(const std::string& text, int x, int y, uint32_t colour) {
    for (unsigned char c : text) {
        drawBigGlyph(x, y, static_cast<int>(c) - 31, colour);
        x += BIG_GLYPH_SIZE;
    }
}

void drawScroller() {
    const std::string& text = intro.introTexts.scroller;
    for (int k = 0, s = -BIG_GLYPH_SIZE; s < SCREEN_WIDTH; ++k, s += BIG_GLYPH_SIZE) {
        // Two waves of light and shadow run through the fixed slots; the clock is read per term.
        double a = 60.0 * std::sin((85.0 * clockSeconds() + k) / 9.0);
        double g = 60.0 * std::sin((95.0 * clockSeconds() + k) / 5.0) + a + 120.0;
        uint32_t grey = static_cast<uint32_t>(static_cast<int>(std::nearbyint(g)));
        uint32_t colour = grey << 16 | grey << 8 | grey;
        int position = intro.scrollIndex + k;  // 1-based; past the end the slot is empty
        int x = static_cast<int>(std::nearbyint(s + intro.scrollOffset));
        if (position >= 1 && position <= static_cast<int>(text.size()))
            drawBigGlyph(x, SCROLLER_Y, static_cast<unsigned char>(text[position - 1]) - 31, colour);
    }
    intro.scrollOffset -= SCROLLER_STEP;
    if (intro.scrollOffset < -BIG_GLYPH_SIZE) {
        intro.scrollOffset += BIG_GLYPH_SIZE;
        ++intro.scrollIndex;
        if (intro.scrollIndex > static_cast<int>(text.size())) intro.scrollIndex = 1;
    }
}
