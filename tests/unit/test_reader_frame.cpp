// The reader's frame as the program composes it (composeReaderFrame, with its kept lines, kept
// rainbow row and coloured cells) against the same frame drawn anew from the single steps, which
// keep nothing: frame after frame, over the states that change what the caches hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "reader/background.h"
#include "test_reader_fixture.h"

using namespace korvane::content;
using namespace korvane::platform;
using namespace korvane::reader;
using namespace korvane::render;

namespace {

using fixture::SENTINEL;

// The frame from drawBackground, drawScrollThumb, pollReaderKeys and drawPage on up, in the
// order the reader's frame promises.
void drawReaderFrameAnew() {
    reader.colourPhase = static_cast<int>(static_cast<unsigned>(reader.colourPhase) + COLOUR_PHASE_STEP);
    drawBackground();
    drawScrollThumb();
    pollReaderKeys();
    drawPage(reader.scrollLine);
    if (reader.transitionState != TRANSITION_IDLE) drawTransition();
    drawHighlights();
    drawTicker();
    drawStatusPanel();
    updateMenu();
}

// Lines that exercise the text paths: every colour variant (the transparent ones too), every
// heading with several rainbows, bytes below 32, empty, short and over-long lines, and text that
// repeats so that the same words come back on other lines and in other colours.
struct TestPage {
    std::vector<std::string> lines;
    std::vector<int> variants;
};

TestPage mixedPage(int variantShift) {
    TestPage page;
    for (int i = 1; i <= 240; ++i) {
        std::string text;
        if (i % 17 == 0)
            text = "<H" + std::to_string(1 + i / 17 % 13) + ">";
        else if (i % 11 == 0)
            text = "<H6>";
        else if (i % 13 == 0)
            text = "";
        else if (i % 7 == 0)
            text = "tab\tand\x01" "bell\x07 below 32";
        else if (i % 5 == 0)
            text = std::string(90, static_cast<char>(0xB0 + i % 3));  // past the right edge
        else
            text = "line " + std::to_string(i % 40) + " of the same few words";
        page.lines.push_back(text);
        page.variants.push_back(1 + (i + variantShift) % COLOUR_VARIANT_COUNT);
    }
    return page;
}

void putPage(int number, const TestPage& page) {
    fixture::setPage(number, page.lines);
    for (size_t i = 0; i < page.variants.size(); ++i) LineColourTable[i + 1][number] = page.variants[i];
}

class ReaderFrame : public fixture::ReaderTest {
protected:
    void SetUp() override {
        fixture::ReaderTest::SetUp();
        putPage(5, mixedPage(0));
        putPage(6, mixedPage(3));  // the same texts as page 5, every line in another colour
        showPage(5);
    }
    void TearDown() override {
        fixture::installFont();
        fixture::ReaderTest::TearDown();
    }

    // Composes the next frame twice from the same state and input: as the program does, then anew
    // from the single steps. The pictures must be the same pixel for pixel (each starts from a
    // screen of its own colour, so a pixel left undrawn shows too), and so must the state after.
    // The run goes on from the program's frame, its caches having seen every frame in turn.
    void frame(const std::string& what) {
        const ReaderState before = reader;
        ButtonRow buttonsBefore[BUTTON_COUNT + 1];
        std::copy(std::begin(ButtonTable), std::end(ButtonTable), buttonsBefore);
        const int tuneBefore = korvane::music::currentTune;
        const InputState inputBefore = fakeInput();

        fixture::fillScreen(SENTINEL);
        composeReaderFrame();
        const std::vector<uint32_t> composed(Framebuffer, Framebuffer + SCREEN_PIXELS);
        const ReaderState after = reader;

        reader = before;
        std::copy(std::begin(buttonsBefore), std::end(buttonsBefore), ButtonTable);
        korvane::music::currentTune = tuneBefore;
        fakeSetInput(inputBefore);
        fixture::fillScreen(~SENTINEL & 0xFFFFFF);
        drawReaderFrameAnew();

        int differing = 0, firstAt = -1;
        for (int i = 0; i < SCREEN_PIXELS; ++i)
            if (composed[i] != Framebuffer[i] && differing++ == 0) firstAt = i;
        ASSERT_EQ(differing, 0) << what << ": " << differing << " pixels differ, the first at ("
                                << firstAt % SCREEN_WIDTH << ", " << firstAt / SCREEN_WIDTH << "): composed 0x"
                                << std::hex << composed[firstAt] << ", drawn anew 0x" << Framebuffer[firstAt];
        ASSERT_EQ(reader.scrollLine, after.scrollLine) << what;
        ASSERT_EQ(reader.pixelOffset, after.pixelOffset) << what;
        ASSERT_EQ(reader.colourPhase, after.colourPhase) << what;
        ASSERT_EQ(reader.transitionState, after.transitionState) << what;
        ASSERT_EQ(reader.blindHeight, after.blindHeight) << what;
        ASSERT_EQ(reader.displayedPage, after.displayedPage) << what;
        ASSERT_EQ(reader.tickerX, after.tickerX) << what;
        reader = after;
    }

    void frames(int count, const std::string& what) {
        for (int n = 1; n <= count; ++n) ASSERT_NO_FATAL_FAILURE(frame(what + ", frame " + std::to_string(n)));
    }

    static void hold(int vk, bool down) {
        if (down)
            fixture::keyDown(vk);
        else
            fixture::keyUp(vk);
        fakeTakeIn();
    }
    static void tap(int vk) {
        fixture::keyDown(vk);
        fixture::keyUp(vk);
        fakeTakeIn();
    }
    static void mouseTo(int x, int y) {
        fixture::mouseTo(x, y);
        fakeTakeIn();
    }
};

TEST_F(ReaderFrame, ScrollingAndTheRainbowsPhaseMatchADrawingWithoutCaches) {
    mouseTo(400, 590);  // below the text: the pointer is drawn, nothing glows
    ASSERT_NO_FATAL_FAILURE(frames(3, "the loaded page"));
    hold(VK_DOWN, true);
    ASSERT_NO_FATAL_FAILURE(frames(40, "Down held"));
    hold(VK_DOWN, false);
    hold(VK_UP, true);
    ASSERT_NO_FATAL_FAILURE(frames(25, "Up held"));
    hold(VK_UP, false);
    for (int vk : {VK_NEXT, VK_NEXT, VK_END, VK_PRIOR, VK_HOME, VK_NEXT}) {
        tap(vk);
        ASSERT_NO_FATAL_FAILURE(frames(3, "after a paging key " + std::to_string(vk)));
    }
    const struct {
        int phase;
        const char* what;
    } jumps[] = {{1000, "the phase jumps a whole rule ahead"},
                 {-500, "the phase goes back"},
                 {INT_MAX - 20, "the phase wraps"}};
    for (const auto& jump : jumps) {
        reader.colourPhase = jump.phase;
        ASSERT_NO_FATAL_FAILURE(frames(4, jump.what));
    }
}

TEST_F(ReaderFrame, PageChangesGlowsAndDragsMatchADrawingWithoutCaches) {
    reader.scrollLine = 30;
    ASSERT_NO_FATAL_FAILURE(frames(2, "page 5 mid-page"));
    // A click on page 6's plate, then the whole transition with the pointer over other buttons.
    fixture::mouseTo(600, 66);
    fixture::buttonDown();
    fixture::buttonUp();
    fakeTakeIn();
    ASSERT_NO_FATAL_FAILURE(frame("page 6 clicked"));
    mouseTo(150, 125);
    ASSERT_NO_FATAL_FAILURE(frames(30, "closing, page 4's plate glowing"));
    mouseTo(770, 300);
    while (reader.transitionState != TRANSITION_IDLE) ASSERT_NO_FATAL_FAILURE(frame("the transition to page 6"));
    ASSERT_EQ(reader.displayedPage, 6);
    ASSERT_NO_FATAL_FAILURE(frames(12, "page 6, the thumb glowing"));
    // The thumb dragged down, then an autoscroll drag over the text.
    fixture::mouseTo(770, 140);
    fixture::buttonDown();
    fakeTakeIn();
    for (int y = 140; y <= 400; y += 40) {
        mouseTo(770, y);
        ASSERT_NO_FATAL_FAILURE(frame("dragging the thumb to row " + std::to_string(y)));
    }
    fixture::buttonUp();
    mouseTo(400, 300);
    fixture::buttonDown();
    fakeTakeIn();
    mouseTo(400, 420);
    ASSERT_NO_FATAL_FAILURE(frames(10, "autoscrolling down"));
    mouseTo(400, 150);
    ASSERT_NO_FATAL_FAILURE(frames(10, "autoscrolling up"));
    fixture::buttonUp();
    fakeTakeIn();
    // Back to page 5 by Shift+Tab: the same lines again, in their first colours.
    hold(VK_SHIFT, true);
    tap(VK_TAB);
    ASSERT_NO_FATAL_FAILURE(frame("Shift+Tab"));
    hold(VK_SHIFT, false);
    while (reader.transitionState != TRANSITION_IDLE) ASSERT_NO_FATAL_FAILURE(frame("the transition back to page 5"));
    ASSERT_EQ(reader.displayedPage, 5);
    ASSERT_NO_FATAL_FAILURE(frames(3, "page 5 again"));
}

TEST_F(ReaderFrame, RebuiltColourVariantsAndOtherDrawingFormsMatchADrawingWithoutCaches) {
    mouseTo(400, 590);
    ASSERT_NO_FATAL_FAILURE(frames(3, "the fixture font"));
    // The same sheet with another palette: every kept line is stale.
    std::vector<uint8_t> palette = fixture::palette();
    for (size_t i = 0; i + 2 < palette.size(); i += 3) std::rotate(&palette[i], &palette[i + 1], &palette[i + 3]);
    buildColourVariantsFrom(palette.data(), fixture::sheet().data());
    ASSERT_NO_FATAL_FAILURE(frames(3, "another palette"));
    useBaselineRenderPaths(true);
    ASSERT_NO_FATAL_FAILURE(frames(2, "the baseline drawing forms"));
    useBaselineRenderPaths(false);
    ASSERT_NO_FATAL_FAILURE(frames(2, "the best drawing forms"));
}

}  // namespace
