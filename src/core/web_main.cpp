// The browser's entry point. A desktop program runs its loops to the end; a page must hand control
// back after every frame, so the page's animation frames call korvaneFrame, which takes the same
// steps in the same order: start-up, the intro frame by frame, the hand-over, the reader frame by
// frame. The hand-over's pause is waited out over animation frames, never in a loop: the page's
// thread stays free for its audio and events. The page starts it from its start card
// (korvaneStart) and shows the closing card when a frame step says the program has ended. The
// engine carries only what the intro needs: the page hands over the reader's data when it has
// arrived (korvaneReaderData), and an intro left before that keeps its last frame until then.
// Only the web edition's build compiles it; its link exports these functions by name.
#include <emscripten.h>

#include "content/assets.h"
#include "content/content.h"
#include "core/options.h"
#include "core/spine.h"
#include "intro/intro.h"
#include "platform/players.h"
#include "platform/web/web_platform.h"
#include "reader/menu.h"
#include "reader/page_view.h"
#include "reader/reader_state.h"
#include "reader/transition.h"

namespace korvane::core {

namespace {

enum class Phase { NotStarted, Intro, AwaitingReader, HandOver, Reader, Ended };
Phase phase = Phase::NotStarted;
double handOverEndsAt = 0.0;  // the page's clock, in milliseconds

// A place the page asked for (its address changed): applied in the reader, once no transition
// runs; another page is reached through the transition, as a plate does it.
int wantedPage = 0, wantedLine = 1;
bool transitionForWanted = false;

void goToWantedPlace() {
    if (wantedPage == 0) return;
    if (transitionForWanted) {
        if (reader::reader.displayedPage != wantedPage) {
            // Loaded at the blinds' closed moment; a plate chosen meanwhile wins.
            if (reader::reader.transitionState == reader::TRANSITION_IDLE) wantedPage = 0, transitionForWanted = false;
            return;
        }
    } else {
        if (reader::reader.transitionState != reader::TRANSITION_IDLE) return;
        if (reader::reader.displayedPage != wantedPage) {
            reader::openOnPage(wantedPage);
            reader::startTransition();
            transitionForWanted = true;
            return;
        }
    }
    reader::scrollTo(wantedLine - 1);
    wantedPage = 0;
    transitionForWanted = false;
}

void beginHandOver() {
    handOverEndsAt = emscripten_get_now() + HANDOVER_PAUSE_MS;
    phase = Phase::HandOver;
}

// After the intro (or at once, for a link to a page): the hand-over, or, while the reader's data
// is on its way, nothing: the frame shown stays, and korvaneReaderData begins the hand-over.
void leaveIntro() {
    if (content::readerDataMissing())
        phase = Phase::AwaitingReader;
    else
        beginHandOver();
}

}  // namespace

// C linkage: the page calls these by their plain names (_korvaneStart ...), which a namespace does
// not change.
extern "C" {

// 1 once the program is up; 0 when no display can be had. A link to a page (1..13) opens the
// reader on it without the intro; 0 starts from the intro.
int korvaneStart(int testMode, int linkedPage) {
    if (phase != Phase::NotStarted) return 0;
    wantedPage = 0;
    transitionForWanted = false;
    platform::webSetTestMode(testMode != 0);
    if (linkedPage >= 1 && linkedPage <= content::PAGE_COUNT) {
        programOptions.startPage = linkedPage;
        programOptions.skipIntro = true;
    }
    if (!startUp()) {
        phase = Phase::Ended;
        return 0;
    }
    if (programOptions.skipIntro) {
        leaveIntro();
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
            leaveIntro();
        }
        return 1;
    case Phase::AwaitingReader:
        return 1;
    case Phase::HandOver:
        // The frame stays as it is until the pause is over; the reader's first frame follows at once.
        if (emscripten_get_now() < handOverEndsAt) return 1;
        startReaderSound();
        phase = Phase::Reader;
        [[fallthrough]];
    case Phase::Reader:
        goToWantedPlace();
        if (readerFrame()) return 1;
        // The desktop program ends here and its outputs close; the page stops what plays.
        platform::playModule(nullptr, 0, 0);
        platform::stopSidTune();
        platform::webCloseDisplay();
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
    case Phase::AwaitingReader:
    case Phase::HandOver: return 1;
    case Phase::Reader: return 2;
    default: return 3;
    }
}

// The reader's data (`size` bytes at `data`, kept for the engine's life): 1 once taken, 0 when
// the bytes are not the data this engine lacks. Taken before the start, start-up reads it as the
// compiled-in issue; taken later, the start-up steps that need it follow, and a hand-over that
// waited for it begins.
int korvaneReaderData(const uint8_t* data, int size) {
    if (size < 0 || !content::takeReaderData(data, static_cast<uint32_t>(size))) return 0;
    if (phase == Phase::NotStarted) return 1;
    finishStartUpWithReaderData();
    if (phase == Phase::AwaitingReader) beginHandOver();
    return 1;
}

// 1 while the intro has been left and the reader's data has not arrived.
int korvaneAwaitingReader() { return phase == Phase::AwaitingReader ? 1 : 0; }

// The page the reader shows and the line at the top of its view (from 1), for the page's address.
int korvaneCurrentPage() { return reader::reader.displayedPage; }
int korvaneCurrentLine() { return reader::reader.scrollLine + 1; }

// The page's title (UTF-8, NUL-terminated), for the document's title; empty for no such page.
const char* korvanePageTitle(int page) { return page >= 1 && page <= content::PAGE_COUNT ? content::PageTitles[page].c_str() : ""; }

// 1 while a place asked for is not reached yet.
int korvaneGoingTo() { return wantedPage != 0 ? 1 : 0; }

// Goes to the page (1..13) and line (from 1) once the reader runs and no transition does.
void korvaneGoTo(int page, int line) {
    if (page < 1 || page > content::PAGE_COUNT) return;
    wantedPage = page;
    wantedLine = line < 1 ? 1 : line;
    transitionForWanted = false;
}

}  // extern "C"

}  // namespace korvane::core
