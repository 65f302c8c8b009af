// The reader screen. The reader loop calls, every frame and in this order (bottom to top of the
// picture): drawBackground, drawScrollThumb, pollReaderKeys, drawPage(scrollLine), drawTransition
// (while a transition runs), drawHighlights, drawTicker, drawStatusPanel, updateMenu.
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
