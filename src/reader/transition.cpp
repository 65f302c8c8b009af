#include "reader/transition.h"

#include <algorithm>

#include "content/content.h"
#include "reader/menu.h"
#include "reader/page_view.h"
#include "reader/reader_state.h"
#include "render/framebuffer.h"

namespace korvane::reader {

namespace {

// The blinds cover the viewport and one row more: columns 24..752, rows 169..556.
constexpr int COVER_TOP = VIEW_Y;
constexpr int COVER_BOTTOM = VIEW_Y + VIEW_HEIGHT + 1;
constexpr int COVER_LEFT = VIEW_X;
constexpr int COVER_PIXELS = VIEW_WIDTH + 1;

void blackRow(int row) {
    if (row < COVER_TOP || row > COVER_BOTTOM) return;
    uint32_t* out = &render::Framebuffer[row * render::SCREEN_WIDTH + COVER_LEFT];
    std::fill(out, out + COVER_PIXELS, 0u);
}

}  // namespace

bool transitionCoversRow(int row) {
    if (reader.transitionState <= TRANSITION_IDLE || row < COVER_TOP || row > COVER_BOTTOM) return false;
    const int reach = std::min(reader.blindHeight, COVER_BOTTOM - COVER_TOP);
    const int fromTop = row - COVER_TOP, fromBottom = COVER_BOTTOM - row;
    return (fromTop % 2 == 0 && fromTop <= reach) || (fromBottom % 2 == 0 && fromBottom <= reach);
}

void startTransition() {
    reader.transitionState = TRANSITION_CLOSING;
    reader.blindHeight = 1;
}

void drawTransition() {
    // The top blind takes the even row offsets from the top, the bottom blind the odd ones, so the
    // two never paint the same row and meet when the height reaches the viewport's.
    for (int k = 0; 2 * k <= reader.blindHeight && 2 * k <= COVER_BOTTOM - COVER_TOP; ++k) {
        blackRow(COVER_TOP + 2 * k);
        blackRow(COVER_BOTTOM - 2 * k);
    }

    if (reader.transitionState == TRANSITION_OPENING) {
        reader.blindHeight -= BLIND_STEP;
        if (reader.blindHeight <= 0) reader.transitionState = TRANSITION_IDLE;
    } else if (reader.transitionState == TRANSITION_CLOSING) {
        reader.blindHeight += BLIND_STEP;
        if (reader.blindHeight > VIEW_HEIGHT) {
            reader.transitionState = TRANSITION_OPENING;
            reader.blindHeight = VIEW_HEIGHT;
            loadPage(reader.currentPage);  // pages 1..13; loadPage leaves any other alone
        }
    }
}

}  // namespace korvane::reader
