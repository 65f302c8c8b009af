// The reader screen. The reader loop calls, every frame and in this order (bottom to top of the
// picture): drawBackground, drawScrollThumb, pollReaderKeys, drawPage(scrollLine), drawTransition
// (while a transition runs), drawHighlights, drawTicker, drawStatusPanel, updateMenu. It draws the
// first four as drawBackgroundRows outside the viewport's rows, pollReaderKeys,
// drawPageOnBackground(scrollLine) and drawScrollThumbAt(the scrollLine before the keys), which
// gives the same picture with every viewport row written while it is in the cache (the thumb's
// column lies beside the viewport).
#pragma once

#include "reader/menu.h"
#include "reader/page_view.h"
#include "reader/status_panel.h"
#include "reader/ticker.h"
#include "reader/transition.h"

// The background picture: decoded once at start-up, copied over the whole frame first thing in
// every reader frame.
void decodeBackground();
void drawBackground();
void drawBackgroundRows(int first, int end);  // rows [first, end) only
// Rows [first, end) but for columns [from, to), which the caller paints over.
void drawBackgroundRowsAround(int first, int end, int from, int to);
