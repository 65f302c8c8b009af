// The spine's start-up, hand-over and reader loop test on the fake platform.
#include <gtest/gtest.h>

#include <vector>

#include "content/content.h"
#include "content/issue_data.h"
#include "core/spine.h"
#include "music/music.h"
#include "platform/fake/fake_platform.h"
#include "reader/reader.h"

using namespace korvane::content;
using namespace korvane::core;
using namespace korvane::platform;
using namespace korvane::reader;

namespace {

using Kind = InputEvent::Kind;

TEST(StartUp, FailsWithoutADisplay) {
    fakeReset();
    fakeSetDisplayAvailable(false);
    // A failed start must leave the desktop as it was: the system pointer stays visible and no
    // frame is presented.
    EXPECT_FALSE(startUp());
    EXPECT_TRUE(fakeSystemPointerVisible());
    EXPECT_EQ(fakeFramesPresented(), 0);
}

TEST(StartUp, PreparesTheIssueAndHidesThePointer) {
    fakeReset();
    // The start is asserted, not merely expected, because the checks below read tables and texts
    // that it prepares.
    ASSERT_TRUE(startUp());
    EXPECT_FALSE(fakeSystemPointerVisible());
    EXPECT_EQ(IssueHeading, IssueHeadingText) << "the heading comes from the issue file";
    EXPECT_EQ(PageTitles[11], "Monthly Interview.");
    // substr returns fewer characters when the text is shorter, so this also checks that the
    // ticker text has at least 101.
    EXPECT_EQ(TickerText.substr(0, 101), std::string(101, ' '));
    EXPECT_EQ(ButtonTable[19].x, 351);
    // The starting hover alpha depends on the button: 125 for this one, 0 for button 0.
    EXPECT_EQ(ButtonTable[19].hoverAlpha, 125);
    EXPECT_EQ(ButtonTable[0].hoverAlpha, 0);
    EXPECT_EQ(fakePausedMilliseconds(), 10) << "two 5 ms pauses around the wheel set-up";
}

// Start-up puts the reader's state at the first reader frame's values, also after a reader has
// run and left every field elsewhere (as the tests and the headless renderer start it again).
TEST(StartUp, GivesTheFirstReaderFramesStateAfterAnyEarlierRun) {
    fakeReset();
    ASSERT_TRUE(startUp());
    // These assignments stand in for an earlier run. They move the fields away from their starting
    // values, so a field that the second start-up forgets keeps its value here and is named in the
    // failure.
    reader.currentPage = reader.displayedPage = 7;
    reader.soundOff = reader.clickCooldown = reader.quitRequested = 1;
    reader.pointerX = reader.pointerY = 99;
    reader.pointerState = POINTER_AUTOSCROLL;
    reader.scrollDragActive = 1;
    reader.scrollBarAlpha = 60;
    reader.previousWheel = 12345;
    reader.scrollLine = reader.pixelOffset = 5;
    reader.colourPhase = 140;
    reader.tickerKeyLatch = 2;
    reader.pageKeyHeldFrames[0] = reader.pageKeyHeldFrames[1] = 40;
    reader.transitionState = TRANSITION_OPENING;
    reader.blindHeight = 200;
    reader.tickerStart = reader.tickerX = 30;
    reader.tickerSpeed = 4;
    reader.tickerBaseColour = reader.tickerColour = 3;
    ButtonTable[5].hoverAlpha = 0;
    ButtonTable[5].isHot = 1;

    fakeReset();
    // The table below copies the fields when it is built, so it has to come after this second
    // start.
    ASSERT_TRUE(startUp());
    struct Value {
        const char* name;
        int value, start;
    };
    const Value values[] = {
        {"currentPage", reader.currentPage, 1},
        {"displayedPage", reader.displayedPage, 1},
        {"scrollLine", reader.scrollLine, 1},
        {"pixelOffset", reader.pixelOffset, 1},
        {"pointerState", reader.pointerState, POINTER_OVER_TEXT},
        {"tickerBaseColour", reader.tickerBaseColour, 1},
        {"tickerColour", reader.tickerColour, 1},
        {"hoverAlpha of button 5", ButtonTable[5].hoverAlpha, 125},
        {"tickerSpeed", reader.tickerSpeed, -1},
        {"soundOff", reader.soundOff, 0},
        {"clickCooldown", reader.clickCooldown, 0},
        {"quitRequested", reader.quitRequested, 0},
        {"pointerX", reader.pointerX, 0},
        {"pointerY", reader.pointerY, 0},
        {"scrollDragActive", reader.scrollDragActive, 0},
        {"scrollBarAlpha", reader.scrollBarAlpha, 0},
        {"colourPhase", reader.colourPhase, 0},
        {"tickerKeyLatch", reader.tickerKeyLatch, 0},
        {"page up held", reader.pageKeyHeldFrames[0], 0},
        {"page down held", reader.pageKeyHeldFrames[1], 0},
        {"transitionState", reader.transitionState, 0},
        {"blindHeight", reader.blindHeight, 0},
        {"tickerStart", reader.tickerStart, 0},
        {"tickerX", reader.tickerX, 0},
        {"isHot of button 5", ButtonTable[5].isHot, 0},
    };
    for (const Value& v : values) EXPECT_EQ(v.value, v.start) << v.name;
    // The wheel is compared with the position the platform reports, not with a constant, since the
    // reader must start from wherever the wheel stands. The 12345 set above must be gone.
    EXPECT_EQ(reader.previousWheel, wheelPosition()) << "the wheel as the opened display reports it";
    EXPECT_EQ(reader.PageLineCount, IssuePages[1].lineCount) << "page 1 is loaded";
}

TEST(HandOver, PausesThenStartsTuneOne) {
    fakeReset();
    ASSERT_TRUE(startUp());
    // The counter already holds the start-up's own pauses, so the hand-over's 50 ms are measured
    // as a difference.
    int paused = fakePausedMilliseconds();
    // Calls made during start-up are dropped, so that the front of the list is the first call of
    // the hand-over itself.
    fakeClearPlayerCalls();
    handOver();
    EXPECT_EQ(fakePausedMilliseconds() - paused, 50);
    // This has to stop the test when it fails, because front() on an empty vector is undefined.
    ASSERT_FALSE(fakePlayerCalls().empty());
    // The stop must come before anything else the hand-over asks of the player.
    EXPECT_EQ(fakePlayerCalls().front(), "playModule stop");
}

TEST(ReaderLoop, EscapeHeldAcrossTheHandOverDoesNotEndIt) {
    fakeReset();
    ASSERT_TRUE(startUp());
    fakePush({Kind::KeyDown, VK_ESCAPE});
    fakeTakeIn();
    // Reading the key here uses up the new press and leaves only the held state, 0x8000. Without
    // this read the first readerFrame() would meet the press itself and end the loop.
    EXPECT_EQ(keyState(VK_ESCAPE), ESCAPE_PRESSED) << "the intro consumes the press";
    EXPECT_TRUE(readerFrame()) << "0x8000 is no new press";
    EXPECT_EQ(fakeFramesPresented(), 1);
    // The key has to go up before it goes down again for the second event to count as a new press.
    fakePush({Kind::KeyUp, VK_ESCAPE});
    fakePush({Kind::KeyDown, VK_ESCAPE});
    fakeTakeIn();
    EXPECT_FALSE(readerFrame());
    // The count stays at the one frame of the first pass.
    EXPECT_EQ(fakeFramesPresented(), 1) << "the loop test comes before anything is drawn";
}

TEST(ReaderLoop, QuitRequestEndsItAtTheTopOfTheNextPass) {
    fakeReset();
    ASSERT_TRUE(startUp());
    // The phase is noted before the pass, so the check does not depend on its starting value: one
    // full pass adds 14.
    int phase = reader.colourPhase;
    EXPECT_TRUE(readerFrame());
    EXPECT_EQ(reader.colourPhase, phase + 14);
    // The request is set between two passes, and the very next call must return false.
    reader.quitRequested = 1;
    EXPECT_FALSE(readerFrame());
    // The reader's state is shared by the tests in this program, so the request is withdrawn and
    // cannot end another test's loop.
    reader.quitRequested = 0;
}

}  // namespace
