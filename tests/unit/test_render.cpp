// Colour variants, glyph drawing with inclusive clip rectangles and the blended rectangle, on the
// fixture font.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../common/machine_avx2.h"
#include "render/blend.h"
#include "render/framebuffer.h"
#include "render/glyph_text.h"
#include "render/vector_paths.h"
#include "test_reader_fixture.h"

using namespace korvane::render;

namespace {

using fixture::pixel;
using fixture::SENTINEL;

// Every test runs with the processor's best drawing forms and again with the baseline ones (the
// AVX2 forms are the best wherever the machine has AVX2).
class Render : public ::testing::TestWithParam<bool> {
protected:
    // The parameter is true for the baseline run. The drawing forms are chosen before the font and
    // screen are set up, so that everything a test does afterwards runs on the forms it names.
    void SetUp() override {
        useBaselineRenderPaths(GetParam());
        // With the parameter false, AVX2 must be in use exactly where the machine has it, and with
        // true it must be off. A switch without effect fails here instead of letting both runs
        // test the same code.
        ASSERT_EQ(renderUsesAvx2(), !GetParam() && machineHasAvx2());
        fixture::installFont();
        fixture::fillScreen(SENTINEL);
    }
    // The choice of forms outlives the fixture object, so it is put back for whatever runs next in
    // this process.
    void TearDown() override { useBaselineRenderPaths(false); }
};
INSTANTIATE_TEST_SUITE_P(Paths, Render, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "baseline" : "best"; });

// --- colour variants -------------------------------------------------------------------------

struct VariantCase {
    // The cases give the palette index first, while ColourVariantTable is subscripted by variant
    // first.
    int index, variant;
    uint32_t colour;
};

TEST_P(Render, ColourVariantsRoundToNearestWithTiesToEven) {
    // Entry 7 is FC FE FC, or 252, 254, 252, in variant 1. Variant 2 keeps red and scales the
    // others by 0.7: 254 gives 177.8, so 178 (B2), and 252 gives 176.4, so 176 (B0). Variant 9
    // takes 0.8 of green, 203.2 to 203 (CB), and half of blue, 126 (7E).
    const VariantCase cases[] = {
        {7, 1, 0xFCFEFC},  {7, 2, 0xFCB2B0},  {7, 3, 0xB0FEB0}, {7, 4, 0xB0B2FC},  {7, 5, 0xB0B2B0},
        {7, 6, 0xFCFEB0},  {7, 7, 0xFCB2FC},  {7, 8, 0xB0FEFC}, {7, 9, 0xFCCB7E},  {7, 10, 0xFCFE7E},
        {0, 1, 0},         {0, 5, 0},         {0, 10, 0},       {6, 5, 0x464530},  // 0x646244 * 0.7: 70, 68.6, 47.6
        {8, 5, 0x0A0A0A},  // 0.7 * 15 is exactly 10.5 in doubles: 10, not 11
        {10, 5, 0x040404}, // 0.7 * 5 is 3.5: 4
        {9, 10, 0x0D0D06}, // 0.5 * 13 = 6.5: 6
        {9, 9, 0x0D0A06},  // 0.8 * 13 = 10.4
    };
    for (const VariantCase& c : cases)
        EXPECT_EQ(ColourVariantTable[c.variant][c.index], c.colour) << "index " << c.index << " variant " << c.variant;
}

TEST_P(Render, SheetElementZeroStaysTransparent) {
    std::vector<uint8_t> sheet = fixture::sheet();
    // The first element is spoilt on purpose: the build must overrule it with the transparent
    // index whatever the sheet holds there.
    sheet[0] = 9;
    buildColourVariantsFrom(fixture::palette().data(), sheet.data());
    EXPECT_EQ(GlyphSheet[0], TRANSPARENT_INDEX);
    // A code's glyph starts at sheet column (code - 32) * 9 + 1, so the space starts at column 1.
    // Its marker must arrive unchanged, which shows that only the first element is forced.
    EXPECT_EQ(GlyphSheet[1 * GLYPH_SHEET_WIDTH + 1], 7) << "row 1 of the space glyph";
}

// --- drawGlyph -------------------------------------------------------------------------------

struct ClipCase {
    const char* name;
    int x, y, clipLeft, clipRight, clipTop, clipBottom;
    // Both ends are inclusive. A last column below the first (1, 0) means that nothing shows, and
    // the pixel loops then run zero times.
    int firstCol, lastCol, firstRow, lastRow;  // the glyph's own columns and rows expected to show
};

TEST_P(Render, GlyphIsCutAtTheClipRectangleAndTheScreenEdge) {
    // In the first case the glyph starts at x 26 and the clip at 30, so its columns 30 - 26 = 4 to
    // 8 show. At the right screen edge it starts at 795, and column 4 is the last at x 799.
    const ClipCase cases[] = {
        {"left clip", 26, 100, 30, 799, 0, 599, 4, 8, 0, 11},
        {"right clip, inclusive", 100, 100, 0, 104, 0, 599, 0, 4, 0, 11},
        {"top and bottom clip, inclusive", 100, 100, 0, 799, 103, 105, 0, 8, 3, 5},
        {"one pixel", 100, 100, 108, 108, 111, 111, 8, 8, 11, 11},
        {"left screen edge", -5, 10, -100, 1000, -100, 1000, 5, 8, 0, 11},
        {"right screen edge", 795, 10, -100, 1000, -100, 1000, 0, 4, 0, 11},
        {"top screen edge", 10, -10, -100, 1000, -100, 1000, 0, 8, 10, 11},
        {"bottom screen edge", 10, 595, -100, 1000, -100, 1000, 0, 8, 0, 4},
        {"wholly off screen", 900, 700, -100, 1000, -100, 1000, 1, 0, 1, 0},
        {"empty clip", 100, 100, 120, 110, 0, 599, 1, 0, 1, 0},
    };
    // The bits are written lowest first: 0x4D is 0100 1101 in the usual order.
    const int code = 'M';  // bits 1011 0010: a column pattern that is not symmetric
    for (const ClipCase& c : cases) {
        fixture::fillScreen(SENTINEL);
        drawGlyph(c.x, c.y, (code - 32) * 9 + 1, c.clipLeft, c.clipRight, c.clipTop, c.clipBottom, 1);
        int changed = 0;
        // Counting over the whole screen catches pixels drawn outside the expected part, which the
        // loops below never look at. It works because variant 1 also paints the background, so
        // every visible cell pixel differs from the sentinel. The inclusive right clip, for
        // example, gives 5 * 12 = 60.
        for (uint32_t p : Framebuffer) changed += p != SENTINEL;
        const int expected = c.lastCol < c.firstCol ? 0 : (c.lastCol - c.firstCol + 1) * (c.lastRow - c.firstRow + 1);
        EXPECT_EQ(changed, expected) << c.name;
        for (int row = c.firstRow; row <= c.lastRow; ++row)
            for (int col = c.firstCol; col <= c.lastCol; ++col)
                ASSERT_EQ(pixel(c.x + col, c.y + row), fixture::glyphColour(code, row, col, 1))
                    << c.name << " row " << row << " col " << col;
    }
}

TEST_P(Render, OpaqueVariantsPaintTheCellTransparentOnesOnlyTheStrokes) {
    const int code = 'A';  // bits 1000 0010
    // The same glyph is drawn twice, 20 pixels apart. Cells are 9 wide, so the two do not touch
    // and each keeps its own variant's result.
    drawGlyph(10, 10, (code - 32) * 9 + 1, 0, 799, 0, 599, 3);
    drawGlyph(30, 10, (code - 32) * 9 + 1, 0, 799, 0, 599, 10);
    EXPECT_EQ(pixel(10 + 8, 10), 0u) << "index 0 paints black in variant 3";
    EXPECT_EQ(pixel(10 + 0, 10), ColourVariantTable[3][7]);
    EXPECT_EQ(pixel(30 + 8, 10), SENTINEL) << "index 0 leaves the picture in variant 10";
    EXPECT_EQ(pixel(30 + 0, 10), ColourVariantTable[10][7]);
    // This pixel is column 4 of row 5, whose palette index is 1 + 5 % 7 = 6.
    EXPECT_EQ(pixel(30 + 4, 15), ColourVariantTable[10][1 + 5 % 7]);
}

TEST_P(Render, SheetColumnsOutsideTheSheetReadAsBackground) {
    // A plain row * width + column read would run on into the start of the next row for columns
    // 2048 and up, and into the end of the row before for negative ones.
    drawGlyph(10, 10, 2044, 0, 799, 0, 599, 1);  // columns 2044..2052: the last four exist
    drawGlyph(40, 10, -4, 0, 799, 0, 599, 1);    // columns -4..4
    for (int col = 0; col < 9; ++col) {
        EXPECT_EQ(pixel(10 + col, 12), 0u);
        // Screen columns 0 to 3 lie left of the sheet, and column 4 is sheet column 0, which is
        // background. Column 5 is sheet column 1, where the space glyph begins, and row 2 has
        // index 1 + 2 % 7 = 3.
        EXPECT_EQ(pixel(40 + col, 12), col < 5 ? 0u : ColourVariantTable[1][1 + 2 % 7]) << col;
    }
}

// --- drawGlyphText ---------------------------------------------------------------------------

TEST_P(Render, TextKeepsItsPitchOverCodesBelow32) {
    // The literal is split because C and D are hex digits and would otherwise be taken into the
    // escapes before them. Code 7 is the third character, so its empty cell covers x 100 + 2 * 9 =
    // 118 to 126.
    drawGlyphText(100, 50, std::string("AB\x07" "C\x1F" "D", 6), 0, 799, 0, 599, 1);
    EXPECT_EQ(fixture::readText(100, 50, 6, 9), "AB.C.D");
    for (int row = 50; row < 62; ++row)
        for (int col = 118; col < 127; ++col) ASSERT_EQ(pixel(col, row), SENTINEL) << "the gap is left untouched";
}

TEST_P(Render, Code255DrawsTheBlankCellAtTheSheetsEnd) {
    // The byte must be taken as unsigned: (255 - 32) * 9 + 1 = 2008 is still in the sheet, whereas
    // a signed char would make it -1, a code below 32. Black rather than the sentinel shows that
    // the cell was painted.
    drawGlyphText(100, 50, "\xFF", 0, 799, 0, 599, 1);
    for (int row = 50; row < 62; ++row)
        for (int col = 100; col < 109; ++col) ASSERT_EQ(pixel(col, row), 0u);
}

TEST_P(Render, StatusHeadingClipShows24WholeCharactersAnd5Columns) {
    const std::string text(30, 'K');
    // The clip from 282 to 502 is inclusive and so 221 columns wide: 24 cells of 9 are 216, which
    // leaves 5.
    drawGlyphText(282, 40, text, 282, 502, 40, 55, 10);
    EXPECT_EQ(fixture::readText(282, 40, 24, 9), std::string(24, 'K'));
    // 'K' = 0x4B: row 1 is the marker on all columns; column 502 is the 25th cell's fifth.
    EXPECT_EQ(pixel(502, 41), ColourVariantTable[10][7]);
    EXPECT_EQ(pixel(503, 41), SENTINEL);
    for (int row = 40; row < 52; ++row) EXPECT_EQ(pixel(281, row), SENTINEL);
}

// --- fillBlendedRect -------------------------------------------------------------------------

uint32_t blendReference(uint32_t dst, int alpha, int red, int green, int blue) {
    const int src[3] = {red, green, blue};
    uint32_t out = 0;
    for (int ch = 0; ch < 3; ++ch) {
        const int shift = 16 - 8 * ch;
        const int d = dst >> shift & 0xFF;
        out |= static_cast<uint32_t>((src[ch] * alpha + d * (256 - alpha)) >> 8) << shift;
    }
    return out;
}

TEST_P(Render, BlendTruncatesEachChannel) {
    struct Case {
        uint32_t dst;
        int alpha;
        uint32_t colour, expected;
    };
    // In the fourth case red is (250 * 125 + 51 * 131) >> 8 = 37931 >> 8 = 148, or 0x94.
    const Case cases[] = {
        {0x000000, 100, 0x782828, 0x2E0F0F},
        {0xFFFFFF, 100, 0x782828, 0xCAABAB},  // red (120 * 100 + 255 * 156) >> 8 = 202
        {0x336699, 0, 0xFF0000, 0x336699},    // alpha 0 leaves the pixel as it was
        {0x336699, 125, 0xFA6464, 0x94657F},
        {0x0000FF, 1, 0x000000, 0x0000FE},    // 255 * 255 / 256 truncates to 254
    };
    for (const Case& c : cases) {
        // The comparison below covers all 32 bits, so the blend must also clear this byte, even at
        // alpha 0.
        Framebuffer[0] = c.dst | 0xAB000000;  // the top byte is ignored
        fillBlendedRect(0, 0, 0, 0, c.alpha, c.colour >> 16, c.colour >> 8 & 0xFF, c.colour & 0xFF);
        EXPECT_EQ(Framebuffer[0], c.expected) << std::hex << c.dst << " " << c.alpha;
    }
}

TEST_P(Render, BlendMatchesThePerChannelFormulaEverywhere) {
    // Every alpha 0..256 over a spread of destination and source values, on one row.
    const int values[] = {0, 1, 2, 127, 128, 129, 200, 254, 255};
    for (int alpha = 0; alpha <= 256; ++alpha)
        for (int s : values) {
            int i = 0;
            // The row is filled again for each alpha and source because the blend overwrites it.
            // It holds 9 * 9 = 81 pixels, one more than a multiple of eight, so a form working on
            // eight at a time also has a remainder to handle.
            for (int r : values)
                for (int g : values) Framebuffer[i++] = static_cast<uint32_t>(r << 16 | g << 8 | (255 - r));
            // The width names the last pixel's offset, hence i - 1 = 80. Source channels that
            // mostly differ from one another expose a mix-up of their order.
            fillBlendedRect(0, 0, i - 1, 0, alpha, s, 255 - s, s / 3);
            i = 0;
            for (int r : values)
                for (int g : values) {
                    const uint32_t dst = static_cast<uint32_t>(r << 16 | g << 8 | (255 - r));
                    ASSERT_EQ(Framebuffer[i++], blendReference(dst, alpha, s, 255 - s, s / 3))
                        << "alpha " << alpha << " src " << s;
                }
        }
}

TEST_P(Render, BlendCoversInclusiveRectanglesAndStopsAtTheScreen) {
    struct Case {
        int x, y, w, h, changed;
    };
    // Width and height are offsets to the last column and row: 13 and 30 cover 14 * 31 pixels, and
    // 0 and 0 cover one. From -5 with width 9 the rectangle reaches 4, leaving columns 0 to 4 on
    // the screen. Width -1 covers nothing.
    const Case cases[] = {
        {10, 10, 0, 0, 1},          {10, 10, 13, 30, 14 * 31}, {-5, -5, 9, 9, 5 * 5},
        {795, 595, 20, 20, 5 * 5},  {800, 0, 5, 5, 0},         {0, 0, 799, 599, SCREEN_PIXELS},
        {10, 10, -1, 3, 0},
    };
    for (const Case& c : cases) {
        // On black this colour at alpha 100 gives 0x2E0F0F, so every pixel covered becomes
        // non-zero and can be counted.
        fixture::fillScreen(0);
        fillBlendedRect(c.x, c.y, c.w, c.h, 100, 0x78, 0x28, 0x28);
        int changed = 0;
        for (uint32_t p : Framebuffer) changed += p != 0;
        EXPECT_EQ(changed, c.changed) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
}

}  // namespace
