// The menu, the page transition and the pointer, driven through the fake platform frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "../common/machine_avx2.h"
#include "reader/background.h"
#include "test_reader_fixture.h"

using namespace korvane::content;
using namespace korvane::core;
using namespace korvane::music;
using namespace korvane::platform;
using namespace korvane::reader;
using namespace korvane::render;

namespace {

using fixture::pixel;
using fixture::SENTINEL;

// Drives the menu step by step: a helper moves the mouse or button in the fake platform and takes
// the events in, then updateMenu or a whole readerFrame reacts to them. The results are read from
// the shared reader state, ButtonTable, the recorded player calls and the pixels in Framebuffer.
// updateMenu alone leaves the blinds where they are, so tests that need the transition to advance
// call readerFrame or drawTransition. Since the state is global, cases that start a page change
// put it back with resetReaderState before the next click.
class Menu : public fixture::ReaderTest {
protected:
    // A press and release that the next frame sees as a button held for that one frame.
    static void clickAt(int x, int y) {
        fixture::mouseTo(x, y);
        fixture::buttonDown();
        fixture::buttonUp();
        fakeTakeIn();
    }
    // The button held from the next step on, until release().
    static void pressAt(int x, int y) {
        fixture::mouseTo(x, y);
        fixture::buttonDown();
        fakeTakeIn();
    }
    // The menu learns of the release only in the next updateMenu or readerFrame, so tests run one
    // before they press elsewhere.
    static void release() {
        fixture::buttonUp();
        fakeTakeIn();
    }
    // The default of 426 lines gives 394 scroll lines (426 - 32), the same number as the rows the
    // thumb can move, so in the drag tests one row is one line.
    static void longPage(int page, int lines = 426) {
        fixture::setPage(page, fixture::numberedLines(lines));
        showPage(page);
    }
    // The players' calls that startTune makes for a tune on this platform; clears the record.
    static std::vector<std::string> startTuneCalls(int tune) {
        // The record is cleared before the call, so that nothing older is mixed in, and after it,
        // so that the test's own record starts empty. Call this before the press under test, or
        // that press's calls are lost.
        fakeClearPlayerCalls();
        startTune(tune);
        std::vector<std::string> calls = fakePlayerCalls();
        fakeClearPlayerCalls();
        return calls;
    }
};

// --- hit tests and glows -----------------------------------------------------------------------

TEST_F(Menu, HitTestsIncludeBothEdgesOfTheRectangle) {
    struct Case {
        int x, y, button, hot;
    };
    // x + w and y + h still belong to the button: button 1 is hit at column 241 and row 75 and
    // missed at 242 and 76. Button 19 is the single pixel (351, 1), so one step to the right or
    // down misses it.
    const Case cases[] = {
        {72, 60, 1, 1},   {241, 60, 1, 1},  {242, 60, 1, 0},  {71, 60, 1, 0},   {150, 58, 1, 1},
        {150, 75, 1, 1},  {150, 76, 1, 0},  {351, 1, 19, 1},  {352, 1, 19, 0},  {351, 2, 19, 0},
        {730, 61, 11, 1}, {751, 75, 11, 1}, {752, 75, 11, 0},
    };
    for (const Case& c : cases) {
        fixture::mouseTo(c.x, c.y);
        fakeTakeIn();
        updateMenu();
        EXPECT_EQ(ButtonTable[c.button].isHot, c.hot) << "(" << c.x << ", " << c.y << ") button " << c.button;
        // The points that miss lie on no other button and not on the text, so the pointer must be
        // the normal one there.
        EXPECT_EQ(reader.pointerState, c.hot ? POINTER_OVER_BUTTON : POINTER_NORMAL) << c.x << ", " << c.y;
    }
}

// The action table names every page, tune and control once, and no two rectangles share a pixel
// (so at most one button acts in a frame, whatever order the menu reads the rows in).
TEST(ButtonActions, EveryPageTuneAndControlHasOneButtonAndNoRectanglesOverlap) {
    // Pages and tunes are numbered from 1, so element 0 of their counts stays unused; controls is
    // indexed by the value of the kind.
    int pages[PAGE_COUNT + 1] = {}, tunes[TUNE_COUNT + 1] = {}, controls[8] = {};
    for (int b = 1; b <= BUTTON_COUNT; ++b) {
        const ButtonAction& a = BUTTON_ACTIONS[b];
        switch (a.kind) {
            case ButtonKind::ShowPage:
            case ButtonKind::ShowHiddenPage:
                // The range is asserted before the count is raised, because a bad target would
                // write outside the array.
                ASSERT_TRUE(a.target >= 1 && a.target <= PAGE_COUNT) << b;
                ++pages[a.target];
                break;
            case ButtonKind::ChooseTune:
                ASSERT_TRUE(a.target >= 1 && a.target <= TUNE_COUNT) << b;
                ++tunes[a.target];
                break;
            default: ++controls[static_cast<int>(a.kind)];
        }
        const ButtonValues& r = BUTTON_VALUES[b];
        // Comparing with the earlier rows only takes each pair once and never a button with
        // itself.
        for (int o = 1; o < b; ++o) {
            const ButtonValues& q = BUTTON_VALUES[o];
            // The comparisons are strict because x + w is itself part of the rectangle: after one
            // that ends at column 241, the next may start at 242 but not at 241.
            EXPECT_TRUE(r.x > q.x + q.w || q.x > r.x + r.w || r.y > q.y + q.h || q.y > r.y + r.h)
                << BUTTON_VALUES[b].name << " overlaps " << BUTTON_VALUES[o].name;
        }
    }
    for (int p = 1; p <= PAGE_COUNT; ++p) EXPECT_EQ(pages[p], 1) << "page " << p;
    for (int t = 1; t <= TUNE_COUNT; ++t) EXPECT_EQ(tunes[t], 1) << "tune " << t;
    for (ButtonKind k : {ButtonKind::SoundSwitch, ButtonKind::Exit, ButtonKind::ScrollUp, ButtonKind::ScrollDown})
        EXPECT_EQ(controls[static_cast<int>(k)], 1) << static_cast<int>(k);
    // Row 0 is a placeholder outside the loop, so a count here would mean that a real button has
    // no action.
    EXPECT_EQ(controls[static_cast<int>(ButtonKind::None)], 0);
    EXPECT_EQ(BUTTON_ACTIONS[0].kind, ButtonKind::None);
}

TEST_F(Menu, GlowsFadeOutFromTheStartAndInUnderThePointer) {
    fixture::mouseTo(150, 65);  // button 1
    fakeTakeIn();
    // Glows start at 125. Button 1 is under the pointer and stays at that limit, while the others
    // lose 2 a frame: 1 is left after 62 frames, and the 63rd stops at 0 instead of going below
    // it.
    for (int frame = 1; frame <= 70; ++frame) updateMenu();
    EXPECT_EQ(ButtonTable[1].hoverAlpha, 125) << "held at its maximum";
    EXPECT_EQ(ButtonTable[2].hoverAlpha, 0) << "125 - 2 per frame reaches 0 after 63 frames";

    fixture::mouseTo(150, 85);  // button 2
    fakeTakeIn();
    updateMenu();
    EXPECT_EQ(ButtonTable[1].hoverAlpha, 123);
    EXPECT_EQ(ButtonTable[2].hoverAlpha, 15);
    // A glow rises by 15 a frame. Ten more frames would bring 15 to 165, so this also checks the
    // cap at 125.
    for (int frame = 0; frame < 10; ++frame) updateMenu();
    EXPECT_EQ(ButtonTable[2].hoverAlpha, 125);

    // The glow is blended over the plate: alpha 125 of 0x8C8CFF.
    fixture::fillScreen(0);
    updateMenu();
    // On black only the glow's share is left: 140 * 125 >> 8 is 68 and 255 * 125 >> 8 is 124. The
    // pointer is drawn from (150, 85) and does not cover this pixel.
    EXPECT_EQ(pixel(72, 77), static_cast<uint32_t>((140 * 125 >> 8) << 16 | (140 * 125 >> 8) << 8 | (255 * 125 >> 8)));
    EXPECT_EQ(pixel(71, 77), 0u);
}

// --- page buttons and the transition -----------------------------------------------------------

TEST_F(Menu, APageClickTakes49FramesToCloseAnd49ToOpen) {
    fixture::setPage(2, {"PAGE TWO"});
    clickAt(150, 85);
    // The blinds are drawn before the menu step that handles the click, so this frame only starts
    // the transition and the height is still 1 after it.
    ASSERT_TRUE(readerFrame());
    EXPECT_EQ(reader.currentPage, 2) << "the status panel names the new page from the next frame on";
    EXPECT_EQ(reader.transitionState, TRANSITION_CLOSING);
    EXPECT_EQ(reader.blindHeight, 1);

    std::vector<int> drawnHeights;
    int closingFrames = 0, openingFrames = 0;
    // The limit of 200 frames ends the loop if the transition never becomes idle; the counts below
    // then fail.
    while (reader.transitionState != TRANSITION_IDLE && closingFrames + openingFrames < 200) {
        // State and height are read before the frame because the frame changes both; each frame is
        // counted under the state it was drawn in.
        const int state = reader.transitionState;
        drawnHeights.push_back(reader.blindHeight);
        ASSERT_TRUE(readerFrame());
        (state == TRANSITION_CLOSING ? closingFrames : openingFrames) += 1;
        if (state == TRANSITION_CLOSING && reader.transitionState == TRANSITION_OPENING) {
            EXPECT_EQ(reader.displayedPage, 2) << "loaded in the last closing frame";
        }
        if (reader.transitionState == TRANSITION_CLOSING) {
            EXPECT_EQ(reader.displayedPage, 1);
        }
    }
    EXPECT_EQ(closingFrames, 49);
    EXPECT_EQ(openingFrames, 49);
    // The height moves by 8 a frame: 1 + 48 * 8 = 385 while closing and 386 - 48 * 8 = 2 while
    // opening, which makes 49 heights each way.
    ASSERT_EQ(drawnHeights.size(), 98u);
    EXPECT_EQ(drawnHeights[0], 1);
    EXPECT_EQ(drawnHeights[48], 385);
    EXPECT_EQ(drawnHeights[49], 386) << "the first opening frame is fully black";
    EXPECT_EQ(drawnHeights[97], 2);
    EXPECT_EQ(reader.PageView[1], "PAGE TWO");
    EXPECT_EQ(reader.scrollLine, 0) << "a short page: the frame's menu step sets the scroll to 0";
}

TEST_F(Menu, ThePixelAt351And1SelectsPage11) {
    clickAt(351, 1);
    ASSERT_TRUE(readerFrame());
    EXPECT_EQ(reader.currentPage, 11);
    EXPECT_EQ(reader.transitionState, TRANSITION_CLOSING);
    // The first click has started a transition, and a click during one is ignored, so without the
    // reset the second check would pass for the wrong reason.
    fixture::resetReaderState();
    clickAt(352, 1);
    ASSERT_TRUE(readerFrame());
    EXPECT_EQ(reader.currentPage, 1);
    EXPECT_EQ(reader.transitionState, TRANSITION_IDLE);
}

TEST_F(Menu, ClicksOnTheShownPageOrDuringATransitionAreIgnored) {
    struct Case {
        const char* name;
        int x, y, page;
    };
    const Case tabs[] = {{"page 12 tab", 700, 50, 12}, {"page 13 tab", 60, 50, 13}, {"page 10", 600, 140, 10}};
    for (const Case& c : tabs) {
        fixture::resetReaderState();
        clickAt(c.x, c.y);
        ASSERT_TRUE(readerFrame());
        EXPECT_EQ(reader.currentPage, c.page) << c.name;
    }

    fixture::resetReaderState();
    clickAt(150, 65);  // page 1, already shown
    ASSERT_TRUE(readerFrame());
    EXPECT_EQ(reader.transitionState, TRANSITION_IDLE);

    clickAt(150, 85);  // page 2
    ASSERT_TRUE(readerFrame());
    // Ten frames bring the blinds well into the closing part, which lasts 49, before the next
    // click comes.
    for (int frame = 0; frame < 10; ++frame) ASSERT_TRUE(readerFrame());
    clickAt(150, 105);  // page 3 while closing
    ASSERT_TRUE(readerFrame());
    EXPECT_EQ(reader.currentPage, 2);
    while (reader.transitionState != TRANSITION_IDLE) ASSERT_TRUE(readerFrame());
    // Running to the end shows that the click on page 3 was dropped and not kept until the blinds
    // were open.
    EXPECT_EQ(reader.displayedPage, 2);
}

TEST_F(Menu, BlindRowsAtHeights1And385) {
    struct Case {
        int height;
        std::vector<int> openRows;  // rows of 169..556 that stay uncovered
    };
    std::vector<int> allButBlinds1;
    for (int row = 170; row <= 555; ++row) allButBlinds1.push_back(row);
    // At height 1 only the outermost rows 169 and 556 are black. At 385 only their neighbours 170
    // and 555 are still open, and at 386 nothing is.
    const Case cases[] = {{1, allButBlinds1}, {385, {170, 555}}, {386, {}}};
    for (const Case& c : cases) {
        fixture::fillScreen(SENTINEL);
        // Opening is used because closing at height 385 would also load a page. The height is set
        // for each case, as drawTransition changes it.
        reader.transitionState = TRANSITION_OPENING;
        reader.blindHeight = c.height;
        drawTransition();
        for (int row = 160; row <= 565; ++row) {
            const bool covered = row >= 169 && row <= 556 &&
                                 std::find(c.openRows.begin(), c.openRows.end(), row) == c.openRows.end();
            ASSERT_EQ(pixel(24, row), covered ? 0u : SENTINEL) << "height " << c.height << " row " << row;
            // Columns 24 and 752 are the first and last that the blinds cover; 23 and 753, just
            // outside, must keep the sentinel.
            ASSERT_EQ(pixel(752, row), covered ? 0u : SENTINEL) << "height " << c.height << " row " << row;
            ASSERT_EQ(pixel(23, row), SENTINEL);
            ASSERT_EQ(pixel(753, row), SENTINEL);
        }
    }
    EXPECT_EQ(reader.transitionState, TRANSITION_OPENING);
    // The last case began at 386, and one opening step takes 8 off.
    EXPECT_EQ(reader.blindHeight, 378);
}

TEST_F(Menu, TextUnderTheBlindsIsLeftOutWithoutChangingTheFrame) {
    longPage(5);
    reader.scrollLine = 40;
    reader.pixelOffset = -5;
    // The list mixes heights a real run passes, such as 193 = 1 + 24 * 8 when closing and 194 =
    // 386 - 24 * 8 when opening, with some it does not, such as 100 and 192. The middle and both
    // ends are the places where a line may be just covered or just visible.
    const int heights[] = {1, 9, 100, 192, 193, 194, 377, 385, 386};
    for (int state : {TRANSITION_CLOSING, TRANSITION_OPENING})
        for (int height : heights) {
            // Closing goes no higher than 385; 386 is where opening starts.
            if (state == TRANSITION_CLOSING && height == 386) continue;
            // Drawn in full, then covered ...
            fixture::fillScreen(SENTINEL);
            // With the transition idle drawPage has no blinds to reckon with and draws the text in
            // full.
            reader.transitionState = TRANSITION_IDLE;
            reader.scrollLine = 40;
            reader.pixelOffset = -5;
            drawPage(reader.scrollLine);
            reader.transitionState = state;
            reader.blindHeight = height;
            drawTransition();
            const std::vector<uint32_t> full(Framebuffer, Framebuffer + SCREEN_PIXELS);
            // ... and drawn knowing the blinds.
            fixture::fillScreen(SENTINEL);
            reader.transitionState = state;
            reader.blindHeight = height;
            reader.scrollLine = 40;
            reader.pixelOffset = -5;
            drawPage(reader.scrollLine);
            drawTransition();
            ASSERT_TRUE(std::equal(full.begin(), full.end(), Framebuffer)) << "state " << state << " height " << height;
        }
    reader.transitionState = TRANSITION_IDLE;
}

TEST_F(Menu, ClosedMomentLoadsTheChosenPage) {
    fixture::setPage(7, {"SEVEN"});
    reader.currentPage = 7;
    reader.transitionState = TRANSITION_CLOSING;
    // 385 is the last closing height, so this one call draws it, loads page 7 and turns the blinds
    // round to open from VIEW_HEIGHT.
    reader.blindHeight = 385;
    drawTransition();
    EXPECT_EQ(reader.transitionState, TRANSITION_OPENING);
    EXPECT_EQ(reader.blindHeight, VIEW_HEIGHT);
    EXPECT_EQ(reader.displayedPage, 7);
    EXPECT_EQ(reader.PageView[1], "SEVEN");
    EXPECT_EQ(reader.scrollLine, 1);
    EXPECT_EQ(reader.pixelOffset, 1);
}

// --- sound, tunes, exit ------------------------------------------------------------------------

TEST_F(Menu, HeldSoundSwitchTogglesEvery15Frames) {
    // The record is not cleared between the two toggles, so the expected list starts with the stop
    // from switching off and goes on with the calls that start tune 1.
    std::vector<std::string> restart = {"playModule stop"};
    for (const std::string& c : startTuneCalls(1)) restart.push_back(c);
    pressAt(740, 68);
    updateMenu();
    EXPECT_EQ(reader.soundOff, 1);
    EXPECT_EQ(fakePlayerCalls(), std::vector<std::string>{"playModule stop"});
    // The first held frame toggles. Frames 2 to 15 must do nothing, and the 16th toggles again.
    for (int frame = 0; frame < 14; ++frame) updateMenu();
    EXPECT_EQ(reader.soundOff, 1);
    updateMenu();
    EXPECT_EQ(reader.soundOff, 0) << "the 16th held frame switches it on again";
    EXPECT_EQ(fakePlayerCalls(), restart) << "stopped, then tune 1 from its start";
    release();
    updateMenu();
    EXPECT_EQ(reader.soundOff, 0);
}

TEST_F(Menu, TuneTabsSwitchSoundOnAndIgnoreTheChosenTune) {
    // Taken before the presses because the helper clears the record the checks below rely on.
    const std::vector<std::string> tune3 = startTuneCalls(3);
    // Sound starts switched off, so that choosing a new tune can be seen to switch it on and
    // pressing the chosen one to leave it off.
    reader.soundOff = 1;
    pressAt(345, 25);  // tune 1, already chosen
    updateMenu();
    EXPECT_EQ(reader.soundOff, 1);
    EXPECT_EQ(currentTune, 1);
    EXPECT_TRUE(fakePlayerCalls().empty());
    release();

    pressAt(395, 25);  // tune 3
    updateMenu();
    EXPECT_EQ(currentTune, 3);
    EXPECT_EQ(reader.soundOff, 0);
    EXPECT_EQ(reader.clickCooldown, 14) << "set to 15, lowered at the end of the step";
    EXPECT_EQ(fakePlayerCalls(), tune3);
    updateMenu();
    EXPECT_EQ(fakePlayerCalls(), tune3) << "a held tune tab starts its tune once";
    release();

    // This step sees the release, so the next press is a new one. The cooldown was 14 after the
    // first press and has fallen by only two steps since, so it still blocks tune 4.
    updateMenu();
    pressAt(420, 25);  // tune 4 while the cooldown runs
    updateMenu();
    EXPECT_EQ(currentTune, 3);
}

TEST_F(Menu, ExitTabEndsTheLoopAfterTheFrameIsPresented) {
    clickAt(38, 67);
    const int before = fakeFramesPresented();
    // The frame that handles the click still returns true and is presented; the next call returns
    // false and presents nothing.
    ASSERT_TRUE(readerFrame());
    EXPECT_EQ(reader.quitRequested, 1);
    EXPECT_EQ(fakeFramesPresented(), before + 1);
    EXPECT_FALSE(readerFrame());
    EXPECT_EQ(fakeFramesPresented(), before + 1);
}

// --- scrolling by mouse ------------------------------------------------------------------------

TEST_F(Menu, AutoscrollMovesByTheRoundedFiftiethOfTheDistance) {
    struct Case {
        int distance, lines;
    };
    // Halves go to the even number: 125 / 50 = 2.5 gives 2, 175 / 50 = 3.5 gives 4, and 25 / 50 =
    // 0.5 gives 0. Distances above the anchor round in the same way, so -125 gives -2.
    const Case cases[] = {{120, 2}, {125, 2}, {150, 3}, {175, 4}, {49, 1}, {25, 0}, {-120, -2}, {-125, -2}};
    for (const Case& c : cases) {
        longPage(5);
        reader.scrollLine = 200;
        pressAt(300, 300);
        updateMenu();  // the anchor is set
        ASSERT_EQ(reader.pointerState, POINTER_AUTOSCROLL);
        // In the frame that sets the anchor the distance is still 0, so nothing scrolls yet.
        ASSERT_EQ(reader.scrollLine, 200);
        fixture::mouseTo(300, 300 + c.distance);
        fakeTakeIn();
        updateMenu();
        EXPECT_EQ(reader.pointerX, 300);
        EXPECT_EQ(reader.pointerY, 300) << "the anchor stays while the drag lasts";
        EXPECT_EQ(reader.scrollLine, 200 + c.lines) << c.distance << " pixels below the anchor";
        updateMenu();
        EXPECT_EQ(reader.scrollLine, 200 + 2 * c.lines) << "again every frame";
        release();
        updateMenu();
        EXPECT_EQ(reader.pointerY, 300 + c.distance) << "released: the pointer is back at the mouse";
    }
}

TEST_F(Menu, AutoscrollStopsAtBothEnds) {
    longPage(5);
    reader.scrollLine = 1;
    reader.pixelOffset = 5;
    pressAt(300, 400);
    // The anchor is set at row 400 and serves both halves of the test, since the button is not
    // released between them.
    updateMenu();
    fixture::mouseTo(300, 200);
    fakeTakeIn();
    updateMenu();
    EXPECT_EQ(reader.scrollLine, 0);
    EXPECT_EQ(reader.pixelOffset, 0);
    reader.scrollLine = 392;
    reader.pixelOffset = 5;
    fixture::mouseTo(300, 599);  // 199 pixels: 4 lines a frame
    fakeTakeIn();
    updateMenu();
    // 392 + 4 = 396 is past the last scroll line, 394.
    EXPECT_EQ(reader.scrollLine, 394);
    EXPECT_EQ(reader.pixelOffset, 0);
}

TEST_F(Menu, ShortPagesNeverScrollByMouse) {
    fixture::setPage(2, fixture::numberedLines(32));
    showPage(2);
    pressAt(300, 300);
    updateMenu();
    EXPECT_EQ(reader.pointerState, POINTER_NORMAL) << "no text pointer over a page that fits";
    // The button is still held as the mouse moves onto the scroll bar, yet no thumb drag may start
    // on a page that fits.
    fixture::mouseTo(770, 300);  // the scroll bar
    fakeTakeIn();
    updateMenu();
    EXPECT_EQ(reader.scrollDragActive, 0);
    // On a longer page two notches down would scroll 6 lines.
    fakePush({fixture::Kind::Wheel, -2});
    fakeTakeIn();
    updateMenu();
    EXPECT_EQ(reader.scrollLine, 0);
    EXPECT_EQ(reader.previousWheel, wheelPosition()) << "the wheel step is taken and dropped";
}

TEST_F(Menu, ThumbDragFollowsThePointerUntilRelease) {
    longPage(5);  // PageLineCount 427: 394 scroll positions over 394 rows
    pressAt(770, 300);
    updateMenu();
    EXPECT_EQ(reader.scrollDragActive, 1);
    EXPECT_EQ(reader.scrollLine, 174);
    EXPECT_EQ(reader.pixelOffset, 0);
    EXPECT_EQ(scrollThumbOffset(), 174) << "the thumb's top at row 300";
    const int glow = ButtonTable[1].hoverAlpha;

    struct Step {
        int x, y, line;
    };
    const Step steps[] = {{770, 100, 0}, {10, 590, 394}, {400, 326, 200}};
    for (const Step& s : steps) {
        fixture::mouseTo(s.x, s.y);
        fakeTakeIn();
        updateMenu();
        EXPECT_EQ(reader.scrollLine, s.line) << s.y;
        EXPECT_EQ(reader.pointerState, POINTER_OVER_BUTTON);
    }
    // A glow above 0 that faded would have lost 2 in each of the three steps.
    EXPECT_EQ(ButtonTable[1].hoverAlpha, glow) << "glows neither fade nor draw during the drag";

    release();
    // The drag must be seen to end before the next press can start a new one on the shorter page.
    updateMenu();
    EXPECT_EQ(reader.scrollDragActive, 0);

    // With a page of 100 lines the same press gives 174 * 68 / 394 = 30.03.
    longPage(5, 100);
    pressAt(770, 300);
    updateMenu();
    EXPECT_EQ(reader.scrollLine, 30);
}

// A pointer anywhere an int reaches (the fake platform can put it there) scrolls to the ends.
TEST_F(Menu, PointerAtTheIntegerLimitsDragsToTheEnds) {
    longPage(5);
    reader.scrollLine = 200;
    pressAt(300, 300);
    updateMenu();
    ASSERT_EQ(reader.pointerState, POINTER_AUTOSCROLL);
    // INT_MIN - 300 does not fit in an int, so the distance to the anchor cannot be taken in plain
    // int arithmetic.
    const int ends[][2] = {{INT_MIN, 0}, {INT_MAX, 394}};
    for (const auto& [y, line] : ends) {
        fixture::mouseTo(300, y);
        fakeTakeIn();
        updateMenu();
        EXPECT_EQ(reader.scrollLine, line) << "autoscroll with the mouse at y " << y;
    }
    release();
    // Autoscroll has to end in a step of its own, or the press on the scroll bar would be taken as
    // more of the same hold.
    updateMenu();
    pressAt(770, 300);
    updateMenu();
    ASSERT_EQ(reader.scrollDragActive, 1);
    for (const auto& [y, line] : ends) {
        // The column goes to the limit as well, although the thumb follows the row alone.
        fixture::mouseTo(y, y);
        fakeTakeIn();
        updateMenu();
        EXPECT_EQ(reader.scrollLine, line) << "thumb drag with the mouse at " << y;
    }
    release();
}

TEST_F(Menu, ScrollArrowsStepLikeTheKeysEvenDuringATransition) {
    longPage(5);
    reader.scrollLine = 10;
    reader.pixelOffset = 0;
    reader.transitionState = TRANSITION_OPENING;
    reader.blindHeight = 200;
    pressAt(770, 560);  // down arrow
    for (int frame = 0; frame < 5; ++frame) updateMenu();
    EXPECT_EQ(reader.scrollLine, 11);
    EXPECT_EQ(reader.pixelOffset, -3);
    fixture::mouseTo(770, 110);  // up arrow
    fakeTakeIn();
    for (int frame = 0; frame < 6; ++frame) updateMenu();
    EXPECT_EQ(reader.scrollLine, 10);
    EXPECT_EQ(reader.pixelOffset, 3);
}

TEST_F(Menu, WheelScrollsThreeLinesANotchAcrossAWrappingCount) {
    longPage(5);
    struct Case {
        int startWheel, notches, startLine, line;
    };
    // A positive notch scrolls up: 100 - 3 = 97. Forty notches would give 100 - 120 and stop at 0,
    // and 200 the other way would pass the end and stop at 394.
    const Case cases[] = {
        {0, 1, 100, 97},         {0, -2, 100, 106},       {0, 40, 100, 0},        {0, -200, 100, 394},
        {INT_MAX, 1, 100, 97},   {INT_MIN, -1, 100, 103},  // the count wraps between two frames
    };
    for (const Case& c : cases) {
        setWheel(1, c.startWheel);
        // The menu scrolls by the change since previousWheel, so the start value must be stored
        // first or it would itself count as movement. From INT_MAX one notch up wraps the count,
        // and the change must still come out as 1.
        reader.previousWheel = wheelPosition();
        reader.scrollLine = c.startLine;
        // The notches go in as single events and are taken in together, so one menu step sees
        // their sum.
        for (int n = 0; n < std::abs(c.notches); ++n) fakePush({fixture::Kind::Wheel, c.notches > 0 ? 1 : -1});
        fakeTakeIn();
        updateMenu();
        EXPECT_EQ(reader.scrollLine, c.line) << c.startWheel << " + " << c.notches;
        EXPECT_EQ(reader.previousWheel, wheelPosition());
    }
}

// --- pointer and highlights --------------------------------------------------------------------

TEST_F(Menu, PointerImagesFollowThePointerState) {
    longPage(5);
    struct Case {
        int x, y, state, image;
    };
    const Case cases[] = {{300, 300, POINTER_OVER_TEXT, 3}, {150, 65, POINTER_OVER_BUTTON, 2},
                          {770, 300, POINTER_OVER_BUTTON, 2}, {790, 590, POINTER_NORMAL, 1}};
    for (const Case& c : cases) {
        fixture::mouseTo(c.x, c.y);
        fakeTakeIn();
        fixture::fillScreen(SENTINEL);
        updateMenu();
        EXPECT_EQ(reader.pointerState, c.state) << c.x << ", " << c.y;
        for (int i = 0; i < 256; ++i) {
            const int x = c.x + i % 16, y = c.y + i / 16;
            // At (790, 590) only the sprite's first 10 columns and 10 rows are on the screen.
            if (x > 799 || y > 599) continue;
            const uint32_t want = PointerSprites[c.image][i];
            // A zero element is transparent and shows what lies beneath, such as a glow, so its
            // pixel has no fixed value to check.
            if (want != 0) {
                ASSERT_EQ(pixel(x, y), want) << "image " << c.image << " element " << i;
            }
        }
    }
}

TEST_F(Menu, AutoscrollDrawsTheSmallArrowAtTheAnchorAndTheMarkAtTheMouse) {
    longPage(5);
    pressAt(300, 300);
    updateMenu();
    fixture::mouseTo(300, 400);
    fakeTakeIn();
    fixture::fillScreen(SENTINEL);
    updateMenu();
    // The two images are 100 rows apart and 16 rows high, so neither can cover the other.
    for (int i = 0; i < 256; ++i) {
        if (PointerSprites[4][i]) {
            ASSERT_EQ(pixel(300 + i % 16, 300 + i / 16), PointerSprites[4][i]) << i;
        }
        if (PointerSprites[5][i]) {
            ASSERT_EQ(pixel(300 + i % 16, 400 + i / 16), PointerSprites[5][i]) << i;
        }
    }
}

TEST_F(Menu, PointerNeverLeavesTheScreenAndSkipsRowAndColumnZero) {
    struct Case {
        int x, y;
    };
    const Case cases[] = {{0, 0}, {795, 595}, {799, 599}, {-20, 300}, {300, -20}, {10000, 10000}, {-10000, 5}};
    for (const Case& c : cases)
        for (int state = 0; state <= 3; ++state) {
            fixture::fillScreen(SENTINEL);
            reader.pointerState = state;
            drawPointer(c.x, c.y);
            drawAnchorMark(c.x, c.y);
            for (int x = 0; x < SCREEN_WIDTH; ++x) ASSERT_EQ(pixel(x, 0), SENTINEL);
            for (int y = 0; y < SCREEN_HEIGHT; ++y) ASSERT_EQ(pixel(0, y), SENTINEL);
        }
    fixture::fillScreen(SENTINEL);
    reader.pointerState = POINTER_NORMAL;
    drawPointer(798, 598);
    EXPECT_EQ(pixel(798, 598), PointerSprites[1][0]);
    // From (798, 598) only two columns and two rows fit. Element 17 is row 1, column 1 of the
    // 16-wide sprite and lands on the screen's last pixel.
    EXPECT_EQ(pixel(799, 599), PointerSprites[1][17]);
}

TEST_F(Menu, HighlightsMarkThePageTheTuneAndTheSwitchedOffSound) {
    struct Case {
        int page, tune, soundOff;
        std::vector<std::pair<int, uint32_t>> boxes;  // button, colour
    };
    const Case cases[] = {
        {1, 1, 0, {{1, 0x782828}, {15, 0xAA3C3C}}},
        {7, 4, 1, {{7, 0x782828}, {11, 0xBE3C3C}, {18, 0xAA3C3C}}},
        {11, 2, 0, {{19, 0xBE3C3C}, {16, 0xAA3C3C}}},
        {12, 3, 0, {{20, 0xBE3C3C}, {17, 0xAA3C3C}}},
        {13, 1, 0, {{15, 0xAA3C3C}}},  // page 13 gets no box
    };
    for (const Case& c : cases) {
        reader.currentPage = c.page;
        currentTune = c.tune;
        reader.soundOff = c.soundOff;
        fixture::fillScreen(0);
        drawHighlights();
        int expectedPixels = 0;
        for (const auto& [button, colour] : c.boxes) {
            const ButtonRow& b = ButtonTable[button];
            // Boxes include their right and bottom edges, hence the + 1. Adding up the areas is
            // right because no two buttons overlap.
            expectedPixels += (b.w + 1) * (b.h + 1);
            // Over black the blend leaves 100/256 of each channel: 0xAA3C3C becomes 66, 23, 23.
            const uint32_t want = ((colour >> 16) * 100 >> 8) << 16 | ((colour >> 8 & 0xFF) * 100 >> 8) << 8 |
                                  ((colour & 0xFF) * 100 >> 8);
            EXPECT_EQ(pixel(b.x, b.y), want) << "page " << c.page << " button " << button;
            EXPECT_EQ(pixel(b.x + b.w, b.y + b.h), want);
        }
        int changed = 0;
        // Counting over the whole screen finds a box too many as well as one missing. Even the
        // darkest channel used, 0x28, still blends to 15, so no box pixel counts as black.
        for (uint32_t p : Framebuffer) changed += p != 0;
        EXPECT_EQ(changed, expectedPixels) << "page " << c.page;
    }
}

}  // namespace

namespace {

// A whole busy frame (long page mid-scroll, a transition, every glow, ticker, panel, pointer) comes
// out the same with the processor's best drawing forms and the baseline ones.
TEST_F(Menu, BusyFrameIsTheSameWithBaselineDrawing) {
    longPage(5);
    TickerText = std::string(20, ' ') + "{R}red {G}green {W}white " + std::string(100, 'x');
    std::vector<uint32_t> frames[2];
    for (int baseline = 0; baseline < 2; ++baseline) {
        useBaselineRenderPaths(baseline == 1);
        // Where the machine has AVX2 the two frames come from two different forms.
        ASSERT_EQ(renderUsesAvx2(), baseline == 0 && machineHasAvx2());
        // Both passes must start from the same state, as the frame itself moves the scroll,
        // blinds, ticker and glows on.
        fixture::resetReaderState();
        showPage(5);
        reader.scrollLine = 100;
        reader.pixelOffset = -5;
        reader.transitionState = TRANSITION_OPENING;
        // 194 is a height the opening blinds really pass (386 - 24 * 8), about half way, so text
        // and blinds both have a part in the picture.
        reader.blindHeight = 194;
        reader.tickerStart = 18;
        reader.tickerX = 3;
        fixture::mouseTo(400, 300);
        fakeTakeIn();
        fixture::fillScreen(SENTINEL);
        ASSERT_TRUE(readerFrame());
        // Kept as it was presented, because the next pass draws over the screen.
        frames[baseline] = fakeLastFrame();
    }
    // The choice of drawing forms is global and would otherwise stay at the baseline for the tests
    // that run after this one.
    useBaselineRenderPaths(false);
    EXPECT_TRUE(frames[0] == frames[1]);
    // Two frames showing nothing but the background would also be equal, so this check gives the
    // comparison above its meaning.
    EXPECT_FALSE(std::equal(frames[0].begin(), frames[0].end(), BackgroundImage)) << "something was drawn";
}

}  // namespace
