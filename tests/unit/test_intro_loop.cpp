// The intro loop on the fake platform: its exits, the bar's motion from the clock and its place in
// front of or behind the logo, the hidden switch and the SID tune's calls around the loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "../common/machine_avx2.h"
#include "content/assets.h"
#include "content/content.h"
#include "core/spine.h"
#include "intro/intro.h"
#include "intro/intro_paths.h"
#include "intro/intro_scene.h"
#include "platform/fake/fake_platform.h"
#include "render/framebuffer.h"
#include "test_intro_fixture.h"

using namespace korvane::content;
using namespace korvane::core;
using namespace korvane::intro;
using namespace korvane::platform;
using namespace korvane::render;

namespace {

using Kind = InputEvent::Kind;
using introtest::LOGO_RED;
using introtest::LOGO_WHITE;

uint32_t shown(int x, int y) { return fakeLastFrame()[y * SCREEN_WIDTH + x]; }

// A fresh fake platform whose display is open at the frame's size, so presented frames are kept.
void resetPlatform() {
    fakeReset();
    openDisplay("KORVANE", SCREEN_WIDTH, SCREEN_HEIGHT);
}

// The clock at which barY = 130 + 85 sin(4 T) has the given value on its way down the screen.
double clockForBarY(double y) { return std::asin((y - 130.0) / 85.0) / 4.0; }

class IntroLoop : public ::testing::Test {
protected:
    void SetUp() override {
        resetPlatform();
        introtest::useFixtures();
        for (int n = 1; n <= INTRO_LINE_COUNT; ++n) {
            NormalIntroTextSet.lines[n] = "NORMAL";
            AlternativeIntroTextSet.lines[n] = "ALT";
        }
        NormalIntroTextSet.scroller = std::string(61, ' ') + "NORMAL MESSAGE";
        AlternativeIntroTextSet.scroller = std::string(61, ' ') + "ALTERNATIVE";
        clearFramebuffer();
        beginIntro();
    }
    void TearDown() override {
        endIntro();
        // Back to the issue's own texts and art for the tests that follow.
        loadIntroTextSets();
        prepareIntroLogo();
        prepareIntroFont();
    }
};

TEST_F(IntroLoop, EscapeEndsItOnlyAsANewPress) {
    struct Case {
        const char* name;
        std::vector<InputEvent> events;
        bool queriedBefore;  // the key was queried once before the pass
        bool ends;
    };
    const Case cases[] = {
        {"pressed and held: 0x8001", {{Kind::KeyDown, VK_ESCAPE}}, false, true},
        {"tapped between two polls: 0x0001", {{Kind::KeyDown, VK_ESCAPE}, {Kind::KeyUp, VK_ESCAPE}}, false, false},
        {"held since an earlier query: 0x8000", {{Kind::KeyDown, VK_ESCAPE}}, true, false},
        {"auto-repeat only", {{Kind::KeyDown, VK_ESCAPE, 0, true}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetPlatform();
        beginIntro();
        for (const InputEvent& e : c.events) fakePush(e);
        fakeTakeIn();
        if (c.queriedBefore) {
            EXPECT_EQ(keyState(VK_ESCAPE), static_cast<int16_t>(0x8001));
        }
        EXPECT_EQ(introFrame(), !c.ends);
        EXPECT_EQ(fakeFramesPresented(), c.ends ? 0 : 1);
    }
}

TEST_F(IntroLoop, LeftButtonEndsItBeforeAnythingIsDrawn) {
    fakeSchedule(3, {Kind::ButtonDown});
    EXPECT_TRUE(introFrame());
    EXPECT_TRUE(introFrame());
    introtest::fillScreen(0);
    EXPECT_FALSE(introFrame()) << "the press reported by frame 2's present ends the third pass";
    EXPECT_EQ(fakeFramesPresented(), 2);
    EXPECT_EQ(introtest::countScreen(0), SCREEN_PIXELS) << "nothing was drawn";

    resetPlatform();
    beginIntro();
    fakePush({Kind::ButtonDown});
    fakePush({Kind::ButtonUp});
    fakeTakeIn();
    EXPECT_FALSE(introFrame()) << "a click between two frames is seen as a press";
}

TEST_F(IntroLoop, FrameIsPresentedThenCleared) {
    fakeSetClock(-std::numbers::pi / 8.0);  // the bar at rows 45..93, clear of logo and lines
    EXPECT_TRUE(introFrame());
    EXPECT_EQ(introtest::countScreen(0), SCREEN_PIXELS) << "cleared after presenting";
    EXPECT_EQ(shown(300, 400), 0xFFFFFFu) << "band A";
    EXPECT_EQ(shown(300, 440), 0xFFFFFFu) << "band B";
    EXPECT_EQ(shown(400, 130), LOGO_WHITE);
    EXPECT_EQ(shown(300, 130), 0u) << "the logo's hole shows black";
    EXPECT_EQ(shown(400, 190), 0xFFFFFFu) << "line 1, white";
    // Line 3, "NORMAL" centred: columns 352..447, black on band A's white centre.
    EXPECT_EQ(shown(351, 398), 0xFFFFFFu);
    EXPECT_EQ(shown(352, 398), 0x000000u);
    EXPECT_EQ(shown(447, 398), 0x000000u);
    EXPECT_EQ(shown(448, 398), 0xFFFFFFu);
    EXPECT_EQ(shown(400, 530), 0xFFFFFFu) << "line 5, white";
}

TEST_F(IntroLoop, BarRowsFollowTheClock) {
    struct Case {
        double clock;
        int top;
    };
    const double quarter = std::numbers::pi / 8.0;  // 4 T = pi / 2
    const Case cases[] = {{-quarter, 45}, {quarter, 215}, {0.0, 130}, {clockForBarY(70.4), 70}, {clockForBarY(70.6), 71}};
    // Rows that neither the logo (105..169) nor line 1 (185..200) can cover.
    auto open = [](int row) { return row < 105 || (row > 169 && row < 185) || row > 200; };
    for (const Case& c : cases) {
        SCOPED_TRACE("T = " + std::to_string(c.clock));
        fakeSetClock(c.clock);
        ASSERT_TRUE(introFrame());
        const std::pair<int, uint32_t> rows[] = {
            {c.top, 0x00AA00}, {c.top + 24, 0xFFFFFF}, {c.top + 48, 0x00AA00}, {c.top - 1, 0}, {c.top + 49, 0}};
        for (auto [row, colour] : rows) {
            if (!open(row)) continue;
            EXPECT_EQ(shown(400, row), colour) << "row " << row;
        }
        EXPECT_EQ(shown(49, c.top + 24), 0u);
        EXPECT_EQ(shown(750, c.top + 24), 0u);
    }
}

TEST_F(IntroLoop, BarInFrontOnlyWhileItMovesDown) {
    const double ONE_FRAME = std::nan("");
    struct Case {
        const char* name;
        double firstClock, secondClock;  // NaN: one frame only
        int inFront;
    };
    const Case cases[] = {
        {"first frame, barY above 70.0", clockForBarY(71.0), ONE_FRAME, 1},
        {"first frame, barY below 70.0", clockForBarY(69.0), ONE_FRAME, 0},
        {"barY equal to the previous frame's", clockForBarY(90.0), clockForBarY(90.0), 0},
        {"barY smaller than the previous frame's", clockForBarY(91.0), clockForBarY(90.0), 0},
        {"barY larger than the previous frame's", clockForBarY(89.0), clockForBarY(90.0), 1},
    };
    const uint32_t barShades[] = {0x00AA00, 0x55DD55, 0xFFFFFF};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetPlatform();
        beginIntro();
        fakeSetClock(c.firstClock);
        ASSERT_TRUE(introFrame());
        if (!std::isnan(c.secondClock)) {
            fakeSetClock(c.secondClock);
            ASSERT_TRUE(introFrame());
        }
        EXPECT_EQ(intro.barInFront, c.inFront);
        // Every bar of this table (tops 69..91) covers logo rows 105..117 and not line 1.
        for (int row : {105, 110, 117}) {
            uint32_t colour = shown(400, row);
            if (c.inFront)
                EXPECT_NE(std::find(std::begin(barShades), std::end(barShades), colour), std::end(barShades))
                    << "row " << row << " shows the bar";
            else
                EXPECT_EQ(colour, LOGO_WHITE) << "row " << row << " shows the logo";
        }
    }
}

TEST_F(IntroLoop, HiddenSwitchNeedsAllThreeKeysAndFiresOnce) {
    struct Case {
        std::vector<int> keys;
        bool fires;
    };
    const Case cases[] = {
        {{VK_J, VK_Q}, false}, {{VK_J, VK_X}, false}, {{VK_Q, VK_X}, false}, {{VK_J, VK_Q, VK_X}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.keys.size()) + " keys, first " + std::to_string(c.keys[0]));
        resetPlatform();
        beginIntro();
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(introFrame());
        for (int key : c.keys) fakePush({Kind::KeyDown, key});
        fakeTakeIn();
        ASSERT_TRUE(introFrame());  // this pass polls the keys after presenting
        EXPECT_EQ(shown(400, 130), LOGO_WHITE) << "the switch shows from the next frame on";
        EXPECT_EQ(intro.alternativeTextActive, c.fires ? 1 : 0);
        EXPECT_EQ(intro.scrollIndex, 1);
        EXPECT_EQ(intro.scrollOffset, c.fires ? 0.0 : -12.0);
        EXPECT_EQ(intro.introTexts.lines[2], c.fires ? "ALT" : "NORMAL");
        EXPECT_EQ(intro.introTexts.scroller, c.fires ? AlternativeIntroTextSet.scroller : NormalIntroTextSet.scroller);
        ASSERT_TRUE(introFrame());
        EXPECT_EQ(shown(400, 130), c.fires ? LOGO_RED : LOGO_WHITE) << "logo variant";
    }

    // Held on, released and held again: nothing more happens; the scroller goes on.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(introFrame());
    EXPECT_EQ(intro.scrollIndex, 2);
    EXPECT_EQ(intro.scrollOffset, -6.0);
    for (int key : {VK_J, VK_Q, VK_X}) fakePush({Kind::KeyUp, key});
    for (int key : {VK_J, VK_Q, VK_X}) fakePush({Kind::KeyDown, key});
    fakeTakeIn();
    ASSERT_TRUE(introFrame());
    ASSERT_TRUE(introFrame());
    EXPECT_EQ(intro.alternativeTextActive, 1);
    EXPECT_EQ(intro.scrollIndex, 2);
    EXPECT_EQ(intro.scrollOffset, -10.0);
    EXPECT_EQ(shown(400, 130), LOGO_RED);
}

// Each pass clears only the rows its frame drew in: with the issue's own art and texts, through the
// bar's whole sweep and after the hidden switch, the frame is all black again after every pass.
TEST_F(IntroLoop, EveryPassLeavesTheFrameBlack) {
    loadIntroTextSets();
    prepareIntroLogo();
    prepareIntroFont();
    resetPlatform();
    beginIntro();
    int lowestBarTop = SCREEN_HEIGHT, highestBarTop = 0;
    for (int frame = 0; frame < 400; ++frame) {
        if (frame == 200) {
            for (int key : {VK_J, VK_Q, VK_X}) fakePush({Kind::KeyDown, key});
            fakeTakeIn();
        }
        ASSERT_TRUE(introFrame());
        lowestBarTop = std::min(lowestBarTop, static_cast<int>(std::nearbyint(intro.barY)));
        highestBarTop = std::max(highestBarTop, static_cast<int>(std::nearbyint(intro.barY)));
        const std::vector<uint32_t>& shownFrame = fakeLastFrame();
        ASSERT_GT(SCREEN_PIXELS - std::count(shownFrame.begin(), shownFrame.end(), 0u), 50000) << "frame " << frame;
        ASSERT_EQ(introtest::countScreen(0), SCREEN_PIXELS) << "frame " << frame << " left pixels behind";
    }
    EXPECT_EQ(intro.alternativeTextActive, 1);
    EXPECT_LE(lowestBarTop, 46);
    EXPECT_GE(highestBarTop, 214);
}

TEST_F(IntroLoop, SidTuneAroundTheLoop) {
    resetPlatform();
    fakeSchedule(4, {Kind::KeyDown, VK_ESCAPE});
    runIntro();
    const std::vector<std::string> expected = {
        "startSidTune " + std::to_string(IntroSidTune.size) + " 2", "resumeSidTune", "stopSidTune"};
    EXPECT_EQ(fakePlayerCalls(), expected);
    EXPECT_EQ(fakeFramesPresented(), 3);
    EXPECT_EQ(introtest::countScreen(0), SCREEN_PIXELS) << "black when the intro returns";
    EXPECT_EQ(keyState(VK_ESCAPE), static_cast<int16_t>(0x8000)) << "the press was consumed";
}

TEST_F(IntroLoop, StartValues) {
    intro.scrollIndex = 9;
    intro.alternativeTextActive = 1;
    intro.barY = 200.0;
    beginIntro();
    EXPECT_EQ(intro.barY, 70.0);
    EXPECT_EQ(intro.alternativeTextActive, 0);
    EXPECT_EQ(intro.scrollIndex, 1);
    EXPECT_EQ(intro.scrollOffset, 0.0);
    EXPECT_EQ(intro.introTexts.lines[1], "NORMAL");
    EXPECT_EQ(intro.introTexts.scroller, NormalIntroTextSet.scroller);
}

// A run through the intro with the issue's own art and texts, one checksum per presented frame:
// the bar over its whole swing both ways (the clock jumps 37 ms a frame), the scroller through 25
// characters at every offset, then the alternative texts, logo and scroller from the start. The
// scrollers' lead-in of spaces is left out, so that glyphs cross both of the scroller's edges from
// the first frame.
std::vector<uint64_t> introRunChecksums(bool baseline) {
    constexpr int NORMAL_FRAMES = 200, ALTERNATIVE_FRAMES = 120;
    useBaselineIntroPaths(baseline);
    // Where the machine has AVX2 the two runs come from two different forms.
    EXPECT_EQ(introUsesAvx2(), !baseline && machineHasAvx2());
    fakeReset();
    loadIntroTextSets();
    for (IntroTextSet* set : {&NormalIntroTextSet, &AlternativeIntroTextSet})
        set->scroller.erase(0, set->scroller.find_first_not_of(' '));
    prepareIntroLogo();
    prepareIntroFont();
    std::vector<uint64_t> sums;
    fakeOnPresent([&sums](int, const uint32_t* pixels) {
        uint64_t h = 14695981039346656037ull;  // FNV-1a over the pixels
        for (int i = 0; i < SCREEN_PIXELS; ++i) h = (h ^ pixels[i]) * 1099511628211ull;
        sums.push_back(h);

    });
    beginIntro(false);
    for (int frame = 0; frame < NORMAL_FRAMES + ALTERNATIVE_FRAMES; ++frame) {
        if (frame == NORMAL_FRAMES)
            for (int key : {VK_J, VK_Q, VK_X}) fakePush({Kind::KeyDown, key});
        fakeSetClock(0.037 * frame);
        EXPECT_TRUE(introFrame());
    }
    EXPECT_EQ(intro.alternativeTextActive, 1) << "the hidden switch fired";
    endIntro();
    fakeOnPresent(nullptr);
    useBaselineIntroPaths(false);
    loadIntroTextSets();
    return sums;
}

TEST(IntroPaths, FramesAreTheSameWithBaselineDrawing) {
    const std::vector<uint64_t> best = introRunChecksums(false);
    const std::vector<uint64_t> baseline = introRunChecksums(true);
    ASSERT_EQ(best.size(), 320u);
    ASSERT_EQ(baseline.size(), best.size());
    for (size_t i = 0; i < best.size(); ++i) EXPECT_EQ(best[i], baseline[i]) << "frame " << i + 1;
    std::vector<uint64_t> distinct(best);
    std::sort(distinct.begin(), distinct.end());
    EXPECT_EQ(std::unique(distinct.begin(), distinct.end()) - distinct.begin(), 320) << "every frame moved on";
}

}  // namespace
