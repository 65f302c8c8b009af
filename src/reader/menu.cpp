#include "reader/menu.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "content/content.h"
#include "music/music.h"
#include "platform/platform.h"
#include "reader/page_view.h"
#include "reader/reader_state.h"
#include "reader/transition.h"
#include "render/blend.h"
#include "render/framebuffer.h"

namespace korvane::reader {

namespace {

// A page chosen by its plate or by Tab: the transition loads it at its closed moment.
void choosePage(int page) {
    reader.currentPage = page;
    startTransition();
}

// The scroll bar reacts strictly inside columns 765..778 and rows 126..542.
constexpr int SCROLL_BAR_LEFT = 765;
constexpr int SCROLL_BAR_RIGHT = 778;
constexpr int SCROLL_BAR_TOP = THUMB_TOP;
constexpr int SCROLL_BAR_BOTTOM = VIEW_HEIGHT + 156;

bool inside(const content::ButtonRow& b, int x, int y) { return b.x <= x && x <= b.x + b.w && b.y <= y && y <= b.y + b.h; }

bool scrollable() { return reader.PageLineCount > VISIBLE_LINES; }

void blendButton(int button, int alpha, uint32_t colour) {
    const content::ButtonRow& b = content::ButtonTable[button];
    render::fillBlendedRect(b.x, b.y, b.w, b.h, alpha, colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF);
}

void drawImage(const uint32_t* image, int x, int y) {
    for (int row = 0; row < content::SPRITE_SIZE; ++row) {
        const long long screenY = static_cast<long long>(y) + row;
        if (screenY < 1 || screenY > render::SCREEN_HEIGHT - 1) continue;
        for (int col = 0; col < content::SPRITE_SIZE; ++col) {
            const long long screenX = static_cast<long long>(x) + col;
            if (screenX < 1 || screenX > render::SCREEN_WIDTH - 1) continue;
            const uint32_t c = image[row * content::SPRITE_SIZE + col];
            if (c != 0) render::Framebuffer[screenY * render::SCREEN_WIDTH + screenX] = c;
        }
    }
}

// Hit tests, glows, the text pointer and the autoscroll drag (skipped while the thumb is dragged).
void hoverButtons(int mx, int my, bool buttonDown) {
    reader.scrollBarAlpha = std::max(reader.scrollBarAlpha - SCROLL_BAR_FADE_OUT, 0);
    for (int i = 1; i <= content::BUTTON_COUNT; ++i) {
        content::ButtonRow& b = content::ButtonTable[i];
        b.isHot = 0;
        b.hoverAlpha = std::max(b.hoverAlpha - HOVER_FADE_OUT, 0);
        if (inside(b, reader.pointerX, reader.pointerY)) {
            b.isHot = 1;
            b.hoverAlpha = std::min(b.hoverAlpha + HOVER_FADE_IN, HOVER_ALPHA_MAX);
            reader.pointerState = POINTER_OVER_BUTTON;
        }
    }
    for (int i = 1; i <= content::BUTTON_COUNT; ++i) {
        const content::ButtonRow& b = content::ButtonTable[i];
        if (b.hoverAlpha > 0) render::fillBlendedRect(b.x, b.y, b.w, b.h, b.hoverAlpha, b.red, b.green, b.blue);
    }
    if (scrollable() && reader.transitionState == TRANSITION_IDLE && VIEW_X <= reader.pointerX && reader.pointerX <= VIEW_X + VIEW_WIDTH &&
        VIEW_Y <= reader.pointerY && reader.pointerY <= VIEW_Y + VIEW_HEIGHT)
        reader.pointerState = POINTER_OVER_TEXT;

    if (reader.pointerState == POINTER_OVER_TEXT && buttonDown) {
        // pointerX, pointerY stay at the anchor while the drag lasts; 50 pixels away scroll a line
        // per frame, halves going to the even neighbour.
        reader.pointerState = POINTER_AUTOSCROLL;
        drawAnchorMark(mx, my);
        // Worked out in double: the mouse may stand anywhere an int reaches. Past either end the
        // page stops there with pixelOffset 0.
        scrollTo(static_cast<long long>(reader.scrollLine) -
                 static_cast<int>(std::nearbyint((static_cast<double>(reader.pointerY) - my) / AUTOSCROLL_PIXELS_PER_LINE)));
    }
}

void scrollBar(bool buttonDown) {
    const bool overBar = scrollable() && reader.transitionState == TRANSITION_IDLE && SCROLL_BAR_LEFT < reader.pointerX &&
                         reader.pointerX < SCROLL_BAR_RIGHT && SCROLL_BAR_TOP < reader.pointerY && reader.pointerY < SCROLL_BAR_BOTTOM;
    if (!overBar && !reader.scrollDragActive) return;
    reader.scrollBarAlpha = std::min(reader.scrollBarAlpha + SCROLL_BAR_FADE_IN, SCROLL_BAR_ALPHA_MAX);
    reader.pointerState = POINTER_OVER_BUTTON;
    if (buttonDown) {
        // The thumb's top follows the pointer wherever it goes until the button is released.
        reader.scrollDragActive = true;
        const double line =
            (static_cast<double>(reader.pointerY) - THUMB_TOP) * (reader.PageLineCount - VISIBLE_LINES) / THUMB_TRAVEL;
        scrollTo(static_cast<long long>(std::nearbyint(line)), 0);
    }
}

// What the buttons under the pointer do while the left button is held. No two rectangles of the
// ButtonTable overlap, so at most one button acts.
void clicks() {
    for (int i = 1; i <= content::BUTTON_COUNT; ++i) {
        if (!content::ButtonTable[i].isHot) continue;
        const content::ButtonAction& action = content::BUTTON_ACTIONS[i];
        switch (action.kind) {
            case content::ButtonKind::ShowPage:
            case content::ButtonKind::ShowHiddenPage:
                if (action.target != reader.currentPage && reader.transitionState == TRANSITION_IDLE)
                    choosePage(action.target);
                break;
            case content::ButtonKind::SoundSwitch:
                if (reader.clickCooldown > 0) break;
                reader.soundOff += 1;
                if (reader.soundOff == 1)
                    music::stopTune();
                else
                    music::startTune(music::currentTune);
                reader.clickCooldown = CLICK_COOLDOWN_FRAMES;
                break;
            case content::ButtonKind::Exit: reader.quitRequested = true; break;
            case content::ButtonKind::ChooseTune:
                if (action.target == music::currentTune || reader.clickCooldown > 0) break;
                reader.clickCooldown = CLICK_COOLDOWN_FRAMES;
                reader.soundOff = 0;
                music::chooseTune(action.target);
                break;
            case content::ButtonKind::None:
            case content::ButtonKind::ScrollUp:  // held, not clicked: updateMenu scrolls
            case content::ButtonKind::ScrollDown: break;
        }
    }
    if (reader.soundOff > 1) reader.soundOff = 0;
}

// The scroll arrows scroll while the button is held on them, as the keys do.
void scrollArrows() {
    for (int i = 1; i <= content::BUTTON_COUNT; ++i) {
        if (!content::ButtonTable[i].isHot) continue;
        if (content::BUTTON_ACTIONS[i].kind == content::ButtonKind::ScrollDown) scrollDownStep();
        if (content::BUTTON_ACTIONS[i].kind == content::ButtonKind::ScrollUp) scrollUpStep();
    }
}

// Tab and Shift+Tab go to the next and the previous page that has a plate, as a click on that
// plate would, round in a ring. The query takes every press; it acts only while no transition runs.
void pageTabKeys() {
    if (!platform::keyWasPressed(platform::keyState(platform::VK_TAB))) return;
    const bool back = platform::keyIsDown(platform::keyState(platform::VK_SHIFT));
    if (reader.transitionState == TRANSITION_IDLE) choosePage(nextPlatePage(reader.currentPage, back ? -1 : 1));
}

void wheel() {
    const int w = platform::wheelPosition();
    if (w == reader.previousWheel) return;
    // The count may wrap: the difference taken modulo 2^32 is the real number of notches, and the
    // lines to move are worked out wide so that a long run of notches cannot flip direction.
    const int32_t notches = static_cast<int32_t>(static_cast<uint32_t>(w) - static_cast<uint32_t>(reader.previousWheel));
    scrollTo(static_cast<long long>(reader.scrollLine) - static_cast<long long>(WHEEL_LINES_PER_NOTCH) * notches,
             reader.pixelOffset);
    reader.previousWheel = w;
}

}  // namespace

namespace {

// The pages with a plate or tab of their own (not the hidden pixel's), in the order Tab visits them.
struct PlatePages {
    int page[content::PAGE_COUNT] = {};
    int count = 0;
};
constexpr PlatePages platePages() {
    PlatePages pages;
    for (int page = 1; page <= content::PAGE_COUNT; ++page)
        if (content::buttonOf(content::ButtonKind::ShowPage, page) != 0) pages.page[pages.count++] = page;
    return pages;
}
constexpr PlatePages PLATE_PAGES = platePages();

}  // namespace

int nextPlatePage(int page, int direction) {
    const int* const PLATE_PAGES = korvane::reader::PLATE_PAGES.page;
    const int count = korvane::reader::PLATE_PAGES.count;
    // A page without a plate counts as lying between its neighbours in page order.
    int at = 0;
    while (at < count && PLATE_PAGES[at] < page) ++at;
    if (at < count && PLATE_PAGES[at] == page)
        at = (at + direction + count) % count;
    else if (direction < 0)
        at = (at - 1 + count) % count;
    else
        at = at % count;
    return PLATE_PAGES[at];
}

void startWithSoundOff() { reader.soundOff = 1; }

void takeWheelPosition() { reader.previousWheel = platform::wheelPosition(); }

void openOnPage(int page) {
    if (page < 1 || page > content::PAGE_COUNT) return;
    reader.currentPage = page;
}

void updateMenu() {
    const int mx = platform::mouseX();
    const int my = platform::mouseY();
    const bool buttonDown = platform::mouseLeftDown() != 0;
    if (reader.pointerState != POINTER_AUTOSCROLL || !buttonDown) {
        reader.pointerX = mx;
        reader.pointerY = my;
    }
    reader.pointerState = POINTER_NORMAL;

    if (!reader.scrollDragActive) hoverButtons(mx, my, buttonDown);
    if (!buttonDown) reader.scrollDragActive = false;
    scrollBar(buttonDown);

    if (buttonDown) scrollArrows();

    if (scrollable()) blendOverThumb(reader.scrollLine, reader.scrollBarAlpha, SCROLL_BAR_GLOW_COLOUR);

    drawPointer(reader.pointerX, reader.pointerY);

    if (buttonDown) clicks();
    pageTabKeys();
    if (reader.clickCooldown > 0) reader.clickCooldown -= 1;

    wheel();
    if (!scrollable()) scrollTo(0, 0);
}

void drawHighlights() {
    for (int i = 1; i <= content::BUTTON_COUNT; ++i) {
        const content::ButtonAction& action = content::BUTTON_ACTIONS[i];
        switch (action.box) {
            case content::SelectionBox::PagePlate:
                if (reader.currentPage == action.target) blendButton(i, HIGHLIGHT_ALPHA, PAGE_PLATE_BOX_COLOUR);
                break;
            case content::SelectionBox::PageTab:
                if (reader.currentPage == action.target) blendButton(i, HIGHLIGHT_ALPHA, PAGE_TAB_BOX_COLOUR);
                break;
            case content::SelectionBox::SoundOff:
                if (reader.soundOff == 1) blendButton(i, HIGHLIGHT_ALPHA, SOUND_OFF_BOX_COLOUR);
                break;
            case content::SelectionBox::Tune:
                if (music::currentTune == action.target) blendButton(i, HIGHLIGHT_ALPHA, TUNE_BOX_COLOUR);
                break;
            case content::SelectionBox::None: break;
        }
    }
}

void drawPointer(int x, int y) {
    static constexpr int IMAGE_OF_STATE[4] = {1, 3, 2, 4};
    const int image = reader.pointerState >= 0 && reader.pointerState <= 3 ? IMAGE_OF_STATE[reader.pointerState] : 1;
    drawImage(content::PointerSprites[image], x, y);
}

void drawAnchorMark(int x, int y) { drawImage(content::PointerSprites[ANCHOR_IMAGE], x, y); }

}  // namespace korvane::reader
