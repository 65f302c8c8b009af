#include "core/spine.h"

#include "content/content.h"
#include "content/issue_data.h"
#include "core/options.h"
#include "intro/intro.h"
#include "music/music.h"
#include "platform/platform.h"
#include "reader/reader.h"
#include "render/framebuffer.h"
#include "render/glyph_text.h"

bool openScreen() {
    // In a window its close button ends the program; full screen has no close button to offer.
    setCloseRequestExits(programOptions.windowed);
    setStartupMode(false, programOptions.windowed);
    setWindowScale(programOptions.windowScale);
    if (!openDisplay("KORVANE", SCREEN_WIDTH, SCREEN_HEIGHT)) return false;
    pauseMilliseconds(WHEEL_SETUP_PAUSE_MS);
    setWheel(1, 0);
    takeWheelPosition();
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
    resetReaderState();
    openOnPage(programOptions.startPage);
    if (!openScreen()) return false;
    buildColourVariants();
    decodeBackground();
    loadPage(reader.currentPage);
    showSystemPointer(false);
    return true;
}

void handOver() {
    pauseMilliseconds(HANDOVER_PAUSE_MS);
    // Muted, the reader starts with the sound switch off: its tab brings the tune.
    if (programOptions.mute)
        startWithSoundOff();
    else
        startTune(currentTune);
}

void composeReaderFrame() {
    reader.colourPhase = static_cast<int>(static_cast<unsigned>(reader.colourPhase) + 14u);  // wraps after months, never overflows
    // Background, thumb, keys, page: the thumb stands where the page was before the keys, and the
    // viewport's background is copied line by line under the page's lines.
    const int thumbLine = reader.scrollLine;
    drawBackgroundRows(0, VIEW_Y);
    drawBackgroundRows(VIEW_Y + VIEW_HEIGHT + 1, SCREEN_HEIGHT);
    pollReaderKeys();
    drawPageOnBackground(reader.scrollLine);
    drawScrollThumbAt(thumbLine);
    if (reader.transitionState > 0) drawTransition();
    drawHighlights();
    drawTicker();
    drawStatusPanel();
    updateMenu();
}

bool readerFrame() {
    // Both exits are tested before anything is drawn; Escape counts only as a new press.
    bool escapePressed = keyState(VK_ESCAPE) == ESCAPE_PRESSED;
    if (escapePressed || reader.quitRequested != 0) return false;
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
    if (!programOptions.skipIntro) runIntro(!programOptions.mute);
    handOver();
    runReader();
}
