// The intro's drawing steps on small fixture art: raster bars, logo, big font and the scroller.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "intro/intro_scene.h"
#include "platform/fake/fake_platform.h"
#include "render/framebuffer.h"
#include "test_intro_fixture.h"

using namespace korvane::intro;
using namespace korvane::render;

namespace {

using introtest::BACKGROUND;
using introtest::pixel;

// --- Raster bars ---------------------------------------------------------------------------------

struct BarRows {
    // Both ends are inclusive and count from the bar's top row, so the same table serves a bar at
    // any position.
    int first, last;  // rows within the bar
    uint32_t colour;
};
// The ranges join without gaps over rows 0 to 48 and mirror around row 24, which makes 49 rows in
// all. A missing range would go unnoticed by expectBar, which checks just the rows listed; the
// pixel count in the tests covers the bar's total size.
const BarRows MOVING_BAR_ROWS_SEEN[] = {
    {0, 2, 0x00AA00},   {3, 5, 0x55DD55},   {6, 8, 0x00AA00},   {9, 14, 0x55DD55},  {15, 17, 0xFFFFFF},
    {18, 20, 0x55DD55}, {21, 27, 0xFFFFFF}, {28, 30, 0x55DD55}, {31, 33, 0xFFFFFF}, {34, 39, 0x55DD55},
    {40, 42, 0x00AA00}, {43, 45, 0x55DD55}, {46, 48, 0x00AA00},
};

// Every row from `top` on follows the table over columns 50..749; columns 49 and 750 and the rows
// around the bar keep the background.
void expectBar(int top, const BarRows* rows, size_t count, int height) {
    for (size_t i = 0; i < count; ++i)
        for (int r = rows[i].first; r <= rows[i].last; ++r) {
            int row = top + r;
            EXPECT_EQ(pixel(50, row), rows[i].colour) << "row " << row;
            EXPECT_EQ(pixel(400, row), rows[i].colour) << "row " << row;
            EXPECT_EQ(pixel(749, row), rows[i].colour) << "row " << row;
            EXPECT_EQ(pixel(49, row), BACKGROUND) << "row " << row;
            EXPECT_EQ(pixel(750, row), BACKGROUND) << "row " << row;
        }
    // The rows just outside the bar are read too, so the caller must pick a top that leaves a
    // background row on the screen above and below.
    EXPECT_EQ(pixel(400, top - 1), BACKGROUND);
    EXPECT_EQ(pixel(400, top + height), BACKGROUND);
}

TEST(RasterBars, MovingBarAtTheTopAndTheBottomOfItsSwing) {
    introtest::useFixtures();
    for (int top : {45, 215}) {
        SCOPED_TRACE("t = " + std::to_string(top));
        // Each position starts from a clean background, otherwise the bar drawn at 45 would still
        // be there when the one at 215 is counted.
        introtest::fillScreen(BACKGROUND);
        drawMovingBar(top);
        expectBar(top, MOVING_BAR_ROWS_SEEN, std::size(MOVING_BAR_ROWS_SEEN), MOVING_BAR_ROWS);
        // A bar covers 700 columns, 50 to 749. Counting the untouched pixels catches stray writes
        // in places the sampled columns 49, 50, 400, 749 and 750 do not reach.
        EXPECT_EQ(introtest::countScreen(BACKGROUND), SCREEN_PIXELS - 49 * 700);
    }
}

TEST(RasterBars, StaticBandsRedThenBlue) {
    const BarRows bandA[] = {{0, 2, 0xAA0000}, {3, 6, 0xDD5555}, {7, 13, 0xFFFFFF}, {14, 17, 0xDD5555}, {18, 20, 0xAA0000}};
    const BarRows bandB[] = {{0, 2, 0x0000AA}, {3, 6, 0x5555DD}, {7, 13, 0xFFFFFF}, {14, 17, 0x5555DD}, {18, 20, 0x0000AA}};
    introtest::fillScreen(BACKGROUND);
    drawStaticBars();
    expectBar(390, bandA, std::size(bandA), STATIC_BAND_ROWS);
    expectBar(430, bandB, std::size(bandB), STATIC_BAND_ROWS);
    // Two bands of 21 rows make 42: rows 390 to 410 and 430 to 450. The 19 rows between them must
    // stay background.
    EXPECT_EQ(introtest::countScreen(BACKGROUND), SCREEN_PIXELS - 42 * 700);
}

TEST(RasterBars, RowsOffTheScreenAreLeftOut) {
    // Only the part of the bar on the screen may be drawn, and the bar must keep its own row
    // numbering when its top is cut. At -20, screen row 0 shows bar row 20, not bar row 0. The
    // pair -1, -2 stands for nothing shown, since -2 - (-1) + 1 = 0.
    struct Case {
        int top, firstShown, lastShown;
        uint32_t firstColour, lastColour;
    };
    const Case cases[] = {{580, 580, 599, 0x00AA00, 0x55DD55},  // bar rows 0..19
                          {-20, 0, 28, 0x55DD55, 0x00AA00},     // bar rows 20..48
                          {600, -1, -2, 0, 0},
                          {-49, -1, -2, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("t = " + std::to_string(c.top));
        introtest::fillScreen(BACKGROUND);
        drawMovingBar(c.top);
        int shown = c.lastShown - c.firstShown + 1;
        EXPECT_EQ(introtest::countScreen(BACKGROUND), SCREEN_PIXELS - shown * 700);
        if (shown > 0) {
            EXPECT_EQ(pixel(400, c.firstShown), c.firstColour);
            EXPECT_EQ(pixel(400, c.lastShown), c.lastColour);
        }
    }
}

// --- Logo ----------------------------------------------------------------------------------------

TEST(Logo, PreparationWidensPaletteAndIndices) {
    std::vector<uint8_t> palette(768, 0), image(LOGO_WIDTH * LOGO_IMAGE_ROWS, 0);
    // A palette entry is three bytes in the order red, green, blue, so entry 7 starts at byte 21
    // and 0x12, 0x34, 0x56 become 0x123456. Entry 255 checks the far end of the table and bytes
    // with the top bit set.
    palette[3 * 7] = 0x12, palette[3 * 7 + 1] = 0x34, palette[3 * 7 + 2] = 0x56;
    palette[3 * 255] = 0xFF, palette[3 * 255 + 1] = 0x80, palette[3 * 255 + 2] = 0x01;
    image[0] = 7, image[103999] = 255;
    prepareIntroLogoFrom(palette.data(), image.data());
    EXPECT_EQ(logoPalette[7], 0x123456u);
    EXPECT_EQ(logoPalette[255], 0xFF8001u);
    EXPECT_EQ(logoPixels[0], 7);
    EXPECT_EQ(logoPixels[103999], 255) << "indices are unsigned";
}

TEST(Logo, ImageColumnsLandOneColumnLeftAndColourZeroIsTransparent) {
    introtest::useFixtures();
    struct Case {
        int variant, screenX, screenY;
        uint32_t colour;
        const char* why;
    };
    // A screen row is 105 plus the row within the variant, so image row 5 of variant 0 shows on
    // row 110. Each variant is 65 rows high: variant 0 takes image rows 0 to 64 and variant 1 rows
    // 65 to 129, both ending on screen row 169. Transparency depends on the palette colour being
    // 0, not on the index, which is why index 4 leaves the background.
    const Case cases[] = {
        {0, 49, 110, introtest::LOGO_MARK, "image column 50 of row 5 lands on column 49"},
        {0, 49, 111, BACKGROUND, "image column 50 is transparent elsewhere"},
        {0, 50, 105, introtest::LOGO_WHITE, "image column 51 on column 50, first row 105"},
        {0, 749, 169, introtest::LOGO_WHITE, "image column 750 on column 749, last row 169"},
        {0, 750, 120, BACKGROUND, "image column 751 is never shown"},
        {0, 400, 104, BACKGROUND, "nothing above row 105"},
        {0, 400, 170, BACKGROUND, "nothing below row 169"},
        {0, 300, 130, BACKGROUND, "index 4 has palette colour 0: transparent"},
        {1, 400, 105, introtest::LOGO_RED, "variant 1 from image row 65"},
        {1, 400, 169, introtest::LOGO_RED, "variant 1 to image row 129"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        introtest::fillScreen(BACKGROUND);
        // drawLogo takes the variant from the shared intro state rather than as an argument, so it
        // has to be set before the call and put back after the loop for later tests.
        intro.alternativeTextActive = c.variant;
        drawLogo(LOGO_X, LOGO_Y);
        EXPECT_EQ(pixel(c.screenX, c.screenY), c.colour);
    }
    intro.alternativeTextActive = 0;
}

TEST(Logo, PositionsOffTheScreenWriteOnlyOnTheScreen) {
    introtest::useFixtures();
    // The positions push the logo over the left edge, over the right and bottom edges together,
    // over the top edge, and to an x beyond the screen width.
    for (auto [x, y] : {std::pair{-400, 0}, {500, 560}, {50, -30}, {900, 100}}) {
        introtest::fillScreen(BACKGROUND);
        drawLogo(x, y);  // a write outside the Framebuffer fails under the address sanitizer
        if (x == 500) {
            EXPECT_EQ(pixel(799, 599), introtest::LOGO_WHITE);
            EXPECT_EQ(pixel(0, 560), BACKGROUND) << "a cut row does not run on into the next one";
        }
    }
}

// --- Big font ------------------------------------------------------------------------------------

struct Span {
    int first, last;  // screen columns set in the glyph's rows; first > last: none
};

// The columns set in screen row `row`.
Span setColumns(int row) {
    // The start values are chosen so that the first set pixel replaces both ends. In a row without
    // any, last stays -1, which is what callers test for.
    Span span{SCREEN_WIDTH, -1};
    // Only pure green counts, so the text must be drawn in 0x00FF00. The result is the outermost
    // pair of columns and says nothing about holes between them; the callers that care also count
    // pixels.
    for (int x = 0; x < SCREEN_WIDTH; ++x)
        if (pixel(x, row) == 0x00FF00) span.first = std::min(span.first, x), span.last = std::max(span.last, x);
    return span;
}

TEST(BigFont, CentredLinesAndALineOf44Characters) {
    // The expected x is half of what 16-pixel characters leave of 800 columns: 44 characters take
    // 704, leaving 96, so the line starts at 48. Fifty characters fill the screen exactly, and an
    // empty line starts in the middle.
    const std::pair<int, int> centred[] = {{44, 48}, {41, 72}, {50, 0}, {1, 392}, {0, 400}};
    for (auto [length, x] : centred) EXPECT_EQ(centredLineX(length), x) << length << " characters";

    introtest::useFixtures();
    introtest::fillScreen(0);
    drawBigText(std::string(44, '!'), 48, 370, 0x00FF00);
    // The line is 16 rows high, so 370 and 385 are its first and last rows. On the scroller's row
    // the same text would be cut to columns 51 to 749.
    for (int row : {370, 385}) {
        Span s = setColumns(row);
        EXPECT_EQ(s.first, 48);
        EXPECT_EQ(s.last, 751) << "row 370 is not clipped";
    }
    EXPECT_EQ(setColumns(369).last, -1);
    EXPECT_EQ(setColumns(386).last, -1);
}

TEST(BigFont, GlyphsAreCutAtTheScrollerRowAndAtTheScreenEdges) {
    introtest::useFixtures();
    struct Case {
        int x, y;
        Span span;
        int firstRow, lastRow;
    };
    // The narrower window of columns 51 to 749 applies only when y is exactly 482, which the cases
    // at 481 and 483 pin down. At x = 40 the glyph covers 40 to 55, so five columns survive there,
    // while one row higher all sixteen do. Elsewhere just the screen edges cut. A span or row pair
    // of -1 means nothing may be drawn.
    const Case cases[] = {
        {40, 482, {51, 55}, 482, 497},    // glyph columns 11..15
        {740, 482, {740, 749}, 482, 497}, // glyph columns 0..9
        {34, 482, {-1, -1}, -1, -1},      // wholly left of column 51
        {750, 482, {-1, -1}, -1, -1},
        {40, 481, {40, 55}, 481, 496},    // any other row: no scroller clip
        {740, 483, {740, 755}, 483, 498},
        {790, 100, {790, 799}, 100, 115}, // screen edges only
        {-8, 100, {0, 7}, 100, 115},
        {300, 590, {300, 315}, 590, 599},
        {300, -10, {300, 315}, 0, 5},
        {-16, 100, {-1, -1}, -1, -1},
        {800, 100, {-1, -1}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("x = " + std::to_string(c.x) + ", y = " + std::to_string(c.y));
        introtest::fillScreen(0);
        // Glyph numbers are the character code minus 31, so the space is 1 and '!' is 2.
        drawBigGlyph(c.x, c.y, '!' - 31, 0x00FF00);
        int rows = c.firstRow < 0 ? 0 : c.lastRow - c.firstRow + 1;
        int columns = c.span.first < 0 ? 0 : c.span.last - c.span.first + 1;
        // The fixture's '!' is a solid block, so the count must equal the full visible rectangle;
        // at x = 40, y = 482 that is 16 rows of 5 columns, or 80 pixels.
        EXPECT_EQ(introtest::countScreen(0x00FF00), rows * columns);
        if (rows > 0) {
            Span s = setColumns(c.firstRow);
            EXPECT_EQ(s.first, c.span.first);
            EXPECT_EQ(s.last, c.span.last);
            EXPECT_EQ(setColumns(c.lastRow).first, c.span.first);
        }
    }
}

TEST(BigFont, EveryCharacterAdvancesAndOnlyTheSheetsRangeIsDrawn) {
    introtest::useFixtures();
    struct Case {
        std::string text;
        Span span;
    };
    // Text starts at x = 100 and each character moves on 16 pixels whether it is drawn or not, so
    // the mark's position shows how many came before it: two give 132. Codes 32 to 95 have glyphs.
    // Bytes from 0x80 up may be negative as char, and they too must be skipped without reading the
    // sheet.
    const Case cases[] = {
        {"!", {100, 115}},
        {" !", {116, 131}},              // the space is blank and advances
        {"^_!", {132, 147}},             // 94 and 95: blank glyphs
        {"`!", {116, 131}},              // 96 would be read past the sheet's last glyph
        {"a!", {116, 131}},
        {std::string("\x1F!"), {116, 131}},  // 31 would be read before the first glyph
        {std::string("\xFF!"), {116, 131}},
        {std::string("\x80\x81!"), {132, 147}},
        {"#", {-1, -1}},                 // its index has palette colour 0: nothing is set
        {"", {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        introtest::fillScreen(0);
        drawBigText(c.text, 100, 200, 0x00FF00);
        int columns = c.span.first < 0 ? 0 : c.span.last - c.span.first + 1;
        EXPECT_EQ(introtest::countScreen(0x00FF00), columns * 16);
        if (columns > 0) {
            Span s = setColumns(200);
            EXPECT_EQ(s.first, c.span.first);
            EXPECT_EQ(s.last, c.span.last);
        }
    }
}

// --- Scroller ------------------------------------------------------------------------------------

// Left edge of the scroller's marker ('!') in row 482, or -1.
int markerX() {
    // The scan stops at the first lit column, so the screen must be black beforehand and the text
    // may hold one visible mark. It gives the visible edge, so a mark cut by the scroller's window
    // would report 51.
    for (int x = 0; x < SCREEN_WIDTH; ++x)
        if (pixel(x, SCROLLER_Y) != 0) return x;
    return -1;
}

TEST(Scroller, OffsetsCycleAndTheTextStepsOnOneCharacter) {
    introtest::useFixtures();
    // Shading depends on the clock, and a fixed time keeps the mark's grey the same in each run
    // and above 0, without which markerX could not find it.
    korvane::platform::fakeSetClock(0.0);
    resetIntroScene();
    // Slot k shows the character at 1-based position scrollIndex + k, so with index 1 the mark
    // sits in slot 19. The 80 characters are long enough that the index does not wrap within these
    // frames.
    intro.introTexts.scroller = std::string(19, ' ') + "!" + std::string(60, ' ');  // '!' at position 20
    struct Step {
        double offsetAfter;
        int indexAfter;
        int markerDrawnAt;  // slot 19 at -16 + 16 * 19 = 288, then 2 pixels less per frame
    };
    // Each frame draws first and then moves the offset by -2, so the mark is drawn where the
    // previous frame's offset put it. Once the offset has reached -16, the next frame raises the
    // index and starts again from 0: the mark moves to slot 18 at -16 + 16 * 18 = 272, two pixels
    // on from 274, and the text glides without a jump.
    const Step steps[] = {
        {-2, 1, 288},  {-4, 1, 286},  {-6, 1, 284},  {-8, 1, 282},  {-10, 1, 280}, {-12, 1, 278},
        {-14, 1, 276}, {-16, 1, 274}, {-2, 2, 272},  {-4, 2, 270},  {-6, 2, 268},  {-8, 2, 266},
        {-10, 2, 264}, {-12, 2, 262}, {-14, 2, 260}, {-16, 2, 258}, {-2, 3, 256},  {-4, 3, 254},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        introtest::fillScreen(0);
        drawScroller();
        EXPECT_EQ(markerX(), steps[i].markerDrawnAt);
        EXPECT_EQ(intro.scrollOffset, steps[i].offsetAfter);
        EXPECT_EQ(intro.scrollIndex, steps[i].indexAfter);
    }
}

TEST(Scroller, IndexWrapsToTheStartOnTheSameFrame) {
    introtest::useFixtures();
    resetIntroScene();
    intro.introTexts.scroller = std::string(61, ' ') + "ABCDEFGHI";  // 70 characters
    struct Case {
        int index;
        double offset;
        int indexAfter;
        double offsetAfter;
    };
    // The index runs from 1 to the text length, and only an offset of -16 moves it. From 69 it may
    // still reach 70, the last character; from 70 the step would give 71, so it becomes 1 and that
    // same frame already leaves the offset at -2.
    const Case cases[] = {{70, -16, 1, -2}, {69, -16, 70, -2}, {70, -14, 70, -16}, {1, -16, 2, -2}};
    for (const Case& c : cases) {
        intro.scrollIndex = c.index;
        intro.scrollOffset = c.offset;
        drawScroller();
        EXPECT_EQ(intro.scrollIndex, c.indexAfter) << "from " << c.index << ", " << c.offset;
        EXPECT_EQ(intro.scrollOffset, c.offsetAfter) << "from " << c.index << ", " << c.offset;
    }
}

TEST(Scroller, PositionsPastTheEndDrawNothing) {
    introtest::useFixtures();
    korvane::platform::fakeSetClock(0.0);
    resetIntroScene();
    intro.introTexts.scroller = std::string(61, ' ') + "!!!!!";  // 66 characters
    // Slot 7 shows position 59 + 7 = 66, the last character. Later slots must stay empty rather
    // than wrap round to the start of the text or read beyond it.
    intro.scrollIndex = 59;  // slots 3..7 hold the marks, at x = 32 .. 96; slots 8.. lie past the end
    introtest::fillScreen(0);
    drawScroller();
    Span lit{SCREEN_WIDTH, -1};
    int count = 0;
    for (int x = 0; x < SCREEN_WIDTH; ++x)
        if (pixel(x, SCROLLER_Y) != 0) lit.first = std::min(lit.first, x), lit.last = std::max(lit.last, x), ++count;
    EXPECT_EQ(lit.first, 51) << "slot 3 (32..47) is cut away, slot 4 (48..63) is cut at 51";
    EXPECT_EQ(lit.last, 111);
    // An unbroken run from 51 to 111 is 61 columns: 13 left of slot 4 and 16 for each of slots 5
    // to 7.
    EXPECT_EQ(count, 111 - 51 + 1);
}

TEST(Scroller, SlotShadingFollowsTheSlotAndTheClock) {
    introtest::useFixtures();
    resetIntroScene();
    // With the index at 1, 51 marks fill slots 0 to 50, so each slot tested has something lit to
    // read.
    intro.introTexts.scroller = std::string(51, '!');
    struct Case {
        double clock;
        int slot;
        uint32_t grey;
    };
    // g = 60 sin((95 T + k) / 5) + 60 sin((85 T + k) / 9) + 120, rounded.
    const Case cases[] = {{0.0, 7, 221}, {0.0, 19, 135}, {0.0, 46, 78}, {1.25, 7, 122}, {1.25, 19, 218}, {1.25, 46, 124}};
    for (const Case& c : cases) {
        korvane::platform::fakeSetClock(c.clock);
        intro.scrollIndex = 1;
        // drawScroller moves the offset on each call, so without this reset later cases would be
        // drawn two pixels further left each time.
        intro.scrollOffset = 0.0;
        introtest::fillScreen(0);
        drawScroller();
        // The sample lies 8 pixels into the slot, well away from its neighbours, which have their
        // own grey; slot 7 is read at column 104.
        int x = -16 + 16 * c.slot + 8;
        EXPECT_EQ(pixel(x, SCROLLER_Y), c.grey << 16 | c.grey << 8 | c.grey) << "T = " << c.clock << ", slot " << c.slot;
    }
}

}  // namespace
