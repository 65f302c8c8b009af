// The spine's start-up, hand-over and reader loop test on the fake platform.
#include <gtest/gtest.h>

#include <vector>

#include "content/content.h"
#include "content/issue_data.h"
#include "core/spine.h"
#include "music/music.h"
#include "platform/fake/fake_platform.h"
#include "reader/reader.h"

namespace {

using Kind = InputEvent::Kind;

TEST(StartUp, FailsWithoutADisplay) {
    fakeReset();
    fakeSetDisplayAvailable(false);
    EXPECT_FALSE(startUp());
    EXPECT_TRUE(fakeSystemPointerVisible());
    EXPECT_EQ(fakeFramesPresented(), 0);
}

TEST(StartUp, PreparesTheIssueAndHidesThePointer) {
    fakeReset();
    ASSERT_TRUE(startUp());
    EXPECT_FALSE(fakeSystemPointerVisible());
    EXPECT_EQ(IssueHeading, IssueHeadingText) << "the heading comes from the issue file";
    EXPECT_EQ(PageTitles[11], "Monthly Interview.");
    EXPECT_EQ(TickerText.substr(0, 101), std::string(101, ' '));
    EXPECT_EQ(ButtonTable[19].x, 351);
    EXPECT_EQ(ButtonTable[19].hoverAlpha, 125);
    EXPECT_EQ(ButtonTable[0].hoverAlpha, 0);
    EXPECT_EQ(fakePausedMilliseconds(), 10) << "two 5 ms pauses around the wheel set-up";
}

TEST(HandOver, PausesThenStartsTuneOne) {
    fakeReset();
    ASSERT_TRUE(startUp());
    int paused = fakePausedMilliseconds();
    fakeClearPlayerCalls();
    handOver();
    EXPECT_EQ(fakePausedMilliseconds() - paused, 50);
    ASSERT_FALSE(fakePlayerCalls().empty());
    EXPECT_EQ(fakePlayerCalls().front(), "playModule stop");
}

TEST(ReaderLoop, EscapeHeldAcrossTheHandOverDoesNotEndIt) {
    fakeReset();
    ASSERT_TRUE(startUp());
    fakePush({Kind::KeyDown, VK_ESCAPE});
    fakeTakeIn();
    EXPECT_EQ(keyState(VK_ESCAPE), ESCAPE_PRESSED) << "the intro consumes the press";
    EXPECT_TRUE(readerFrame()) << "0x8000 is no new press";
    EXPECT_EQ(fakeFramesPresented(), 1);
    fakePush({Kind::KeyUp, VK_ESCAPE});
    fakePush({Kind::KeyDown, VK_ESCAPE});
    fakeTakeIn();
    EXPECT_FALSE(readerFrame());
    EXPECT_EQ(fakeFramesPresented(), 1) << "the loop test comes before anything is drawn";
}

TEST(ReaderLoop, QuitRequestEndsItAtTheTopOfTheNextPass) {
    fakeReset();
    ASSERT_TRUE(startUp());
    int phase = reader.colourPhase;
    EXPECT_TRUE(readerFrame());
    EXPECT_EQ(reader.colourPhase, phase + 14);
    reader.quitRequested = 1;
    EXPECT_FALSE(readerFrame());
    reader.quitRequested = 0;
}

}  // namespace
