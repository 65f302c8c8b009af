// The reader's page keys: Page Up, Page Down, Home and End scroll by screens and to the ends; Tab
// and Shift+Tab change pages as the plates do.
#include <gtest/gtest.h>

#include <vector>

#include "test_reader_fixture.h"

using namespace korvane::core;
using namespace korvane::platform;
using namespace korvane::reader;

namespace {

// Puts key events into the fake platform, has fakeTakeIn hand them on, and checks what the next
// step makes of them in the shared reader state. Where scrolling alone matters, a test calls
// pollReaderKeys, one call standing for one frame; where drawing, the menu step or a page change
// matters, it runs the whole readerFrame. Events must be taken in before the step that is to see
// them.
class ReaderKeys : public fixture::ReaderTest {
protected:
    // A press and release between two frames, as a quick tap arrives.
    static void tap(int vk) {
        fixture::keyDown(vk);
        fixture::keyUp(vk);
        fakeTakeIn();
    }
    // The text area's pixels of the frame just composed.
    static std::vector<uint32_t> textArea() {
        std::vector<uint32_t> pixels;
        // Both bounds are inclusive, so this reads VIEW_HEIGHT + 2 rows of VIEW_WIDTH + 1 pixels.
        for (int y = VIEW_Y; y <= VIEW_Y + VIEW_HEIGHT + 1; ++y)
            for (int x = VIEW_X; x <= VIEW_X + VIEW_WIDTH; ++x) pixels.push_back(fixture::pixel(x, y));
        return pixels;
    }
};

TEST_F(ReaderKeys, PageKeysMoveByScreensAndStopAtTheEnds) {
    fixture::setPage(2, fixture::numberedLines(100));  // last scroll line 68
    showPage(2);
    struct Case {
        const char* name;
        int key, line, offset, wantLine, wantOffset;
    };
    // A screen is 32 lines. A full step keeps the pixel offset (20 + 32 = 52, still -6); a step
    // cut short at an end clears it (50 + 32 = 82 becomes 68 with offset 0).
    const Case cases[] = {
        {"Page Down from the loaded page", VK_NEXT, 1, 1, 33, 1},
        {"Page Down keeps the fine offset", VK_NEXT, 20, -6, 52, -6},
        {"Page Down stops at the bottom", VK_NEXT, 50, -6, 68, 0},
        {"Page Down at the bottom", VK_NEXT, 68, 0, 68, 0},
        {"Page Up", VK_PRIOR, 40, 5, 8, 5},
        {"Page Up stops at the top", VK_PRIOR, 20, 5, 0, 0},
        {"Home", VK_HOME, 40, -3, 0, 0},
        {"End", VK_END, 10, 4, 68, 0},
    };
    for (const Case& c : cases) {
        // Line and offset are set anew for each case, so no case depends on where the one before
        // it stopped.
        reader.scrollLine = c.line;
        reader.pixelOffset = c.offset;
        tap(c.key);
        pollReaderKeys();
        EXPECT_EQ(reader.scrollLine, c.wantLine) << c.name;
        EXPECT_EQ(reader.pixelOffset, c.wantOffset) << c.name;
    }
}

TEST_F(ReaderKeys, APageKeyActsAtItsPressRepeatsWhenHeldAndNotDuringATransition) {
    fixture::setPage(2, fixture::numberedLines(200));
    showPage(2);
    fixture::keyDown(VK_NEXT);
    fakeTakeIn();
    // Held: a screen at the press, the next after 30 frames held, then one every 8.
    const int expected[] = {1, 1, 2, 2, 3, 4};
    // Frames 30 and 38 check that the repeat does not come early, 31 and 39 that it comes on time.
    const int frames[] = {1, 30, 31, 38, 39, 47};
    // The last check falls on frame 47, the loop's last, so frames[check] is not read past its
    // end.
    for (int frame = 1, check = 0; frame <= 47; ++frame) {
        pollReaderKeys();
        if (frame == frames[check]) {
            EXPECT_EQ(reader.scrollLine, 1 + 32 * expected[check]) << "frame " << frame;
            ++check;
        }
    }
    fixture::keyUp(VK_NEXT);
    fakeTakeIn();
    // This step sees the key up; the press that follows then counts as a new one and not as more
    // of the old hold.
    pollReaderKeys();
    fixture::keyDown(VK_NEXT);  // a new press after the release acts at once
    fakeTakeIn();
    pollReaderKeys();
    EXPECT_EQ(reader.scrollLine, 1 + 32 * 5);
    fixture::keyUp(VK_NEXT);
    fakeTakeIn();
    pollReaderKeys();
    reader.scrollLine = 33;

    // pollReaderKeys does not draw the blinds, so the state set here stays until the test sets it
    // back to idle.
    reader.transitionState = TRANSITION_OPENING;
    tap(VK_NEXT);
    tap(VK_END);
    pollReaderKeys();
    EXPECT_EQ(reader.scrollLine, 33) << "no scrolling during a transition";
    reader.transitionState = TRANSITION_IDLE;
    pollReaderKeys();
    EXPECT_EQ(reader.scrollLine, 33) << "a press during the transition is not kept for later";
}

TEST_F(ReaderKeys, PageKeysDoNotScrollAShortPage) {
    fixture::setPage(2, fixture::numberedLines(32));  // end tag on line 33
    showPage(2);
    for (int key : {VK_NEXT, VK_END}) {
        tap(key);
        ASSERT_TRUE(readerFrame());
        EXPECT_EQ(reader.scrollLine, 0);
        EXPECT_EQ(reader.pixelOffset, 0);
    }
}

TEST_F(ReaderKeys, PageDownShowsTheNextScreenAndMovesTheThumb) {
    fixture::setPage(2, fixture::numberedLines(426));
    showPage(2);
    reader.scrollLine = 0;
    reader.pixelOffset = 0;
    tap(VK_NEXT);
    ASSERT_TRUE(readerFrame());
    // Line 33 was the last one shown whole; now it is the first, at the viewport's top.
    EXPECT_EQ(fixture::readText(VIEW_X + TEXT_INDENT, VIEW_Y, 5, 9), "L0033");
    EXPECT_EQ(scrollThumbOffset(), 32) << "394 rows over 394 scroll lines: one row a line";
}

TEST_F(ReaderKeys, PlatePagesRunInARingThatLeavesOutPage11) {
    struct Case {
        int page, direction, want;
    };
    // Page 11 is left out as a target but still works as a start: forward from it is 12, back is
    // 10.
    const Case cases[] = {{1, 1, 2},   {9, 1, 10},  {10, 1, 12}, {12, 1, 13}, {13, 1, 1},   {11, 1, 12},
                          {1, -1, 13}, {13, -1, 12}, {12, -1, 10}, {11, -1, 10}, {2, -1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(nextPlatePage(c.page, c.direction), c.want) << c.page << " " << c.direction;
}

TEST_F(ReaderKeys, TabChangesThePageFrameForFrameAsItsPlateDoes) {
    fixture::setPage(2, fixture::numberedLines(60));
    // The plate of page 2 clicked, the pointer then put back where the Tab run keeps it.
    fixture::mouseTo(150, 85);
    fixture::buttonDown();
    fixture::buttonUp();
    fixture::mouseTo(795, 595);
    fakeTakeIn();
    std::vector<std::vector<uint32_t>> byPlate;
    // The click's own frame and the 98 frames of the transition make 99, so 110 frames run past
    // its end. Samples are taken at frames 1, 11, 21 and so on to 101.
    for (int frame = 1; frame <= 110; ++frame) {
        ASSERT_TRUE(readerFrame());
        if (frame % 10 == 1) byPlate.push_back(textArea());
    }
    EXPECT_EQ(reader.displayedPage, 2);

    // Both runs must start from the same state on page 1, or the samples could not be compared
    // frame for frame.
    fixture::resetReaderState();
    fixture::mouseTo(795, 595);
    fakeTakeIn();
    tap(VK_TAB);
    std::vector<std::vector<uint32_t>> byTab;
    for (int frame = 1; frame <= 110; ++frame) {
        ASSERT_TRUE(readerFrame());
        if (frame == 1) {
            EXPECT_EQ(reader.currentPage, 2);
            EXPECT_EQ(reader.transitionState, TRANSITION_CLOSING);
            EXPECT_EQ(reader.blindHeight, 1) << "the blinds start in the next frame, as after a click";
        }
        if (frame % 10 == 1) byTab.push_back(textArea());
    }
    EXPECT_EQ(reader.displayedPage, 2);
    // The sizes are asserted first because the loop indexes byPlate by byTab's count.
    ASSERT_EQ(byTab.size(), byPlate.size());
    for (size_t i = 0; i < byTab.size(); ++i) EXPECT_TRUE(byTab[i] == byPlate[i]) << "frame " << i * 10 + 1;
}

TEST_F(ReaderKeys, ShiftTabGoesBackAndTabWaitsForTheTransition) {
    // Shift is not taken in here; the fakeTakeIn inside tap takes in both keys, Shift first.
    fixture::keyDown(VK_SHIFT);
    tap(VK_TAB);
    ASSERT_TRUE(readerFrame());
    EXPECT_EQ(reader.currentPage, 13) << "Shift+Tab on page 1 goes round to the last plate";
    // With Shift still down the later Tabs would go back, and the last one would not reach page 1.
    fixture::keyUp(VK_SHIFT);
    fakeTakeIn();

    tap(VK_TAB);
    ASSERT_TRUE(readerFrame());
    EXPECT_EQ(reader.currentPage, 13) << "ignored while the transition runs";
    while (reader.transitionState != TRANSITION_IDLE) ASSERT_TRUE(readerFrame());
    EXPECT_EQ(reader.currentPage, 13) << "and not kept for later";
    EXPECT_EQ(reader.displayedPage, 13);

    tap(VK_TAB);
    ASSERT_TRUE(readerFrame());
    EXPECT_EQ(reader.currentPage, 1);
}

}  // namespace
