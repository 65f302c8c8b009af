// The reader's state: every value the reader keeps from one frame to the next, in one place. The
// groups below name the module that writes their fields; every other module only reads them, or
// changes them through the owner's operations: the page moves by scrollTo and loadPage, the menu
// chooses the page (openOnPage, and its plates and Tab), startTransition starts the blinds,
// changeTickerSpeed speeds the ticker up and down.
// The initialisers are the start values; resetReaderState puts them back. Start-up calls it, then
// opens the reader on its page, reads the wheel's position and loads the page.
//
// Not here: the menu's two fields in the ButtonTable (content/content.h, put back by the reset as
// well), the tune chosen (music/music.h), and the page view's caches of drawn lines and rainbow
// colours, which only ever give back what they would draw anew.
#pragma once

#include <string>

#include "reader/menu.h"
#include "reader/page_view.h"
#include "reader/transition.h"

namespace korvane::reader {

struct ReaderState {
    // The menu (menu.cpp).
    int currentPage = 1;                    // 1..13, the page chosen
    int soundOff = 0;                       // 1 while the sound switch is off (also startWithSoundOff)
    int clickCooldown = 0;                  // frames before the sound switch and tune buttons react again
    bool quitRequested = false;             // set by the exit button
    int pointerX = 0, pointerY = 0;         // the pointer as the menu uses it (the anchor while autoscrolling)
    int pointerState = POINTER_OVER_TEXT;   // POINTER_NORMAL .. POINTER_AUTOSCROLL
    bool scrollDragActive = false;          // while the thumb is dragged
    int scrollBarAlpha = 0;                 // 0..125, glow over the thumb
    int previousWheel = 0;                  // the wheel position already acted on (takeWheelPosition)

    // The page view (page_view.cpp).
    std::string PageView[PAGE_VIEW_LINES];  // working copy of the shown page's PageStore column
    int PageLineCount = 1;                  // the page's end tag line; lines 0..PageLineCount-1 are the page
    int displayedPage = 1;                  // 1..13, the page loadPage put in PageView (its LineColourTable column)
    int scrollLine = 0;                     // first line drawn, 12 rows above the viewport's top
    int pixelOffset = 0;                    // -12..12, added to every line's y
    int tickerKeyLatch = 0;                 // 0, 1 = Left seen, 2 = Right seen
    int pageKeyHeldFrames[2] = {0, 0};      // frames Page Up (0) and Page Down (1) have been held

    // The reader's frame (reader.cpp): composeReaderFrame advances it by 14 every frame.
    int colourPhase = 0;                    // drives the page view's <H6> rainbow

    // The transition (transition.cpp).
    int transitionState = TRANSITION_IDLE;  // idle, closing or opening
    int blindHeight = 0;                    // how far each blind reaches into the viewport, in rows

    // The ticker (ticker.cpp; the keys change the speed through changeTickerSpeed).
    int tickerStart = 0;                    // 1-based number of the window's first character; 0 = empty window
    int tickerX = 0;                        // screen column of the window's first character
    int tickerSpeed = -1;                   // -5..5 pixels per frame, negative moves left
    int tickerBaseColour = 1;               // variant in force at the window's first character
    int tickerColour = 1;                   // variant in force while the window is drawn
};

extern ReaderState reader;

// The start values above, and every button's glow full and none hot.
void resetReaderState();

}  // namespace korvane::reader
