#include "reader/page_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "content/content.h"
#include "platform/platform.h"
#include "reader/reader.h"
#include "reader/reader_state.h"
#include "reader/ticker.h"
#include "reader/transition.h"
#include "render/blend.h"
#include "render/framebuffer.h"
#include "render/glyph_text.h"

namespace korvane::reader {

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
const FixedRules FIXED_RULES;

int rainbowChannel(double t, double rate) { return static_cast<int>(std::nearbyint(124.0 * std::sin(rate * t) + 125.0)); }

// The "<H6>" rainbow follows colourPhase: pixel k shows the colour of t = k + colourPhase. Every
// rainbow of one frame is the same row, and from one frame to the next the row moves left by the
// phase's step, so only the colours for the newly reached t are worked out.
uint32_t rainbowColourAt(int k, int phase) {
    const double t = static_cast<double>(k) + phase;
    return rgb(rainbowChannel(t, 0.002), rainbowChannel(t, 0.003), rainbowChannel(t, 0.001));
}

const uint32_t* rainbowRow() {
    static uint32_t row[BAR_PIXELS];
    static bool valid = false;
    static int phase = 0;
    const long long step = static_cast<long long>(reader.colourPhase) - phase;
    if (valid && step == 0) return row;
    int first = 0;  // pixels from here on are worked out anew
    if (valid && step > 0 && step < BAR_PIXELS) {
        std::memmove(row, row + step, sizeof(uint32_t) * (BAR_PIXELS - step));
        first = BAR_PIXELS - static_cast<int>(step);
    }
    for (int k = first; k < BAR_PIXELS; ++k) row[k] = rainbowColourAt(k, reader.colourPhase);
    phase = reader.colourPhase;
    valid = true;
    return row;
}

bool insideViewport(int row) { return VIEW_Y < row && row < VIEW_Y + VIEW_HEIGHT; }

void fillBarRow(int row, uint32_t colour) {
    uint32_t* out = &render::Framebuffer[row * render::SCREEN_WIDTH + BAR_LEFT];
    std::fill(out, out + BAR_PIXELS, colour);
}

// A heading's rule or bar; the frame takes the rainbow from its kept row (cached), a drawing
// without caches works every colour out.
void drawHeadingBar(int style, int y, bool cached) {
    if (style <= 6) {
        const int row = y + RULE_ROW;
        if (!insideViewport(row)) return;
        uint32_t* out = &render::Framebuffer[row * render::SCREEN_WIDTH + BAR_LEFT];
        if (style == 6 && !cached) {
            for (int k = 0; k < BAR_PIXELS; ++k) out[k] = rainbowColourAt(k, reader.colourPhase);
            return;
        }
        const uint32_t* colours = style == 6 ? rainbowRow() : FIXED_RULES.row[style];
        std::copy(colours, colours + BAR_PIXELS, out);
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

// The glyph rows of a text line at y that this frame shows: while a transition runs, the rows its
// blinds paint black in this frame are left out (the frame comes out the same, and half the text
// of a transition frame is not drawn).
uint32_t shownGlyphRows(int y) {
    uint32_t rows = render::ALL_GLYPH_ROWS;
    if (reader.transitionState != TRANSITION_IDLE)
        for (int row = 0; row < render::GLYPH_HEIGHT; ++row)
            if (transitionCoversRow(y + row)) rows &= ~(1u << row);
    return rows;
}

// One text line at y, from the prepared coloured cells.
void drawTextLine(int y, const std::string& text, int variant) {
    render::drawGlyphTextRows(VIEW_X + TEXT_INDENT, y, text, VIEW_X, VIEW_X + VIEW_WIDTH, VIEW_Y, VIEW_Y + VIEW_HEIGHT, variant,
                      shownGlyphRows(y));
}

// The same pixel by pixel from the GlyphSheet and the ColourVariantTable, with no prepared cell:
// the drawing that the cells and the kept lines must give back.
void drawTextLineFromSheet(int y, const std::string& text, int variant) {
    if (variant < 0 || variant > render::COLOUR_VARIANT_COUNT) return;
    const bool opaque = variant <= render::LAST_OPAQUE_VARIANT;
    const uint32_t rows = shownGlyphRows(y);
    int x = VIEW_X + TEXT_INDENT;
    for (unsigned char code : text) {
        if (x > VIEW_X + VIEW_WIDTH) break;
        if (code >= render::FIRST_GLYPH_CODE) {
            const int sheetX = (code - render::FIRST_GLYPH_CODE) * render::GLYPH_WIDTH + 1;
            for (int row = 0; row < render::GLYPH_HEIGHT; ++row) {
                const int screenY = y + row;
                if (!(rows >> row & 1) || screenY < VIEW_Y || screenY > VIEW_Y + VIEW_HEIGHT) continue;
                for (int col = 0; col < render::GLYPH_WIDTH; ++col) {
                    const int screenX = x + col, sheetColumn = sheetX + col;
                    if (screenX < VIEW_X || screenX > VIEW_X + VIEW_WIDTH) continue;
                    const int index =
                        sheetColumn < render::GLYPH_SHEET_WIDTH ? render::GlyphSheet[row * render::GLYPH_SHEET_WIDTH + sheetColumn] & 0xFF : 0;
                    if (opaque || index != render::TRANSPARENT_INDEX)
                        render::Framebuffer[screenY * render::SCREEN_WIDTH + screenX] = render::ColourVariantTable[variant][index];
                }
            }
        }
        x += render::GLYPH_WIDTH;
    }
}

}  // namespace

int lastScrollLine() { return std::max(0, reader.PageLineCount - VISIBLE_LINES); }

void loadPage(int page) {
    if (page < 1 || page > content::PAGE_COUNT) return;
    reader.displayedPage = page;
    reader.PageLineCount = 1;
    for (int line = 0; line < PAGE_VIEW_LINES; ++line) {
        reader.PageView[line] = content::PageStore[line][page];
        if (reader.PageLineCount == 1 && reader.PageView[line] == "<END>") reader.PageLineCount = line;
    }
    reader.scrollLine = 1;
    reader.pixelOffset = 1;
}

namespace {

// The background of the viewport's rows, copied down to (not including) row `end`. Where a
// transition's blind paints a row black the viewport's columns are left out; where a text line is
// about to paint columns [from, to) of a row in full, those.
struct ViewBackground {
    bool wanted;
    int copied = VIEW_Y;
    void copyTo(int end, int from = 0, int to = 0) {
        end = std::min(end, VIEW_Y + VIEW_HEIGHT + 1);
        if (!wanted) return;
        for (; copied < end; ++copied) {
            if (transitionCoversRow(copied))
                drawBackgroundRowsAround(copied, copied + 1, VIEW_X, VIEW_X + VIEW_WIDTH + 1);
            else
                drawBackgroundRowsAround(copied, copied + 1, from, to);
        }
    }
};

// Text lines kept as drawn, while they stay on the page: a frame copies a kept line's rows whole
// instead of drawing it cell by cell. A line is kept once it has been drawn with all its rows
// inside the viewport; only lines that paint every pixel of their width (opaque) are kept.
constexpr int KEPT_LINES = 64;  // slot = line % KEPT_LINES: more than a viewport's lines
constexpr int KEPT_WIDTH = VIEW_WIDTH + 1;
struct KeptLine {
    std::string text;
    int variant = -1;
    unsigned version = 0;
    uint32_t pixels[render::GLYPH_HEIGHT][KEPT_WIDTH];
};
KeptLine keptLines[KEPT_LINES];

KeptLine* keptLine(int line, const std::string& text, int variant) {
    KeptLine& k = keptLines[line % KEPT_LINES];
    return k.variant == variant && k.version == render::glyphDrawingVersion() && k.text == text ? &k : nullptr;
}

// A text line over its background: from the kept pixels (the rows a blind leaves showing), or
// drawn. A line wholly inside the viewport is drawn in every row (a blind paints over the rows it
// covers later in the frame) and kept.
void drawTextLineOnBackground(int line, int y, const std::string& text, int variant, int from, int to) {
    const int width = to - from;
    const int firstRow = std::max(0, VIEW_Y - y), endRow = std::min(render::GLYPH_HEIGHT, VIEW_Y + VIEW_HEIGHT + 1 - y);
    if (const KeptLine* k = width > 0 ? keptLine(line, text, variant) : nullptr) {
        for (int r = firstRow; r < endRow; ++r)
            if (!transitionCoversRow(y + r))
                std::memcpy(&render::Framebuffer[(y + r) * render::SCREEN_WIDTH + from], k->pixels[r], sizeof(uint32_t) * width);
        return;
    }
    if (width <= 0 || width > KEPT_WIDTH || firstRow != 0 || endRow != render::GLYPH_HEIGHT) {
        drawTextLine(y, text, variant);
        return;
    }
    render::drawGlyphTextRows(VIEW_X + TEXT_INDENT, y, text, VIEW_X, VIEW_X + VIEW_WIDTH, VIEW_Y, VIEW_Y + VIEW_HEIGHT, variant,
                      render::ALL_GLYPH_ROWS);
    KeptLine& k = keptLines[line % KEPT_LINES];
    k.text = text;
    k.variant = variant;
    k.version = render::glyphDrawingVersion();
    for (int r = 0; r < render::GLYPH_HEIGHT; ++r)
        std::memcpy(k.pixels[r], &render::Framebuffer[(y + r) * render::SCREEN_WIDTH + from], sizeof(uint32_t) * width);
}

void drawPageLines(int firstLine, bool onBackground) {
    ViewBackground background{onBackground};
    const int column = reader.displayedPage >= 1 && reader.displayedPage <= content::PAGE_COUNT ? reader.displayedPage : 0;
    const int lastLine = std::min(reader.PageLineCount, PAGE_VIEW_LINES);
    int y = reader.pixelOffset + VIEW_Y - LINE_HEIGHT;
    // A line draws only in its own LINE_HEIGHT rows, and the lines go down the screen: the
    // background of a line's rows is copied just before it is drawn.
    for (int line = firstLine; y < VIEW_Y + VIEW_HEIGHT + LINE_HEIGHT && line < lastLine; ++line, y += LINE_HEIGHT) {
        if (line < 0) continue;
        const std::string& text = reader.PageView[line];
        int style = 0;
        if (text.size() >= 4 && text[0] == '<' && content::isHeadingTag(text, &style)) {
            background.copyTo(y + LINE_HEIGHT);
            drawHeadingBar(style, y, onBackground);
            continue;
        }
        const int variant = content::LineColourTable[line][column];
        if (onBackground) {
            // The background beneath the line's glyphs is painted over in every row drawn.
            int from = 0, to = 0;
            render::glyphTextCover(VIEW_X + TEXT_INDENT, text, VIEW_X, VIEW_X + VIEW_WIDTH, variant, &from, &to);
            background.copyTo(y);
            background.copyTo(y + render::GLYPH_HEIGHT, from, to);
            background.copyTo(y + LINE_HEIGHT);
            drawTextLineOnBackground(line, y, text, variant, from, to);
            continue;
        }
        drawTextLineFromSheet(y, text, variant);
    }
    background.copyTo(VIEW_Y + VIEW_HEIGHT + 1);
}

}  // namespace

void drawPage(int firstLine) { drawPageLines(firstLine, false); }

void drawPageOnBackground(int firstLine) { drawPageLines(firstLine, true); }

namespace {
int thumbOffsetAt(int line) {
    const double perLine = static_cast<double>(THUMB_TRAVEL) / (reader.PageLineCount - VISIBLE_LINES);
    return static_cast<int>(std::nearbyint(perLine * line));
}
}  // namespace

int scrollThumbOffset() { return thumbOffsetAt(reader.scrollLine); }

void blendOverThumb(int line, int alpha, uint32_t colour) {
    render::fillBlendedRect(THUMB_X, THUMB_TOP + thumbOffsetAt(line), THUMB_WIDTH, THUMB_HEIGHT, alpha, colour >> 16 & 0xFF,
                    colour >> 8 & 0xFF, colour & 0xFF);
}

void drawScrollThumbAt(int line) {
    if (reader.PageLineCount <= VISIBLE_LINES) return;
    blendOverThumb(line, THUMB_ALPHA, THUMB_COLOUR);
}

void drawScrollThumb() { drawScrollThumbAt(reader.scrollLine); }

void scrollUpStep() {
    if (reader.scrollLine > 0) reader.pixelOffset += KEY_SCROLL_STEP;
    if (reader.pixelOffset > LINE_HEIGHT) {
        reader.pixelOffset -= LINE_HEIGHT;
        reader.scrollLine -= 1;
    }
}

void scrollDownStep() {
    if (reader.scrollLine < reader.PageLineCount - VISIBLE_LINES) reader.pixelOffset -= KEY_SCROLL_STEP;
    if (reader.pixelOffset < -LINE_HEIGHT) {
        reader.pixelOffset += LINE_HEIGHT;
        reader.scrollLine += 1;
    }
}

void scrollTo(long long line, int offset) {
    reader.pixelOffset = offset;
    reader.scrollLine = static_cast<int>(std::clamp<long long>(line, 0, lastScrollLine()));
}

void scrollTo(long long line) {
    if (line < 0) {
        reader.scrollLine = 0;
        reader.pixelOffset = 0;
    } else if (line > lastScrollLine()) {
        reader.scrollLine = lastScrollLine();
        reader.pixelOffset = 0;
    } else {
        reader.scrollLine = static_cast<int>(line);
    }
}

namespace {

// Whether a paging key acts in this frame: at its press, and, held, after PAGE_KEY_REPEAT_DELAY
// frames once every PAGE_KEY_REPEAT_PERIOD frames.
bool pageKeyActs(int virtualKey, int* heldFrames) {
    const int16_t state = platform::keyState(virtualKey);
    if (platform::keyWasPressed(state)) {
        *heldFrames = 0;
        return true;
    }
    if (!platform::keyIsDown(state)) {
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
    const bool idle = reader.transitionState == TRANSITION_IDLE;
    const bool pageUp = pageKeyActs(platform::VK_PRIOR, &reader.pageKeyHeldFrames[0]);
    const bool pageDown = pageKeyActs(platform::VK_NEXT, &reader.pageKeyHeldFrames[1]);
    const bool home = platform::keyWasPressed(platform::keyState(platform::VK_HOME));
    const bool end = platform::keyWasPressed(platform::keyState(platform::VK_END));
    if (!idle || reader.PageLineCount <= VISIBLE_LINES) return;
    if (pageUp) scrollTo(static_cast<long long>(reader.scrollLine) - SCREEN_LINES);
    if (pageDown) scrollTo(static_cast<long long>(reader.scrollLine) + SCREEN_LINES);
    if (home) scrollTo(-1);
    if (end) scrollTo(static_cast<long long>(lastScrollLine()) + 1);
}

}  // namespace

void pollReaderKeys() {
    if (reader.transitionState == TRANSITION_IDLE && platform::arrowKeyCounts(platform::keyState(platform::VK_UP))) scrollUpStep();
    if (reader.transitionState == TRANSITION_IDLE && platform::arrowKeyCounts(platform::keyState(platform::VK_DOWN))) scrollDownStep();
    pollPageKeys();

    // Each of Left and Right is asked twice: a tap that came and went between two frames shows
    // only in the first answer and so changes nothing; a held key changes the speed once.
    const int16_t leftFirst = platform::keyState(platform::VK_LEFT);
    const int16_t rightFirst = platform::keyState(platform::VK_RIGHT);
    const int16_t leftSecond = platform::keyState(platform::VK_LEFT);
    const int16_t rightSecond = platform::keyState(platform::VK_RIGHT);
    if (reader.tickerKeyLatch == 1 && !platform::arrowKeyCounts(leftFirst)) reader.tickerKeyLatch = 0;
    if (reader.tickerKeyLatch == 2 && !platform::arrowKeyCounts(rightFirst)) reader.tickerKeyLatch = 0;
    if (platform::arrowKeyCounts(leftSecond) && reader.tickerKeyLatch != 1) {
        changeTickerSpeed(-1);
        reader.tickerKeyLatch = 1;
    }
    if (platform::arrowKeyCounts(rightSecond) && reader.tickerKeyLatch != 2) {
        changeTickerSpeed(1);
        reader.tickerKeyLatch = 2;
    }
}

}  // namespace korvane::reader
