#include "render/glyph_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "content/assets.h"
#include "render/framebuffer.h"
#include "render/vector_paths.h"

namespace korvane::render {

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

// Copies the rows in rowMask (bit r: glyph row r) of whole opaque cells: cell i from cells[i] to
// column columns[i] of the screen rows from the cell's top row `top`. Writing the frame is what a
// text line costs (three stores per 36-byte cell row with SSE2), so the AVX2 form copies with
// 32-byte stores (render/vector_paths.h).
using CopyWholeCells = void (*)(const uint32_t* const*, const int*, int, uint32_t*, uint32_t);

void copyWholeCellsBaseline(const uint32_t* const* cells, const int* columns, int count, uint32_t* top,
                         uint32_t rowMask) {
    for (int i = 0; i < count; ++i)
        for (uint32_t rows = rowMask; rows != 0; rows &= rows - 1) {
            const int row = __builtin_ctz(rows);
            std::memcpy(top + row * SCREEN_WIDTH + columns[i], cells[i] + row * GLYPH_WIDTH,
                        GLYPH_WIDTH * sizeof(uint32_t));
        }
}

#if defined(KORVANE_AVX2_FORMS)
__attribute__((target("avx2"))) void copyWholeCellsAvx2(const uint32_t* const* cells, const int* columns, int count,
                                                         uint32_t* top, uint32_t rowMask) {
    for (int i = 0; i < count; ++i)
        for (uint32_t rows = rowMask; rows != 0; rows &= rows - 1) {
            const int row = __builtin_ctz(rows);
            uint32_t* out = top + row * SCREEN_WIDTH + columns[i];
            const uint32_t* in = cells[i] + row * GLYPH_WIDTH;
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in)));
            out[8] = in[8];
        }
}
#endif

// The same for transparent cells: KEEP_PIXEL leaves the screen pixel as it is.
void copyWholeTransparentCells(const uint32_t* const* cells, const int* columns, int count, uint32_t* top,
                               uint32_t rowMask) {
    for (int i = 0; i < count; ++i)
        for (uint32_t rows = rowMask; rows != 0; rows &= rows - 1) {
            const int row = __builtin_ctz(rows);
            uint32_t* out = top + row * SCREEN_WIDTH + columns[i];
            const uint32_t* in = cells[i] + row * GLYPH_WIDTH;
#if defined(__SSE2__)
            for (int half = 0; half < 8; half += 4) {
                const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + half));
                const __m128i keep = _mm_srai_epi32(c, 31);
                __m128i* o = reinterpret_cast<__m128i*>(out + half);
                _mm_storeu_si128(o, _mm_or_si128(_mm_and_si128(keep, _mm_loadu_si128(o)), _mm_andnot_si128(keep, c)));
            }
            putCellRow(out, in, 8, 8, false);
#else
            putCellRow(out, in, 0, GLYPH_WIDTH - 1, false);
#endif
        }
}

VectorForms<CopyWholeCells> copyWholeCells{copyWholeCellsBaseline, KORVANE_AVX2_FORM(copyWholeCellsAvx2)};

}  // namespace

namespace {
unsigned drawingVersion = 0;
}  // namespace

unsigned glyphDrawingVersion() { return drawingVersion; }

void buildColourVariantsFrom(const uint8_t* palette, const uint8_t* sheet) {
    ++drawingVersion;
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
    const content::EmbeddedBytes palette = content::issueAsset(content::ASSET_READER_FONT_PALETTE), sheet = content::issueAsset(content::ASSET_READER_FONT_SHEET);
    if (palette.size < 3 * PALETTE_ENTRIES || sheet.size < static_cast<uint32_t>(GLYPH_SHEET_WIDTH * GLYPH_SHEET_HEIGHT))
        return;
    buildColourVariantsFrom(palette.data, sheet.data);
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
    drawGlyphTextRows(x, y, text, clipLeft, clipRight, clipTop, clipBottom, variant, ALL_GLYPH_ROWS);
}

void drawGlyphTextRows(int x, int y, std::string_view text, int clipLeft, int clipRight, int clipTop,
                       int clipBottom, int variant, uint32_t rowMask) {
    if (variant < 0 || variant > COLOUR_VARIANT_COUNT) return;
    const int firstColumn = std::max(clipLeft, 0);
    const int lastColumn = std::min(clipRight, SCREEN_WIDTH - 1);
    const long long top = std::max<long long>({clipTop, 0, y});
    const long long bottom =
        std::min<long long>({clipBottom, SCREEN_HEIGHT - 1, static_cast<long long>(y) + GLYPH_HEIGHT - 1});
    if (top > bottom || firstColumn > lastColumn) return;
    const int row0 = static_cast<int>(top - y), row1 = static_cast<int>(bottom - y);
    // The glyph rows to draw: inside the clip and asked for.
    rowMask &= ((2u << row1) - 1) & ~((1u << row0) - 1);
    if (rowMask == 0) return;
    const bool opaque = variant <= LAST_OPAQUE_VARIANT;

    // Whole cells inside the clip are gathered and copied together; a cell cut by the clip goes
    // through drawGlyph, one row at a time when rows are left out.
    constexpr int MAX_WHOLE = SCREEN_WIDTH / GLYPH_WIDTH + 1;  // whole cells that fit one row
    const uint32_t* cells[MAX_WHOLE];
    int columns[MAX_WHOLE];
    int count = 0;
    const bool everyRow = rowMask == (((2u << row1) - 1) & ~((1u << row0) - 1));
    int penX = x;
    for (unsigned char code : text) {
        // Every later cell starts further right still.
        if (penX > lastColumn) break;
        if (code >= FIRST_GLYPH_CODE) {
            const int sheetX = (code - FIRST_GLYPH_CODE) * GLYPH_WIDTH + 1;
            if (penX >= firstColumn && penX <= lastColumn - (GLYPH_WIDTH - 1) && count < MAX_WHOLE) {
                cells[count] = ColouredCells[variant][code - FIRST_GLYPH_CODE] + row0 * GLYPH_WIDTH;
                columns[count++] = penX;
            } else if (everyRow) {
                drawGlyph(penX, y, sheetX, clipLeft, clipRight, clipTop, clipBottom, variant);
            } else {
                for (uint32_t rows = rowMask; rows != 0; rows &= rows - 1) {
                    const int row = y + __builtin_ctz(rows);
                    drawGlyph(penX, y, sheetX, clipLeft, clipRight, row, row, variant);
                }
            }
        }
        penX += GLYPH_WIDTH;
    }
    // Counted from the first row inside the clip: y itself may lie above the screen.
    if (count == 0) return;
    uint32_t* firstRow = &Framebuffer[(y + row0) * SCREEN_WIDTH];
    if (opaque)
        copyWholeCells.inUse(cells, columns, count, firstRow, rowMask >> row0);
    else
        copyWholeTransparentCells(cells, columns, count, firstRow, rowMask >> row0);
}

void glyphTextCover(int x, std::string_view text, int clipLeft, int clipRight, int variant, int* from, int* to) {
    *from = *to = 0;
    if (variant < 0 || variant > LAST_OPAQUE_VARIANT) return;
    for (unsigned char code : text)
        if (code < FIRST_GLYPH_CODE) return;
    const long long left = std::max<long long>({x, clipLeft, 0});
    const long long right = std::min<long long>(
        {static_cast<long long>(x) + static_cast<long long>(text.size()) * GLYPH_WIDTH, static_cast<long long>(clipRight) + 1,
         SCREEN_WIDTH});
    if (left >= right) return;
    *from = static_cast<int>(left);
    *to = static_cast<int>(right);
}

void chooseGlyphForms(bool baseline) {
    ++drawingVersion;
    copyWholeCells.choose(baseline);
}
bool glyphFormsAreAvx2() { return copyWholeCells.usesAvx2(); }

}  // namespace korvane::render
