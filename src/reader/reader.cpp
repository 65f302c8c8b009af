#include "reader/reader.h"

#include "reader/issue_messages.h"
#include "render/framebuffer.h"

namespace korvane::reader {

void composeReaderFrame() {
    reader.colourPhase = static_cast<int>(static_cast<unsigned>(reader.colourPhase) + COLOUR_PHASE_STEP);  // wraps after months, never overflows
    // Background, thumb, keys, page: the thumb stands where the page was before the keys, and the
    // viewport's background is copied line by line under the page's lines.
    const int thumbLine = reader.scrollLine;
    drawBackgroundRows(0, VIEW_Y);
    drawBackgroundRows(VIEW_Y + VIEW_HEIGHT + 1, render::SCREEN_HEIGHT);
    pollReaderKeys();
    drawPageOnBackground(reader.scrollLine);
    drawScrollThumbAt(thumbLine);
    if (reader.transitionState > 0) drawTransition();
    drawIssueMessages();
    drawHighlights();
    drawTicker();
    drawStatusPanel();
    updateMenu();
}

}  // namespace korvane::reader
