// The page viewer: loading, line placement, clipping, heading bars, the scroll thumb and the keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_reader_fixture.h"

using namespace korvane::content;
using namespace korvane::platform;
using namespace korvane::reader;

namespace {

using fixture::pixel;
using fixture::readText;
using fixture::SENTINEL;

constexpr int TEXT_X = VIEW_X + TEXT_INDENT;  // 29

class PageViewer : public fixture::ReaderTest {
protected:
    // The fill has to come first. Several tests draw twice, and pixels left from the first frame
    // would otherwise pass as output of the second.
    void drawFresh() {
        fixture::fillScreen(SENTINEL);
        drawPage(reader.scrollLine);
    }
};

TEST_F(PageViewer, LoadPageFindsTheEndTagAndStartsAtLineOneOffsetOne) {
    fixture::setPage(5, fixture::numberedLines(100));
    PageStore[300][5] = "<END>";  // a second end tag further down does not count
    loadPage(5);
    EXPECT_EQ(reader.PageLineCount, 101);
    EXPECT_EQ(reader.scrollLine, 1);
    EXPECT_EQ(reader.pixelOffset, 1);
    EXPECT_EQ(reader.PageView[100].substr(0, 5), "L0100");
    EXPECT_EQ(reader.PageView[300], "<END>") << "lines below the end tag are copied too";

    PageStore[101][5].clear();
    PageStore[300][5].clear();
    loadPage(5);
    EXPECT_EQ(reader.PageLineCount, 1) << "a page without an end tag";
}

TEST_F(PageViewer, FreshlyLoadedLongPageShowsOnlyTheLastRowOfLineOne) {
    fixture::setPage(5, fixture::numberedLines(100));
    showPage(5);
    drawFresh();
    // Line 1 is drawn at y = 158: only its glyph row 11 lies in the clip, at row 169.
    EXPECT_EQ(pixel(TEXT_X, 168), SENTINEL);
    EXPECT_EQ(pixel(TEXT_X, 169), fixture::glyphColour('L', 11, 0, 1));
    EXPECT_EQ(readText(TEXT_X, 170, 5, 9), "L0002");
    // The viewport ends at row 555: line 34 at y = 566 is not reached, line 33's successor shows
    // only its top rows.
    EXPECT_EQ(readText(TEXT_X, 542, 5, 9), "L0033");
    EXPECT_EQ(pixel(TEXT_X, 555), fixture::glyphColour('L', 1, 0, 1)) << "line 34's row 1";
    EXPECT_EQ(pixel(TEXT_X, 556), SENTINEL);
    EXPECT_EQ(pixel(TEXT_X - 1, 175), SENTINEL) << "text starts at column 29";
}

TEST_F(PageViewer, LastScrollPositionPutsTheLastLineAtRows541To552) {
    fixture::setPage(5, fixture::numberedLines(100));
    showPage(5);
    reader.scrollLine = reader.PageLineCount - VISIBLE_LINES;
    reader.pixelOffset = 0;
    drawFresh();
    EXPECT_EQ(readText(TEXT_X, 541, 5, 9), "L0100");
    EXPECT_EQ(pixel(TEXT_X, 552), fixture::glyphColour('L', 11, 0, 1));
    for (int row = 553; row <= 556; ++row) EXPECT_EQ(pixel(TEXT_X, row), SENTINEL) << row;
}

TEST_F(PageViewer, ShortPageStartsLineOneAtTheViewportTop) {
    fixture::setPage(2, fixture::numberedLines(20));
    showPage(2);
    updateMenu();  // forces the scroll of a page that fits to 0, 0
    EXPECT_EQ(reader.scrollLine, 0);
    EXPECT_EQ(reader.pixelOffset, 0);
    drawFresh();
    EXPECT_EQ(readText(TEXT_X, 169, 5, 9), "L0001");
    EXPECT_EQ(pixel(TEXT_X, 168), SENTINEL);
}

TEST_F(PageViewer, LongLinesAreCutAfterColumn752) {
    // Characters are 9 columns apart, so the 80th starts at 29 + 79 * 9 = 740 and the 81st at 749.
    // The shorter line shows that nothing is drawn after the last character, the longer one where
    // the clip cuts.
    fixture::setPage(2, {std::string(80, 'W'), std::string(81, 'W')});
    showPage(2);
    reader.scrollLine = 0;
    reader.pixelOffset = 0;
    drawFresh();
    // Row 1 of every cell is the marker: the 80th character ends at column 748 (its spacer
    // column is index 0, black); the 81st shows columns 749..752 only.
    EXPECT_EQ(pixel(747, 170), fixture::glyphColour('W', 1, 7, 1));
    EXPECT_EQ(pixel(748, 170), fixture::glyphColour('W', 1, 8, 1));
    EXPECT_EQ(pixel(749, 170), SENTINEL);
    // Row 182 is glyph row 1 of the second line, which starts at row 181. Column 752 is column 3
    // of the 81st character, the last one inside the clip.
    EXPECT_EQ(pixel(752, 182), fixture::glyphColour('W', 1, 3, 1));
    EXPECT_EQ(pixel(753, 182), SENTINEL);
}

TEST_F(PageViewer, LinesUseTheirColourVariants) {
    fixture::setPage(2, {"AAAA", "BBBB", "CCCC"});
    // The colour table is indexed by line, then by page, like PageStore. Two different values make
    // a mix-up of lines or indices show.
    LineColourTable[2][2] = 3;
    LineColourTable[3][2] = 8;
    showPage(2);
    reader.scrollLine = 0;
    reader.pixelOffset = 0;
    drawFresh();
    for (int line = 1; line <= 3; ++line) {
        int variant = 0;
        EXPECT_EQ(fixture::readCell(TEXT_X, 157 + 12 * line, &variant), 'A' + line - 1);
        EXPECT_EQ(variant, LineColourTable[line][2]);
    }
}

// --- heading bars ------------------------------------------------------------------------------

uint32_t rgb(int r, int g, int b) { return static_cast<uint32_t>(r << 16 | g << 8 | b); }

// Checks each heading tag by its position on the page: line n holds tag n, so the loops can use
// the heading number as the line number. Tags 1 to 6 draw a rule one row high, tags 7 to 13 a bar
// seven rows high. Both cover 727 columns, k = 0 to 726.
TEST_F(PageViewer, HeadingRulesAndBarsSpanColumns25To751) {
    const std::vector<std::string> lines = {"<H1>", "<H2>", "<H3>", "<H4>", "<H5>", "<H6>",  "<H7>",
                                            "<H8>", "<H9>", "<H10>", "<H11>", "<H12>", "<H13>"};
    fixture::setPage(2, lines);
    showPage(2);
    reader.scrollLine = 0;
    reader.pixelOffset = 0;
    // Only the sixth heading's expected colours depend on this phase. It is set before the drawing
    // because the colours are worked out from it at draw time.
    reader.colourPhase = 14;
    drawFresh();
    auto lineTop = [](int line) { return 157 + 12 * line; };

    struct RuleCase {
        int line;
        // The plain ramp starts at 1 and gains 1 per column, so k = 249 is the first to reach 250.
        // It stays there through the middle and has fallen to 2 by k = 726.
        uint32_t first, at249, last;  // pixels k = 0, 249, 726 of row y + 6
    };
    const RuleCase rules[] = {
        {1, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
        {2, rgb(1, 1, 1), rgb(250, 250, 250), rgb(2, 2, 2)},
        {3, rgb(1, 0, 0), rgb(250, 0, 0), rgb(2, 0, 0)},
        {4, rgb(0, 1, 0), rgb(0, 250, 0), rgb(0, 2, 0)},
        {5, rgb(0, 0, 1), rgb(0, 0, 250), rgb(0, 0, 2)},
        {6, rgb(128, 130, 127), 0, rgb(248, 224, 209)},  // t = k + 14
    };
    for (const RuleCase& r : rules) {
        const int row = lineTop(r.line) + 6;
        EXPECT_EQ(pixel(25, row), r.first) << "H" << r.line;
        // The 0 in the sixth row of the table is only a filler, so the middle column is not
        // compared for that heading.
        if (r.line != 6) {
            EXPECT_EQ(pixel(25 + 249, row), r.at249) << "H" << r.line;
        }
        EXPECT_EQ(pixel(751, row), r.last) << "H" << r.line;
        EXPECT_EQ(pixel(24, row), SENTINEL) << "H" << r.line;
        EXPECT_EQ(pixel(752, row), SENTINEL) << "H" << r.line;
        EXPECT_EQ(pixel(100, row - 1), SENTINEL) << "one row only, H" << r.line;
        EXPECT_EQ(pixel(100, row + 1), SENTINEL) << "one row only, H" << r.line;
    }
    EXPECT_EQ(pixel(25 + 300, lineTop(2) + 6), rgb(250, 250, 250)) << "the ramp holds at 250";

    const uint32_t barColour[7][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    // Brightness of the bar's rows from top to bottom. The bar fills rows y + 3 to y + 9 of the
    // twelve-row line, which leaves rows y + 2 and y + 10 untouched.
    const int levels[7] = {50, 100, 150, 200, 150, 100, 50};
    for (int bar = 0; bar < 7; ++bar) {
        const int y = lineTop(7 + bar);
        EXPECT_EQ(pixel(100, y + 2), SENTINEL) << "H" << 7 + bar;
        EXPECT_EQ(pixel(100, y + 10), SENTINEL) << "H" << 7 + bar;
        for (int i = 0; i < 7; ++i) {
            const int v = levels[i];
            const uint32_t want = rgb(v * barColour[bar][0], v * barColour[bar][1], v * barColour[bar][2]);
            EXPECT_EQ(pixel(25, y + 3 + i), want) << "H" << 7 + bar << " row " << i;
            EXPECT_EQ(pixel(751, y + 3 + i), want);
            EXPECT_EQ(pixel(752, y + 3 + i), SENTINEL);
        }
    }
}

TEST_F(PageViewer, RainbowFollowsTheColourPhase) {
    fixture::setPage(2, {"<H6>"});
    showPage(2);
    reader.scrollLine = 0;
    reader.pixelOffset = 0;
    reader.colourPhase = 14000;
    drawFresh();
    EXPECT_EQ(pixel(25 + 100, 169 + 6), rgb(134, 2, 249));
    // Changing the phase alone, without loading the page again, must change the next frame. At
    // phase 14 the first column has the same colour as in the heading table above.
    reader.colourPhase = 14;
    drawFresh();
    EXPECT_EQ(pixel(25, 169 + 6), rgb(128, 130, 127));
}

// Headings are clipped one row tighter than text at both ends. Text reaches rows 169 and 555, but
// a rule or bar appears only on rows 170 to 554.
TEST_F(PageViewer, HeadingsAtTheViewportEdge) {
    fixture::setPage(2, std::vector<std::string>(40, "<H1>"));
    showPage(2);
    fixture::setPage(3, std::vector<std::string>(40, "<H7>"));
    // The scroll values are set after showPage because loading a page resets them.
    reader.pixelOffset = 6;
    reader.scrollLine = 1;  // line 1 at y = 163: its rule would sit on row 169, the viewport's top
    drawFresh();
    EXPECT_EQ(pixel(100, 169), SENTINEL);
    EXPECT_EQ(pixel(100, 181), 0xFFFFFFu);

    reader.scrollLine = 0;
    reader.pixelOffset = 8;  // line 32's rule would sit on row 157 + 8 + 384 + 6 = 555, the bottom
    drawFresh();
    EXPECT_EQ(pixel(100, 555), SENTINEL);
    EXPECT_EQ(pixel(100, 543), 0xFFFFFFu);

    // A seven-row bar across the top edge keeps the rows below row 169 only.
    showPage(3);
    reader.scrollLine = 1;
    reader.pixelOffset = -6;  // line 1 at y = 151 (rows 154..160, all above); line 2 at 163: rows 166..172
    drawFresh();
    for (int row = 166; row <= 169; ++row) EXPECT_EQ(pixel(100, row), SENTINEL) << row;
    EXPECT_EQ(pixel(100, 170), rgb(150, 0, 0));
    EXPECT_EQ(pixel(100, 172), rgb(50, 0, 0));
}

TEST_F(PageViewer, NearlyTagsAreText) {
    // A heading tag has to match the whole line exactly. A space before or after it, a number
    // outside 1 to 13 or a small letter makes the line ordinary text.
    fixture::setPage(2, {" <H1>", "<H14>", "<H0>", "<h1>", "<H1> "});
    showPage(2);
    reader.scrollLine = 0;
    reader.pixelOffset = 0;
    drawFresh();
    EXPECT_EQ(readText(TEXT_X, 169, 5, 9), " <H1>");
    EXPECT_EQ(readText(TEXT_X, 181, 5, 9), "<H14>");
    EXPECT_EQ(readText(TEXT_X, 193, 4, 9), "<H0>");
    EXPECT_EQ(readText(TEXT_X, 205, 4, 9), "<h1>");
    EXPECT_EQ(readText(TEXT_X, 217, 5, 9), "<H1> ");
}

// --- scroll thumb ------------------------------------------------------------------------------

TEST_F(PageViewer, ThumbSitsAtTheRoundedOffset) {
    struct Case {
        // Here offset is the expected distance of the thumb from THUMB_TOP in rows. The value -2
        // is a marker meaning that no thumb is expected.
        int lines, scroll, offset;
    };
    const Case cases[] = {
        {426, 100, 100},  // 394 / 394 rows per line
        {100, 1, 6},      // 394 / 68 = 5.79
        {100, 68, 394},   // the last position: the thumb's bottom at row 550
        {100, 0, 0},
        {33, 1, 394},     // 33 lines: PageLineCount 34 still scrolls, by one line
        {32, 0, -2},      // a page that fits shows no thumb
    };
    for (const Case& c : cases) {
        fixture::setPage(2, fixture::numberedLines(c.lines));
        showPage(2);
        reader.scrollLine = c.scroll;
        fixture::fillScreen(SENTINEL);
        drawScrollThumb();
        if (c.offset == -2) {
            // The whole buffer is searched, since a misplaced thumb could be anywhere. ASSERT_EQ
            // leaves the test at the first wrong pixel instead of reporting thousands.
            for (uint32_t p : korvane::render::Framebuffer) ASSERT_EQ(p, SENTINEL) << "no thumb for " << c.lines << " lines";
            continue;
        }
        const int top = THUMB_TOP + c.offset;
        // The thumb colour (250, 100, 100) is mixed with the background 0x12, 0x34, 0x56 at
        // weights 70 and 186, which add up to 256. The shift cuts off the fraction, so the result
        // is (81, 65, 89).
        const uint32_t blended = rgb((250 * 70 + 0x12 * 186) >> 8, (100 * 70 + 0x34 * 186) >> 8, (100 * 70 + 0x56 * 186) >> 8);
        EXPECT_EQ(pixel(765, top), blended) << c.lines << " lines at " << c.scroll;
        EXPECT_EQ(pixel(778, top + 30), blended);
        EXPECT_EQ(pixel(764, top), SENTINEL);
        EXPECT_EQ(pixel(779, top), SENTINEL);
        EXPECT_EQ(pixel(765, top - 1), SENTINEL);
        EXPECT_EQ(pixel(765, top + 31), SENTINEL);
    }
}

// --- keys --------------------------------------------------------------------------------------

TEST_F(PageViewer, HeldDownScrollsThreePixelsAFrameAndALineEveryFourFrames) {
    fixture::setPage(2, fixture::numberedLines(100));
    showPage(2);
    reader.scrollLine = 10;
    reader.pixelOffset = 0;
    fixture::keyDown(VK_DOWN);
    fakeTakeIn();
    const int expectedOffsets[] = {-3, -6, -9, -12, -3, -6};
    const int expectedLines[] = {10, 10, 10, 10, 11, 11};
    for (int frame = 0; frame < 6; ++frame) {
        pollReaderKeys();
        EXPECT_EQ(reader.pixelOffset, expectedOffsets[frame]) << frame;
        EXPECT_EQ(reader.scrollLine, expectedLines[frame]) << frame;
    }
    fixture::keyUp(VK_DOWN);
    fixture::keyDown(VK_UP);
    fakeTakeIn();
    // Starting from -6, six frames of +3 end at exactly 12, which is still within range. The
    // seventh reaches 15, so the line goes back to 10 and the offset becomes 3.
    for (int frame = 0; frame < 6; ++frame) pollReaderKeys();
    EXPECT_EQ(reader.scrollLine, 11) << "18 pixels back up: line 11 moved down by 12";
    EXPECT_EQ(reader.pixelOffset, 12);
    pollReaderKeys();
    EXPECT_EQ(reader.scrollLine, 10);
    EXPECT_EQ(reader.pixelOffset, 3);
}

TEST_F(PageViewer, ScrollKeysStopAtBothEndsAndWaitForTheTransition) {
    fixture::setPage(2, fixture::numberedLines(100));
    showPage(2);
    struct Case {
        const char* name;
        int key, line, offset, transition, wantLine, wantOffset;
    };
    const Case cases[] = {
        {"Up at the top", VK_UP, 0, 0, TRANSITION_IDLE, 0, 0},
        {"Down at the bottom", VK_DOWN, 68, 0, TRANSITION_IDLE, 68, 0},
        {"Down during a transition", VK_DOWN, 10, 0, TRANSITION_CLOSING, 10, 0},
        {"Up during a transition", VK_UP, 10, 0, TRANSITION_OPENING, 10, 0},
        {"Up a line", VK_UP, 10, 12, TRANSITION_IDLE, 9, 3},
    };
    for (const Case& c : cases) {
        reader.scrollLine = c.line;
        reader.pixelOffset = c.offset;
        reader.transitionState = c.transition;
        fixture::keyDown(c.key);
        fakeTakeIn();
        pollReaderKeys();
        fixture::keyUp(c.key);
        fakeTakeIn();
        EXPECT_EQ(reader.scrollLine, c.wantLine) << c.name;
        EXPECT_EQ(reader.pixelOffset, c.wantOffset) << c.name;
        // A key not asked during the transition keeps its pressed-since bit for later.
        keyState(VK_UP);
        // Asking for both keys uses up a leftover bit, so that a press ignored in one case cannot
        // scroll the page in the next.
        keyState(VK_DOWN);
    }
    reader.transitionState = TRANSITION_IDLE;
}

TEST_F(PageViewer, TickerKeysChangeTheSpeedOncePerPressWithinLimits) {
    struct Step {
        const char* what;
        int key;       // 0: none
        bool down;     // press (true) or release (false)
        bool tap;      // press and release between two frames
        int polls;
        int speed;     // after the polls
    };
    // The steps build on each other, starting from speed -1. Ten polls with Left held change the
    // speed once, and a new press counts only after a poll has seen the key up. A tap that is over
    // before the poll changes nothing.
    const Step steps[] = {
        {"hold Left", VK_LEFT, true, false, 10, -2},
        {"release Left", VK_LEFT, false, false, 1, -2},
        {"press Left again", VK_LEFT, true, false, 3, -3},
        {"release", VK_LEFT, false, false, 1, -3},
        {"a tap between two frames", VK_LEFT, true, true, 2, -3},
        {"hold Right", VK_RIGHT, true, false, 5, -2},
        {"release Right", VK_RIGHT, false, false, 1, -2},
    };
    for (const Step& s : steps) {
        if (s.tap) {
            fixture::keyDown(s.key);
            fixture::keyUp(s.key);
        } else if (s.down) {
            fixture::keyDown(s.key);
        } else {
            fixture::keyUp(s.key);
        }
        fakeTakeIn();
        for (int i = 0; i < s.polls; ++i) pollReaderKeys();
        EXPECT_EQ(reader.tickerSpeed, s.speed) << s.what;
    }

    // From -2, three presses reach -5 and the other seven must have no effect. Each round also
    // polls with the key up, so that the next press counts as a new one.
    for (int press = 0; press < 10; ++press) {
        fixture::keyDown(VK_LEFT);
        fakeTakeIn();
        pollReaderKeys();
        fixture::keyUp(VK_LEFT);
        fakeTakeIn();
        pollReaderKeys();
    }
    EXPECT_EQ(reader.tickerSpeed, -5);
    // Going from -5 to 5 takes ten presses, so the last two test the upper limit.
    for (int press = 0; press < 12; ++press) {
        fixture::keyDown(VK_RIGHT);
        fakeTakeIn();
        pollReaderKeys();
        fixture::keyUp(VK_RIGHT);
        fakeTakeIn();
        pollReaderKeys();
    }
    EXPECT_EQ(reader.tickerSpeed, 5);
}

}  // namespace
