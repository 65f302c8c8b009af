#include "render/glyph_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "content/assets.h"
#include "render/framebuffer.h"

uint32_t ColourVariantTable[COLOUR_VARIANT_COUNT + 1][PALETTE_ENTRIES];
int32_t GlyphSheet[GLYPH_SHEET_HEIGHT * GLYPH_SHEET_WIDTH];

namespace {

// Cells that start at sheet column k * 9 + 1 and lie wholly inside the sheet (k = 0..226).
constexpr int CELL_COUNT = (GLYPH_SHEET_WIDTH - 1 - GLYPH_WIDTH) / GLYPH_WIDTH + 1;
constexpr int FIRST_TRANSPARENT_VARIANT = LAST_OPAQUE_VARIANT + 1;
// Marks a pixel of a transparent cell that leaves the screen as it is (colours have a zero top byte).
constexpr uint32_t KEEP_PIXEL = 0xFF000000u;

// Every variant's cells already in colour, row-major 9 x 12, so that drawing a row of a glyph is
// one copy of 36 bytes (opaque variants) or a masked copy (transparent ones, KEEP_PIXEL where the
// index is the transparent one). Variant 0 is black throughout.
constexpr int GLYPH_PIXELS = GLYPH_WIDTH * GLYPH_HEIGHT;
uint32_t ColouredCells[COLOUR_VARIANT_COUNT + 1][CELL_COUNT][GLYPH_PIXELS];

uint8_t channel(double value) { return static_cast<uint8_t>(std::nearbyint(value)); }

uint32_t rgb(int r, int g, int b) { return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b; }

// A sheet pixel; columns outside the sheet read as the background index.
int sheetIndex(int row, long long column) {
    if (column < 0 || column >= GLYPH_SHEET_WIDTH) return TRANSPARENT_INDEX;
    return GlyphSheet[row * GLYPH_SHEET_WIDTH + column] & 0xFF;
}

// The part of a rectangle that lies inside both the clip rectangle and the screen, as offsets
// from the rectangle's own top-left corner. False when nothing is left.
struct Span {
    int col0, col1, row0, row1;
};
bool clipRect(int x, int y, int width, int height, int clipLeft, int clipRight, int clipTop, int clipBottom,
              Span* span) {
    const long long left = std::max<long long>({x, clipLeft, 0});
    const long long right = std::min<long long>({static_cast<long long>(x) + width - 1, clipRight, SCREEN_WIDTH - 1});
    const long long top = std::max<long long>({y, clipTop, 0});
    const long long bottom =
        std::min<long long>({static_cast<long long>(y) + height - 1, clipBottom, SCREEN_HEIGHT - 1});
    if (left > right || top > bottom) return false;
    span->col0 = static_cast<int>(left - x);
    span->col1 = static_cast<int>(right - x);
    span->row0 = static_cast<int>(top - y);
    span->row1 = static_cast<int>(bottom - y);
    return true;
}

// The cell that starts at a sheet column, or -1 when the column is not the start of a whole cell.
int cellAt(int sheetX) {
    if (sheetX < 1 || (sheetX - 1) % GLYPH_WIDTH != 0 || (sheetX - 1) / GLYPH_WIDTH >= CELL_COUNT) return -1;
    return (sheetX - 1) / GLYPH_WIDTH;
}

// Columns col0..col1 of one cell row onto the screen row at out (the cell's column 0).
inline void putCellRow(uint32_t* out, const uint32_t* in, int col0, int col1, bool opaque) {
    if (opaque) {
        if (col0 == 0 && col1 == GLYPH_WIDTH - 1)
            std::memcpy(out, in, GLYPH_WIDTH * sizeof(uint32_t));
        else
            for (int col = col0; col <= col1; ++col) out[col] = in[col];
        return;
    }
    for (int col = col0; col <= col1; ++col) {
        const uint32_t keep = static_cast<uint32_t>(static_cast<int32_t>(in[col]) >> 31);
        out[col] = (out[col] & keep) | (in[col] & ~keep);
    }
}

}  // namespace

void buildColourVariantsFrom(const uint8_t* palette, const uint8_t* sheet) {
    for (int i = 0; i < PALETTE_ENTRIES; ++i) {
        const int r = palette[3 * i], g = palette[3 * i + 1], b = palette[3 * i + 2];
        const int r7 = channel(0.7 * r), g7 = channel(0.7 * g), b7 = channel(0.7 * b);
        ColourVariantTable[0][i] = 0;
        ColourVariantTable[VARIANT_WHITE][i] = rgb(r, g, b);
        ColourVariantTable[VARIANT_RED][i] = rgb(r, g7, b7);
        ColourVariantTable[VARIANT_GREEN][i] = rgb(r7, g, b7);
        ColourVariantTable[VARIANT_BLUE][i] = rgb(r7, g7, b);
        ColourVariantTable[VARIANT_GREY][i] = rgb(r7, g7, b7);
        ColourVariantTable[VARIANT_YELLOW][i] = rgb(r, g, b7);
        ColourVariantTable[VARIANT_PURPLE][i] = rgb(r, g7, b);
        ColourVariantTable[VARIANT_CYAN][i] = rgb(r7, g, b);
        ColourVariantTable[VARIANT_PANEL_VALUE][i] = rgb(r, channel(0.8 * g), channel(0.5 * b));
        ColourVariantTable[VARIANT_PANEL_HEADING][i] = rgb(r, g, channel(0.5 * b));
    }

    // Element 0 is the transparent index by definition and is never loaded.
    GlyphSheet[0] = TRANSPARENT_INDEX;
    for (int j = 1; j < GLYPH_SHEET_HEIGHT * GLYPH_SHEET_WIDTH; ++j) GlyphSheet[j] = sheet[j];

    for (int v = 0; v <= COLOUR_VARIANT_COUNT; ++v)
        for (int k = 0; k < CELL_COUNT; ++k)
            for (int row = 0; row < GLYPH_HEIGHT; ++row)
                for (int col = 0; col < GLYPH_WIDTH; ++col) {
                    const int idx = sheetIndex(row, k * GLYPH_WIDTH + 1 + col);
                    const bool keep = v >= FIRST_TRANSPARENT_VARIANT && idx == TRANSPARENT_INDEX;
                    ColouredCells[v][k][row * GLYPH_WIDTH + col] = keep ? KEEP_PIXEL : ColourVariantTable[v][idx];
                }
}

void buildColourVariants() {
    // The build embeds exactly 768 palette bytes and 24,576 sheet bytes.
    if (GlyphPaletteBytes.size < 3 * PALETTE_ENTRIES ||
        GlyphSheetBytes.size < static_cast<uint32_t>(GLYPH_SHEET_WIDTH * GLYPH_SHEET_HEIGHT))
        return;
    buildColourVariantsFrom(GlyphPaletteBytes.data, GlyphSheetBytes.data);
}

void drawGlyph(int x, int y, int sheetX, int clipLeft, int clipRight, int clipTop, int clipBottom, int variant) {
    if (variant < 0 || variant > COLOUR_VARIANT_COUNT) return;
    Span s;
    if (!clipRect(x, y, GLYPH_WIDTH, GLYPH_HEIGHT, clipLeft, clipRight, clipTop, clipBottom, &s)) return;
    const bool opaque = variant <= LAST_OPAQUE_VARIANT;

    if (const int cell = cellAt(sheetX); cell >= 0) {
        for (int row = s.row0; row <= s.row1; ++row)
            putCellRow(&Framebuffer[(y + row) * SCREEN_WIDTH + x], &ColouredCells[variant][cell][row * GLYPH_WIDTH],
                       s.col0, s.col1, opaque);
        return;
    }
    // Any other sheet column (not the start of a cell, or partly outside the sheet).
    const uint32_t* colours = ColourVariantTable[variant];
    for (int row = s.row0; row <= s.row1; ++row)
        for (int col = s.col0; col <= s.col1; ++col) {
            const int idx = sheetIndex(row, static_cast<long long>(sheetX) + col);
            if (opaque || idx != TRANSPARENT_INDEX) Framebuffer[(y + row) * SCREEN_WIDTH + x + col] = colours[idx];
        }
}

void drawGlyphText(int x, int y, std::string_view text, int clipLeft, int clipRight, int clipTop, int clipBottom,
                   int variant) {
    if (variant < 0 || variant > COLOUR_VARIANT_COUNT) return;
    const int firstColumn = std::max(clipLeft, 0);
    const int lastColumn = std::min(clipRight, SCREEN_WIDTH - 1);
    const long long top = std::max<long long>({clipTop, 0, y});
    const long long bottom =
        std::min<long long>({clipBottom, SCREEN_HEIGHT - 1, static_cast<long long>(y) + GLYPH_HEIGHT - 1});
    if (top > bottom || firstColumn > lastColumn) return;
    const int row0 = static_cast<int>(top - y), row1 = static_cast<int>(bottom - y);
    const bool opaque = variant <= LAST_OPAQUE_VARIANT;

    int penX = x;
    for (unsigned char code : text) {
        // Every later cell starts further right still.
        if (penX > lastColumn) break;
        if (code >= FIRST_GLYPH_CODE) {
            if (penX >= firstColumn && penX <= lastColumn - (GLYPH_WIDTH - 1)) {
                // A whole cell inside the clip: its rows straight from the coloured cell.
                uint32_t* out = &Framebuffer[(y + row0) * SCREEN_WIDTH + penX];
                const uint32_t* in = ColouredCells[variant][code - FIRST_GLYPH_CODE] + row0 * GLYPH_WIDTH;
                for (int row = row0; row <= row1; ++row, out += SCREEN_WIDTH, in += GLYPH_WIDTH) {
                    if (opaque)
                        std::memcpy(out, in, GLYPH_WIDTH * sizeof(uint32_t));
                    else
                        putCellRow(out, in, 0, GLYPH_WIDTH - 1, false);
                }
            } else {
                drawGlyph(penX, y, (code - FIRST_GLYPH_CODE) * GLYPH_WIDTH + 1, clipLeft, clipRight, clipTop,
                          clipBottom, variant);
            }
        }
        penX += GLYPH_WIDTH;
    }
}

void fillBlendedRect(int x, int y, int w, int h, int alpha, int red, int green, int blue) {
    Span s;
    if (w < 0 || h < 0) return;
    if (!clipRect(x, y, w + 1, h + 1, 0, SCREEN_WIDTH - 1, 0, SCREEN_HEIGHT - 1, &s)) return;
    // Two channels at once: red and blue share one multiply, green has its own. Each product is at
    // most 255 * 256, so the fields never carry into each other and the result per channel is
    // exactly (src * alpha + dst * (256 - alpha)) >> 8.
    const uint32_t a = static_cast<uint32_t>(alpha);
    const uint32_t keep = 256u - a;
    const uint32_t colour = rgb(red, green, blue);
    const uint32_t srcRB = (colour & 0xFF00FFu) * a;
    const uint32_t srcG = (colour & 0x00FF00u) * a;
    const int width = s.col1 - s.col0 + 1;
#if defined(__SSE2__)
    // Four pixels at a time, each channel in a 16-bit lane: the same sums (at most 65,280) and
    // the same truncating shift.
    const __m128i zero = _mm_setzero_si128();
    const __m128i keep16 = _mm_set1_epi16(static_cast<short>(keep));
    const __m128i src16 = _mm_set_epi16(0, static_cast<short>(red * alpha), static_cast<short>(green * alpha),
                                        static_cast<short>(blue * alpha), 0, static_cast<short>(red * alpha),
                                        static_cast<short>(green * alpha), static_cast<short>(blue * alpha));
    const __m128i rgbMask = _mm_set1_epi32(0x00FFFFFF);
#endif
    for (int row = s.row0; row <= s.row1; ++row) {
        uint32_t* out = &Framebuffer[(y + row) * SCREEN_WIDTH + x + s.col0];
        int i = 0;
#if defined(__SSE2__)
        for (; i + 4 <= width; i += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
            const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep16), src16);
            const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep16), src16);
            const __m128i packed = _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_and_si128(packed, rgbMask));
        }
#endif
        for (; i < width; ++i) {
            const uint32_t d = out[i];
            const uint32_t rb = (((d & 0xFF00FFu) * keep + srcRB) >> 8) & 0xFF00FFu;
            const uint32_t g = (((d & 0x00FF00u) * keep + srcG) >> 8) & 0x00FF00u;
            out[i] = rb | g;
        }
    }
}
