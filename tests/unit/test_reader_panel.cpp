// The status panel and the bottom ticker, read back from the Framebuffer with the fixture font.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "content/issue_data.h"
#include "test_reader_fixture.h"

using namespace korvane::content;
using namespace korvane::platform;
using namespace korvane::reader;
using namespace korvane::render;

namespace {

using fixture::pixel;
using fixture::readCell;
using fixture::readText;
using fixture::SENTINEL;

// --- status panel ------------------------------------------------------------------------------

class StatusPanel : public fixture::ReaderTest {
protected:
    // The base class sets up first, then the shared tables are changed. The tune entry is saved
    // before it is overwritten so that TearDown can put it back for later tests.
    void SetUp() override {
        fixture::ReaderTest::SetUp();
        savedTune = TuneTable[2];
        TuneTable[2].title = "Fixture Tune";
        TuneTable[2].composer = "Nobody";
        korvane::music::currentTune = 2;
        // The page number selects the title the panel shows: page 4 gives "Group Of The Month."
        reader.currentPage = 4;
        IssueHeading = "FIXTURE 9";
        korvane::platform::fakeSetTimeOfDay({7, 5, 9});
        fixture::fillScreen(SENTINEL);
    }
    void TearDown() override {
        TuneTable[2] = savedTune;
        IssueHeading = IssueHeadingText;
        fixture::ReaderTest::TearDown();
    }
    TuneEntry savedTune;
    // The text of one panel line, variant checked on its first cell.
    static std::string line(int x, int y, int count, int variant) {
        int v = 0;
        readCell(x, y, &v);
        EXPECT_EQ(v, variant) << "at " << x << ", " << y;
        return readText(x, y, count, 9);
    }
};

TEST_F(StatusPanel, NamesTheIssueThePageTheTuneAndTheTime) {
    drawStatusPanel();
    EXPECT_EQ(line(282, 40, 9, 10), "FIXTURE 9");
    EXPECT_EQ(line(266, 61, 8, 10), "VIEWING:");
    EXPECT_EQ(line(266, 74, 19, 9), "Group Of The Month.");
    EXPECT_EQ(line(266, 87, 15, 10), "MODULE PLAYING:");
    EXPECT_EQ(line(266, 101, 12, 9), "Fixture Tune");
    EXPECT_EQ(line(266, 114, 12, 10), "COMPOSED BY:");
    EXPECT_EQ(line(266, 127, 6, 9), "Nobody");
    EXPECT_EQ(line(266, 141, 21, 10), "SYSTEM TIME: 07:05:09");
    // The box's bottom row is 150: the time line loses glyph rows 10 and 11.
    EXPECT_EQ(pixel(266, 150), ColourVariantTable[10][1 + 9 % 7]);
    EXPECT_EQ(pixel(266, 151), SENTINEL);
}

TEST_F(StatusPanel, SoundOffReplacesTitleAndComposer) {
    reader.soundOff = 1;
    drawStatusPanel();
    EXPECT_EQ(line(266, 101, 22, 9), "Sound is switched off.");
    // The scan covers the rows between the end of the title line (101 to 112) and the start of the
    // time line at 141. Both the composer caption and the name would fall inside it.
    for (int y = 113; y <= 140; ++y)
        for (int x = 266; x <= 511; ++x) ASSERT_EQ(pixel(x, y), SENTINEL) << x << ", " << y;
    EXPECT_EQ(line(266, 141, 21, 10), "SYSTEM TIME: 07:05:09");
}

TEST_F(StatusPanel, TransparentTextLeavesThePanelBetweenTheStrokes) {
    drawStatusPanel();
    // 'V' = 0x56: bit 0 clear, so column 0 of the cell's top row keeps the picture.
    EXPECT_EQ(pixel(266, 61), SENTINEL);
    // Bit 1 of 0x56 is set, so column 1 of the same row is drawn. The two checks together show
    // that only the strokes are written.
    EXPECT_EQ(pixel(267, 61), ColourVariantTable[10][7]);
}

TEST_F(StatusPanel, LongValuesAreCutAtColumn511) {
    TuneTable[2].title = std::string(30, 'T');
    IssueHeading = std::string(30, 'H');
    drawStatusPanel();
    EXPECT_EQ(readText(266, 101, 27, 9), std::string(27, 'T'));
    // The 28th character starts at 266 + 27 * 9 = 509, which leaves columns 509 to 511 for it. Row
    // 102 is glyph row 1, the marker row, so a missing pixel there means clipping and not a gap in
    // the letter.
    EXPECT_EQ(pixel(266 + 27 * 9 + 2, 102), ColourVariantTable[9][7]) << "the 28th shows columns 0..2";
    EXPECT_EQ(pixel(512, 102), SENTINEL);
    EXPECT_EQ(readText(282, 40, 24, 9), std::string(24, 'H'));
    // The heading has a tighter limit than the other lines. Its 25th character starts at 282 + 24
    // * 9 = 498 and is cut after column 502.
    EXPECT_EQ(pixel(502, 41), ColourVariantTable[10][7]);
    EXPECT_EQ(pixel(503, 41), SENTINEL);
}

TEST_F(StatusPanel, TimeHasLeadingZeros) {
    const struct {
        TimeOfDay time;
        const char* text;
    } cases[] = {{{0, 0, 0}, "00:00:00"}, {{23, 59, 59}, "23:59:59"}, {{12, 7, 3}, "12:07:03"}};
    for (const auto& c : cases) {
        korvane::platform::fakeSetTimeOfDay(c.time);
        // The text is transparent, so without a new fill the strokes of the previous time would
        // stay visible between the new ones and spoil the reading.
        fixture::fillScreen(SENTINEL);
        drawStatusPanel();
        // "SYSTEM TIME: " is 13 characters long, so the digits start at column 266 + 117 = 383.
        EXPECT_EQ(readText(266 + 13 * 9, 141, 8, 9), c.text);
    }
}

// --- ticker ------------------------------------------------------------------------------------

class Ticker : public fixture::ReaderTest {
protected:
    void SetUp() override {
        fixture::ReaderTest::SetUp();
        savedText = TickerText;
        fixture::fillScreen(SENTINEL);
    }
    void TearDown() override {
        TickerText = savedText;
        fixture::ReaderTest::TearDown();
    }
    // Draws text at column 100 in white and returns what shows of its first n cells, with each
    // cell's variant as a digit ('.' where nothing is drawn).
    static std::string drawAndRead(std::string_view text, int n) {
        fixture::fillScreen(SENTINEL);
        // Drawing leaves the last colour it met in tickerColour, so each call has to start again
        // from 1 or the cases would affect each other.
        reader.tickerColour = 1;
        drawTickerText(100, TICKER_Y, text, TICKER_CLIP_LEFT, TICKER_CLIP_RIGHT, TICKER_CLIP_TOP, TICKER_CLIP_BOTTOM);
        std::string shown;
        for (int i = 0; i < n; ++i) {
            int v = 0;
            const int code = readCell(100 + 8 * i, TICKER_Y, &v);
            // A drawn cell adds two characters to the result and an empty one adds a single dot,
            // so the string can be longer than n.
            shown += code < 0 ? std::string(".") : std::string(1, static_cast<char>(code)) + std::to_string(v);
        }
        return shown;
    }
    std::string savedText;
};

TEST_F(Ticker, ColourCodesAreHiddenAndColourWhatFollows) {
    struct Case {
        const char* text;
        int cells;
        const char* shown;
        int colourAfter;
    };
    // A hidden code still takes up its three cells, which is why dots stand between the letters.
    // In the \x05 case the literal is split because the hex escape would otherwise take in the B
    // as another digit.
    const Case cases[] = {
        {"AB{R}CD{G}EF", 12, "A1B1...C2D2...E3F3", 3},
        {"A{X}B", 5, "A1...B1", 1},            // a brace pair around another letter: hidden, no colour
        {"A{{}B", 5, "A1...B1", 1},            // around a brace
        {"AB{R}", 5, "A1B1...", 1},            // in the last three characters: hidden, colours nothing
        {"A{R", 3, "A1{1R1", 1},               // no closing brace inside the text: shown
        {"A\x05" "B", 3, "A1 1B1", 1},         // below 32: the space's cell
        {"{W}{C}X", 7, "......X8", 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drawAndRead(c.text, c.cells), c.shown) << c.text;
        EXPECT_EQ(reader.tickerColour, c.colourAfter) << c.text;
    }
}

TEST_F(Ticker, TheWindowEndsWhereTheGivenTextEnds) {
    // The closing brace lies beyond the text handed over: the brace is not a pair.
    const std::string longer = "A{R}";
    // substr only shortens the view, and the closing brace still follows directly in memory. Code
    // that looked past the given length would find it and hide the pair.
    EXPECT_EQ(drawAndRead(std::string_view(longer).substr(0, 3), 3), "A1{1R1");
}

TEST_F(Ticker, FirstStepAtSpeedMinusOneHappensOnTheFirstFrame) {
    TickerText = std::string(101, ' ') + "{W}Scroll text restarts!";
    EXPECT_EQ(reader.tickerX, 0);
    EXPECT_EQ(reader.tickerStart, 0);
    drawTicker();
    // The frame is drawn first and the step comes after it. Position 0 means an empty window, so
    // this frame shows nothing. The step then takes x from 0 to -1, which wraps to 7 and moves the
    // start to character 1.
    EXPECT_EQ(reader.tickerX, 7);
    EXPECT_EQ(reader.tickerStart, 1);
    for (uint32_t p : Framebuffer) ASSERT_EQ(p, SENTINEL) << "the first window is empty";
    for (int frame = 0; frame < 100; ++frame) {
        drawTicker();
        ASSERT_GE(reader.tickerX, 0);
        ASSERT_LE(reader.tickerX, 7);
    }
    // The start moves on frames 1, 9, 17 and so on. Of the 101 frames drawn, frame 97 brings it to
    // 13, and the next move would come on frame 105.
    EXPECT_EQ(reader.tickerStart, 13) << "one character per 8 frames";
}

TEST_F(Ticker, SpeedZeroStandsStillUntilAKeyIsPressed) {
    TickerText = "ABCDEFGH";
    reader.tickerStart = 3;
    reader.tickerX = 4;
    reader.tickerSpeed = 0;
    for (int frame = 0; frame < 20; ++frame) drawTicker();
    EXPECT_EQ(reader.tickerX, 4);
    EXPECT_EQ(reader.tickerStart, 3);
    fixture::keyDown(korvane::platform::VK_RIGHT);
    korvane::platform::fakeTakeIn();
    pollReaderKeys();
    // The press raises the speed from 0 to 1, and x runs 5, 6, 7, 8 and then 9. A value of 8 is
    // still allowed when moving right, so only the fifth frame steps back.
    for (int frame = 0; frame < 5; ++frame) drawTicker();
    EXPECT_EQ(reader.tickerX, 1) << "4 + 5 = 9 > 8: one step back";
    EXPECT_EQ(reader.tickerStart, 2);
}

TEST_F(Ticker, StartWrapsAroundBothWays) {
    TickerText = "ABC{R";
    reader.tickerSpeed = -5;
    reader.tickerStart = 4;
    reader.tickerX = 2;
    // Character positions count from 1, so 4 is the brace. The text ends before a closing brace
    // could follow, so the base colour stays at 1.
    drawTicker();  // x -3: the code test at character 4 finds "{R" and nothing after it
    EXPECT_EQ(reader.tickerStart, 5);
    EXPECT_EQ(reader.tickerBaseColour, 1);
    EXPECT_EQ(reader.tickerX, 5);
    // The first of these frames only takes x from 5 to 0, which is not yet a step. The second
    // reaches -5, wraps to 3 and moves past character 5 to position 0.
    drawTicker();
    drawTicker();
    EXPECT_EQ(reader.tickerStart, 0) << "past the last character the window is empty";
    EXPECT_EQ(reader.tickerX, 3);
    drawTicker();
    EXPECT_EQ(reader.tickerStart, 1);

    reader.tickerSpeed = 5;
    reader.tickerX = 4;
    drawTicker();
    // The two directions differ: moving left passes through the empty position 0, while moving
    // right goes from character 1 straight to character 5.
    EXPECT_EQ(reader.tickerStart, 5) << "moving right, character 1 steps back to the last";
    EXPECT_EQ(reader.tickerX, 1);
}

TEST_F(Ticker, ACodeLeavingOnTheLeftSetsTheWindowsStartColour) {
    TickerText = "{P}ABCDEFGH";
    reader.tickerStart = 1;
    reader.tickerX = 0;
    drawTicker();
    EXPECT_EQ(reader.tickerStart, 2);
    // The brace at character 1 leaves the window in this step, so its colour is kept as the base.
    // Without that, the letters after it would lose their colour once the code is out of the
    // window.
    EXPECT_EQ(reader.tickerBaseColour, 7);
    reader.tickerStart = 4;  // window "ABCDEFGH" placed at 7: 'C' lands at 23, 'D' at 31
    drawTicker();
    int v = 0;
    EXPECT_EQ(readCell(31, TICKER_Y, &v), 'D');
    // The window starts behind the code, so variant 7 can only come from the base colour saved
    // earlier.
    EXPECT_EQ(v, 7);
    for (int y = TICKER_Y; y < TICKER_Y + 12; ++y) EXPECT_EQ(pixel(23, y), SENTINEL) << "left of column 24";
}

TEST_F(Ticker, WindowIs97CharactersCutAfterColumn753) {
    std::string text;
    // The text is longer than the window, so its end cannot be what limits the output.
    // Neighbouring letters differ, so a shift by one character would show.
    for (int i = 0; i < 200; ++i) text += static_cast<char>('A' + i % 26);
    TickerText = text;
    reader.tickerStart = 1;
    reader.tickerX = 0;
    reader.tickerSpeed = 0;
    drawTicker();
    // Cells from x = 0 with pitch 8: column 753 is column 1 of cell 94 (at 752).
    EXPECT_EQ(readText(24, TICKER_Y, 91, 8), text.substr(3, 91));
    // Row TICKER_Y + 1 is the marker row, so a pixel there can be missing only because of
    // clipping. Column 753 is the last one drawn, in a cell that would otherwise go on to the
    // right.
    EXPECT_NE(pixel(753, TICKER_Y + 1), SENTINEL);
    EXPECT_EQ(pixel(754, TICKER_Y + 1), SENTINEL);
    for (int x = 0; x < 24; ++x) EXPECT_EQ(pixel(x, TICKER_Y + 1), SENTINEL);
}

}  // namespace
