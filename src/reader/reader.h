// The reader screen. A reader frame is, bottom to top of the picture: the background, the scroll
// thumb, the keys (pollReaderKeys), the page, the transition's blinds (while one runs),
// drawHighlights, drawTicker, drawStatusPanel and updateMenu. The frame (composeReaderFrame below)
// does the first four as drawBackgroundRows outside the viewport's rows, pollReaderKeys,
// drawPageOnBackground(scrollLine) and drawScrollThumbAt(the scrollLine before the keys): the
// picture drawBackground, drawScrollThumb, pollReaderKeys and drawPage(scrollLine) give one after
// the other, with every viewport row written while it is in the cache (the thumb's column lies
// beside the viewport). The single steps keep nothing from one frame to the next; the tests hold
// the frame, with its caches, to them.
#pragma once

#include "reader/menu.h"
#include "reader/page_view.h"
#include "reader/reader_state.h"
#include "reader/status_panel.h"
#include "reader/ticker.h"
#include "reader/transition.h"

namespace korvane::reader {

// The reader's frame from the background up to the pointer, bottom to top, without presenting;
// it also advances colourPhase by 14.
void composeReaderFrame();

// The background picture: decoded once at start-up, copied under everything else in every reader
// frame, whole (drawBackground) or by rows.
void decodeBackground();
void drawBackground();
void drawBackgroundRows(int first, int end);  // rows [first, end) only
// Rows [first, end) but for columns [from, to), which the caller paints over.
void drawBackgroundRowsAround(int first, int end, int from, int to);

}  // namespace korvane::reader
