#include "reader/page_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/content.h"
#include "platform/platform.h"
#include "reader/ticker.h"
#include "reader/transition.h"
#include "render/framebuffer.h"
#include "render/glyph_text.h"

std::string PageView[PAGE_VIEW_LINES];
int PageLineCount = 1;
int displayedPage = 1;
int scrollLine = 0;
int pixelOffset = 0;
int colourPhase = 0;
int tickerKeyLatch = 0;

namespace {

// Heading bars span columns 25..751.
constexpr int BAR_LEFT = VIEW_X + 1;
constexpr int BAR_PIXELS = VIEW_WIDTH - 1;  // 727
constexpr int RAMP_LENGTH = 250;
constexpr int RULE_ROW = 6;       // "<H1>".."<H6>": one row, 6 below the line's top
constexpr int BAR_FIRST_ROW = 3;  // "<H7>".."<H13>": rows 3..9 below the line's top
constexpr int BAR_ROWS = 7;
constexpr int BAR_LEVELS[BAR_ROWS] = {50, 100, 150, 200, 150, 100, 50};

uint32_t rgb(int r, int g, int b) { return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b; }

// The level of each rule pixel: rises 1..250 over the first 250 pixels, holds, falls back to 2.
struct RampLevels {
    int v[BAR_PIXELS];
    RampLevels() {
        int level = 0;
        for (int k = 0; k < BAR_PIXELS; ++k) {
            if (k < RAMP_LENGTH) ++level;
            if (k > VIEW_WIDTH - RAMP_LENGTH) --level;
            v[k] = level;
        }
    }
};

// The fixed rules "<H1>".."<H5>", built once; index 1..5.
struct FixedRules {
    uint32_t row[6][BAR_PIXELS];
    FixedRules() {
        const RampLevels ramp;
        for (int k = 0; k < BAR_PIXELS; ++k) {
            const int v = ramp.v[k];
            row[1][k] = 0xFFFFFF;
            row[2][k] = rgb(v, v, v);
            row[3][k] = rgb(v, 0, 0);
            row[4][k] = rgb(0, v, 0);
            row[5][k] = rgb(0, 0, v);
        }
    }
};
const FixedRules kFixedRules;

int rainbowChannel(double t, double rate) { return static_cast<int>(std::nearbyint(124.0 * std::sin(rate * t) + 125.0)); }

// The "<H6>" rainbow follows colourPhase; every rainbow of one frame is the same row, so it is
// worked out once per colourPhase value.
const uint32_t* rainbowRow() {
    static uint32_t row[BAR_PIXELS];
    static bool valid = false;
    static int phase = 0;
    if (!valid || phase != colourPhase) {
        for (int k = 0; k < BAR_PIXELS; ++k) {
            const double t = static_cast<double>(k) + colourPhase;
            row[k] = rgb(rainbowChannel(t, 0.002), rainbowChannel(t, 0.003), rainbowChannel(t, 0.001));
        }
        phase = colourPhase;
        valid = true;
    }
    return row;
}

bool insideViewport(int row) { return VIEW_Y < row && row < VIEW_Y + VIEW_HEIGHT; }

void fillBarRow(int row, uint32_t colour) {
    uint32_t* out = &Framebuffer[row * SCREEN_WIDTH + BAR_LEFT];
    std::fill(out, out + BAR_PIXELS, colour);
}

void drawHeadingBar(int style, int y) {
    if (style <= 6) {
        const int row = y + RULE_ROW;
        if (!insideViewport(row)) return;
        const uint32_t* colours = style == 6 ? rainbowRow() : kFixedRules.row[style];
        std::copy(colours, colours + BAR_PIXELS, &Framebuffer[row * SCREEN_WIDTH + BAR_LEFT]);
        return;
    }
    for (int i = 0; i < BAR_ROWS; ++i) {
        const int row = y + BAR_FIRST_ROW + i;
        if (!insideViewport(row)) continue;
        const int v = BAR_LEVELS[i];
        uint32_t colour = 0;
        switch (style) {
            case 7: colour = rgb(v, 0, 0); break;
            case 8: colour = rgb(0, v, 0); break;
            case 9: colour = rgb(0, 0, v); break;
            case 10: colour = rgb(v, v, 0); break;
            case 11: colour = rgb(v, 0, v); break;
            case 12: colour = rgb(0, v, v); break;
            default: colour = rgb(v, v, v); break;
        }
        fillBarRow(row, colour);
    }
}

// One text line at y. While a transition runs, the rows its combs paint black in this frame are
// left out: the frame comes out the same, and half the text of a transition frame is not drawn.
void drawTextLine(int y, const std::string& text, int variant) {
    uint32_t rows = ALL_GLYPH_ROWS;
    if (transitionState != TRANSITION_IDLE)
        for (int row = 0; row < GLYPH_HEIGHT; ++row)
            if (transitionCoversRow(y + row)) rows &= ~(1u << row);
    drawGlyphTextRows(VIEW_X + TEXT_INDENT, y, text, VIEW_X, VIEW_X + VIEW_WIDTH, VIEW_Y, VIEW_Y + VIEW_HEIGHT, variant,
                      rows);
}

}  // namespace

int lastScrollLine() { return std::max(0, PageLineCount - VISIBLE_LINES); }

void loadPage(int page) {
    if (page < 1 || page > PAGE_COUNT) return;
    PageLineCount = 1;
    for (int line = 0; line < PAGE_VIEW_LINES; ++line) {
        PageView[line] = PageStore[line][page];
        if (PageLineCount == 1 && PageView[line] == "<END>") PageLineCount = line;
    }
    scrollLine = 1;
    pixelOffset = 1;
}

void drawPage(int firstLine) {
    const int column = displayedPage >= 1 && displayedPage <= PAGE_COUNT ? displayedPage : 0;
    const int lastLine = std::min(PageLineCount, PAGE_VIEW_LINES);
    int y = pixelOffset + VIEW_Y - LINE_HEIGHT;
    for (int line = firstLine; y < VIEW_Y + VIEW_HEIGHT + LINE_HEIGHT && line < lastLine; ++line, y += LINE_HEIGHT) {
        if (line < 0) continue;
        const std::string& text = PageView[line];
        int style = 0;
        if (text.size() >= 4 && text[0] == '<' && isHeadingTag(text, &style)) {
            drawHeadingBar(style, y);
            continue;
        }
        drawTextLine(y, text, LineColourTable[line][column]);
    }
}

int scrollThumbOffset() {
    const double perLine = static_cast<double>(THUMB_TRAVEL) / (PageLineCount - VISIBLE_LINES);
    return static_cast<int>(std::nearbyint(perLine * scrollLine));
}

void drawScrollThumb() {
    if (PageLineCount <= VISIBLE_LINES) return;
    fillBlendedRect(THUMB_X, THUMB_TOP + scrollThumbOffset(), 13, 30, 70, 250, 100, 100);
}

void scrollUpStep() {
    if (scrollLine > 0) pixelOffset += KEY_SCROLL_STEP;
    if (pixelOffset > LINE_HEIGHT) {
        pixelOffset -= LINE_HEIGHT;
        scrollLine -= 1;
    }
}

void scrollDownStep() {
    if (scrollLine < PageLineCount - VISIBLE_LINES) pixelOffset -= KEY_SCROLL_STEP;
    if (pixelOffset < -LINE_HEIGHT) {
        pixelOffset += LINE_HEIGHT;
        scrollLine += 1;
    }
}

void scrollToLine(long long line) {
    if (line < 0) {
        scrollLine = 0;
        pixelOffset = 0;
    } else if (line > lastScrollLine()) {
        scrollLine = lastScrollLine();
        pixelOffset = 0;
    } else {
        scrollLine = static_cast<int>(line);
    }
}

namespace {

// Frames Page Up (0) and Page Down (1) have been held since their press.
int pageKeyHeldFrames[2] = {0, 0};

// Whether a paging key acts in this frame: at its press, and, held, after PAGE_KEY_REPEAT_DELAY
// frames once every PAGE_KEY_REPEAT_PERIOD frames.
bool pageKeyActs(int virtualKey, int* heldFrames) {
    const int16_t state = keyState(virtualKey);
    if (state & KEY_PRESSED_SINCE) {
        *heldFrames = 0;
        return true;
    }
    if (state >= 0) {  // up
        *heldFrames = 0;
        return false;
    }
    *heldFrames += 1;
    return *heldFrames >= PAGE_KEY_REPEAT_DELAY && (*heldFrames - PAGE_KEY_REPEAT_DELAY) % PAGE_KEY_REPEAT_PERIOD == 0;
}

// Page Up and Page Down move a screen per press (and repeat while held), Home and End go to the
// top and the bottom. Every press is taken (the query clears it) but acts only while no
// transition runs, like Up and Down.
void pollPageKeys() {
    const bool idle = transitionState == TRANSITION_IDLE;
    const bool pageUp = pageKeyActs(VK_PRIOR, &pageKeyHeldFrames[0]);
    const bool pageDown = pageKeyActs(VK_NEXT, &pageKeyHeldFrames[1]);
    const bool home = keyState(VK_HOME) & KEY_PRESSED_SINCE;
    const bool end = keyState(VK_END) & KEY_PRESSED_SINCE;
    if (!idle || PageLineCount <= VISIBLE_LINES) return;
    if (pageUp) scrollToLine(static_cast<long long>(scrollLine) - SCREEN_LINES);
    if (pageDown) scrollToLine(static_cast<long long>(scrollLine) + SCREEN_LINES);
    if (home) scrollToLine(-1);
    if (end) scrollToLine(static_cast<long long>(lastScrollLine()) + 1);
}

}  // namespace

void pollReaderKeys() {
    if (transitionState == TRANSITION_IDLE && keyState(VK_UP) != 0) scrollUpStep();
    if (transitionState == TRANSITION_IDLE && keyState(VK_DOWN) != 0) scrollDownStep();
    pollPageKeys();

    // Each of Left and Right is asked twice: a tap that came and went between two frames shows
    // only in the first answer and so changes nothing; a held key changes the speed once.
    const int16_t leftFirst = keyState(VK_LEFT);
    const int16_t rightFirst = keyState(VK_RIGHT);
    const int16_t leftSecond = keyState(VK_LEFT);
    const int16_t rightSecond = keyState(VK_RIGHT);
    if (tickerKeyLatch == 1 && leftFirst == 0) tickerKeyLatch = 0;
    if (tickerKeyLatch == 2 && rightFirst == 0) tickerKeyLatch = 0;
    if (leftSecond != 0 && tickerKeyLatch != 1) {
        tickerSpeed = std::max(tickerSpeed - 1, -TICKER_SPEED_LIMIT);
        tickerKeyLatch = 1;
    }
    if (rightSecond != 0 && tickerKeyLatch != 2) {
        tickerSpeed = std::min(tickerSpeed + 1, TICKER_SPEED_LIMIT);
        tickerKeyLatch = 2;
    }
}
