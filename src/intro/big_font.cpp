// The 16 x 16 intro font and the sine-shaded scroller along row 482.
#include <algorithm>
#include <bit>
#include <cmath>

#include "content/assets.h"
#include "intro/intro_paths.h"
#include "intro/intro_scene.h"
#include "platform/platform.h"
#include "render/framebuffer.h"

namespace korvane::intro {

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
    static const uint8_t BLANK_SHEET[FONT_SHEET_WIDTH * FONT_SHEET_ROWS] = {};
    const content::EmbeddedBytes sheet = content::issueAsset(content::ASSET_INTRO_FONT_SHEET), palette = content::issueAsset(content::ASSET_INTRO_FONT_PALETTE);
    bool sheetFits = sheet.data && sheet.size >= sizeof BLANK_SHEET;
    bool paletteFits = palette.data && palette.size >= 768;
    prepareIntroFontFrom(sheetFits ? sheet.data : BLANK_SHEET, paletteFits ? palette.data : BLANK_SHEET);
}

namespace {

// A glyph row wholly inside the allowed columns is rewritten in full, the unset pixels with what
// they held; those rows of a glyph are what the two forms below write. A cut row writes its set
// pixels one by one.
constexpr uint32_t WHOLE_ROW = (1u << BIG_GLYPH_SIZE) - 1;

inline void writeCutRow(int rowStart, uint32_t bits, uint32_t colour) {
    while (bits != 0) {
        render::Framebuffer[rowStart + std::countr_zero(bits)] = colour;
        bits &= bits - 1;
    }
}

// Rows top..bottom (all on the screen) of a glyph with its top-left pixel at (x, y), every one
// wholly inside the allowed columns; row r has the set pixels masks[r].
using WriteWholeRows = void (*)(int x, int y, const uint16_t* masks, int top, int bottom, uint32_t colour);

// Four pixels at a time: lane i of a quarter takes the ink where bit i of its nibble is set.
inline void writeWholeRowBaseline(uint32_t* pixels, uint32_t bits, uint32_t colour) {
#if defined(__SSE2__)
    const __m128i lanes = _mm_setr_epi32(1, 2, 4, 8);
    const __m128i ink = _mm_set1_epi32(static_cast<int>(colour));
    for (int quarter = 0; quarter < 4; ++quarter) {
        const __m128i nibble = _mm_set1_epi32(static_cast<int>(bits >> (4 * quarter) & 0xF));
        const __m128i set = _mm_cmpeq_epi32(_mm_and_si128(nibble, lanes), lanes);
        __m128i* four = reinterpret_cast<__m128i*>(pixels + 4 * quarter);
        _mm_storeu_si128(four, _mm_or_si128(_mm_and_si128(set, ink), _mm_andnot_si128(set, _mm_loadu_si128(four))));
    }
#else
    for (int j = 0; j < BIG_GLYPH_SIZE; ++j) pixels[j] = (bits >> j & 1) != 0 ? colour : pixels[j];
#endif
}

void writeWholeRowsBaseline(int x, int y, const uint16_t* masks, int top, int bottom, uint32_t colour) {
    for (int r = top; r <= bottom; ++r)
        if (masks[r] != 0) writeWholeRowBaseline(&render::Framebuffer[(y + r) * render::SCREEN_WIDTH + x], masks[r], colour);
}

#if defined(KORVANE_AVX2_FORMS)
// Eight pixels at a time: lane i of a half takes the ink where bit i of its byte is set.
__attribute__((target("avx2"))) inline void writeWholeRowAvx2(uint32_t* pixels, uint32_t bits, uint32_t colour) {
    const __m256i lanes = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    const __m256i ink = _mm256_set1_epi32(static_cast<int>(colour));
    for (int half = 0; half < 2; ++half) {
        const __m256i byte = _mm256_set1_epi32(static_cast<int>(bits >> (8 * half) & 0xFF));
        const __m256i set = _mm256_cmpeq_epi32(_mm256_and_si256(byte, lanes), lanes);
        __m256i* eight = reinterpret_cast<__m256i*>(pixels + 8 * half);
        _mm256_storeu_si256(eight, _mm256_blendv_epi8(_mm256_loadu_si256(eight), ink, set));
    }
}

__attribute__((target("avx2"))) void writeWholeRowsAvx2(int x, int y, const uint16_t* masks, int top, int bottom,
                                                        uint32_t colour) {
    for (int r = top; r <= bottom; ++r)
        if (masks[r] != 0) writeWholeRowAvx2(&render::Framebuffer[(y + r) * render::SCREEN_WIDTH + x], masks[r], colour);
}
#endif

render::VectorForms<WriteWholeRows> writeWholeRows{writeWholeRowsBaseline, KORVANE_AVX2_FORM(writeWholeRowsAvx2)};

}  // namespace

void chooseBigGlyphForms(bool baseline) { writeWholeRows.choose(baseline); }
bool bigGlyphFormsAreAvx2() { return writeWholeRows.usesAvx2(); }

void drawBigGlyph(int x, int y, int glyph, uint32_t colour) {
    // Glyph numbers outside 1..64 (characters outside 32..95) have no place in the sheet: nothing.
    if (glyph < 1 || glyph > BIG_GLYPH_COUNT) return;
    // At the scroller's row the glyph is cut to columns 51..749; elsewhere only the screen's edges
    // cut it.
    int left = y == SCROLLER_Y ? SCROLLER_CLIP_LEFT : 0;
    int right = y == SCROLLER_Y ? SCROLLER_CLIP_RIGHT : render::SCREEN_WIDTH - 1;
    int firstColumn = left - x > 0 ? left - x : 0;
    int lastColumn = right - x < BIG_GLYPH_SIZE - 1 ? right - x : BIG_GLYPH_SIZE - 1;
    if (firstColumn > lastColumn) return;
    uint32_t clip = ((2u << lastColumn) - 1) & ~((1u << firstColumn) - 1);
    const uint16_t* masks = glyphMasks[glyph - 1];
    // The glyph's rows on the screen; rows off it are left out.
    const int top = static_cast<int>(std::max<long long>(0, -static_cast<long long>(y)));
    const int bottom = static_cast<int>(
        std::min<long long>(BIG_GLYPH_SIZE - 1, render::SCREEN_HEIGHT - 1 - static_cast<long long>(y)));
    if (clip == WHOLE_ROW) {
        writeWholeRows.inUse(x, y, masks, top, bottom, colour);
        return;
    }
    for (int r = top; r <= bottom; ++r) writeCutRow((y + r) * render::SCREEN_WIDTH + x, masks[r] & clip, colour);
}

void drawBigText(const std::string& text, int x, int y, uint32_t colour) {
    for (unsigned char c : text) {
        drawBigGlyph(x, y, static_cast<int>(c) - FIRST_BIG_CHAR + 1, colour);
        x += BIG_GLYPH_SIZE;
    }
}

void drawScroller() {
    const std::string& text = intro.introTexts.scroller;
    for (int k = 0, s = -BIG_GLYPH_SIZE; s < render::SCREEN_WIDTH; ++k, s += BIG_GLYPH_SIZE) {
        // Two waves of light and shadow run through the fixed slots; the clock is read per term.
        double a = 60.0 * std::sin((85.0 * platform::clockSeconds() + k) / 9.0);
        double g = 60.0 * std::sin((95.0 * platform::clockSeconds() + k) / 5.0) + a + 120.0;
        uint32_t grey = static_cast<uint32_t>(static_cast<int>(std::nearbyint(g)));
        uint32_t colour = grey << 16 | grey << 8 | grey;
        int position = intro.scrollIndex + k;  // 1-based; past the end the slot is empty
        int x = static_cast<int>(std::nearbyint(s + intro.scrollOffset));
        if (position >= 1 && position <= static_cast<int>(text.size()))
            drawBigGlyph(x, SCROLLER_Y, static_cast<unsigned char>(text[position - 1]) - FIRST_BIG_CHAR + 1, colour);
    }
    intro.scrollOffset -= SCROLLER_STEP;
    if (intro.scrollOffset < -BIG_GLYPH_SIZE) {
        intro.scrollOffset += BIG_GLYPH_SIZE;
        ++intro.scrollIndex;
        if (intro.scrollIndex > static_cast<int>(text.size())) intro.scrollIndex = 1;
    }
}

}  // namespace korvane::intro
