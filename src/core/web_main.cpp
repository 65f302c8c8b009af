// The browser's entry point. A desktop program runs its loops to the end; a page must hand control
// back after every frame, so the page's animation frames call korvaneFrame, which takes the same
// steps in the same order: start-up, the intro frame by frame, the hand-over, the reader frame by
// frame. The hand-over's pause is waited out over animation frames, never in a loop: the page's
// thread stays free for its audio and events. The page starts it from its start card
// (korvaneStart) and shows the closing card when a frame step says the program has ended. Only the web edition's build compiles it; its link exports
// these functions by name, so no Emscripten header is needed here.
#include <emscripten.h>

#include "content/content.h"
#include "core/options.h"
#include "core/spine.h"
#include "intro/intro.h"
#include "platform/players.h"
#include "platform/web/web_platform.h"
#include "reader/reader_state.h"

namespace {

enum class Phase { NotStarted, Intro, HandOver, Reader, Ended };
Phase phase = Phase::NotStarted;
double handOverEndsAt = 0.0;  // the page's clock, in milliseconds

void beginHandOver() {
    handOverEndsAt = emscripten_get_now() + HANDOVER_PAUSE_MS;
    phase = Phase::HandOver;
}

}  // namespace

extern "C" {

// 1 once the program is up; 0 when no display can be had. A link to a page (1..13) opens the
// reader on it without the intro; 0 starts from the intro.
int korvaneStart(int testMode, int linkedPage) {
    if (phase != Phase::NotStarted) return 0;
    webSetTestMode(testMode != 0);
    if (linkedPage >= 1 && linkedPage <= PAGE_COUNT) {
        programOptions.startPage = linkedPage;
        programOptions.skipIntro = true;
    }
    if (!startUp()) {
        phase = Phase::Ended;
        return 0;
    }
    if (programOptions.skipIntro) {
        beginHandOver();
        return 1;
    }
    beginIntro(!programOptions.mute);
    phase = Phase::Intro;
    return 1;
}

// One animation frame: 1 while the program runs, 0 once it has ended (Escape or the exit tab in
// the reader), after which the page shows its closing card.
int korvaneFrame() {
    switch (phase) {
    case Phase::Intro:
        if (!introFrame()) {
            endIntro();
            beginHandOver();
        }
        return 1;
    case Phase::HandOver:
        // The frame stays as it is until the pause is over; the reader's first frame follows at once.
        if (emscripten_get_now() < handOverEndsAt) return 1;
        startReaderSound();
        phase = Phase::Reader;
        [[fallthrough]];
    case Phase::Reader:
        if (readerFrame()) return 1;
        // The desktop program ends here and its outputs close; the page stops what plays.
        playModule(nullptr, 0, 0);
        stopSidTune();
        webCloseDisplay();
        phase = Phase::Ended;
        return 0;
    default:
        return 0;
    }
}

// 0 before the start, 1 in the intro, 2 in the reader, 3 after the end (the hand-over counts
// as the intro's end).
int korvanePhase() {
    switch (phase) {
    case Phase::NotStarted: return 0;
    case Phase::Intro:
    case Phase::HandOver: return 1;
    case Phase::Reader: return 2;
    default: return 3;
    }
}

// The page the reader shows (for the tests of the links to pages).
int korvaneCurrentPage() { return reader.displayedPage; }

}  // extern "C"
