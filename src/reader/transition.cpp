#include "reader/transition.h"

#include <algorithm>

#include "content/content.h"
#include "reader/menu.h"
#include "reader/page_view.h"
#include "render/framebuffer.h"

int transitionState = TRANSITION_IDLE;
int blindHeight = 0;

namespace {

// The combs cover the viewport and one row more: columns 24..752, rows 169..556.
constexpr int COVER_TOP = VIEW_Y;
constexpr int COVER_BOTTOM = VIEW_Y + VIEW_HEIGHT + 1;
constexpr int COVER_LEFT = VIEW_X;
constexpr int COVER_PIXELS = VIEW_WIDTH + 1;

void blackRow(int row) {
    if (row < COVER_TOP || row > COVER_BOTTOM) return;
    uint32_t* out = &Framebuffer[row * SCREEN_WIDTH + COVER_LEFT];
    std::fill(out, out + COVER_PIXELS, 0u);
}

}  // namespace

bool transitionCoversRow(int row) {
    if (transitionState <= TRANSITION_IDLE || row < COVER_TOP || row > COVER_BOTTOM) return false;
    const int reach = std::min(blindHeight, COVER_BOTTOM - COVER_TOP);
    const int fromTop = row - COVER_TOP, fromBottom = COVER_BOTTOM - row;
    return (fromTop % 2 == 0 && fromTop <= reach) || (fromBottom % 2 == 0 && fromBottom <= reach);
}

void startTransition(int page) {
    currentPage = page;
    transitionState = TRANSITION_CLOSING;
    blindHeight = 1;
}

void drawTransition() {
    // The top comb takes the even row offsets from the top, the bottom comb the odd ones, so the
    // two never paint the same row and meet when the height reaches the viewport's.
    for (int k = 0; 2 * k <= blindHeight && 2 * k <= COVER_BOTTOM - COVER_TOP; ++k) {
        blackRow(COVER_TOP + 2 * k);
        blackRow(COVER_BOTTOM - 2 * k);
    }

    if (transitionState == TRANSITION_OPENING) {
        blindHeight -= BLIND_STEP;
        if (blindHeight <= 0) transitionState = TRANSITION_IDLE;
    } else if (transitionState == TRANSITION_CLOSING) {
        blindHeight += BLIND_STEP;
        if (blindHeight > VIEW_HEIGHT) {
            transitionState = TRANSITION_OPENING;
            blindHeight = VIEW_HEIGHT;
            if (currentPage >= 1 && currentPage <= PAGE_COUNT) {
                loadPage(currentPage);
                displayedPage = currentPage;
            }
        }
    }
}
