#include "core/spine.h"

#include "content/content.h"
#include "content/issue_data.h"
#include "intro/intro.h"
#include "music/music.h"
#include "platform/platform.h"
#include "reader/reader.h"
#include "render/framebuffer.h"
#include "render/glyph_text.h"

bool openScreen() {
    setCloseRequestExits(false);
    setStartupMode(false, false);
    if (!openDisplay("KORVANE", SCREEN_WIDTH, SCREEN_HEIGHT)) return false;
    pauseMilliseconds(WHEEL_SETUP_PAUSE_MS);
    setWheel(1, 0);
    previousWheel = wheelPosition();
    pauseMilliseconds(WHEEL_SETUP_PAUSE_MS);
    return true;
}

bool startUp() {
    IssueHeading = IssueHeadingText;
    prepareIntroLogo();
    loadIntroTextSets();
    prepareIntroFont();
    createButtonTable();
    loadTuneTableAndTitles();
    TickerText.assign(TICKER_LEAD_SPACES, ' ');
    loadContent();
    if (!openScreen()) return false;
    buildColourVariants();
    decodeBackground();
    loadPage(currentPage);
    showSystemPointer(false);
    return true;
}

void handOver() {
    pauseMilliseconds(HANDOVER_PAUSE_MS);
    startTune(currentTune);
}

void composeReaderFrame() {
    colourPhase = static_cast<int>(static_cast<unsigned>(colourPhase) + 14u);  // wraps after months, never overflows
    drawBackground();
    drawScrollThumb();
    pollReaderKeys();
    drawPage(scrollLine);
    if (transitionState > 0) drawTransition();
    drawHighlights();
    drawTicker();
    drawStatusPanel();
    updateMenu();
}

bool readerFrame() {
    // Both exits are tested before anything is drawn; Escape counts only as a new press.
    bool escapePressed = keyState(VK_ESCAPE) == ESCAPE_PRESSED;
    if (escapePressed || quitRequested != 0) return false;
    composeReaderFrame();
    presentFrame(Framebuffer);
    pauseMilliseconds(READER_FRAME_SLEEP_MS);
    return true;
}

void runReader() {
    while (readerFrame()) {
    }
    endProcess(0);
}

void runProgram() {
    if (!startUp()) endProcess(-1);
    runIntro();
    handOver();
    runReader();
}
