// The platform layer in the browser: the frame goes to a canvas through ImageData, input comes
// from the page's keyboard, mouse and wheel events through InputState, the clock is the page's
// monotonic time. The page's script (korvane.js) owns the canvas, its scaling and the cards; this
// file talks to it through the functions it puts on the module.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "platform/frame_scaler.h"
#include "platform/input_state.h"
#include "platform/platform.h"
#include "platform/web/web_platform.h"

namespace {

InputState input;
bool downKeys[256] = {};
bool testMode = false;
double testClock = 0.0;
double wheelRemainder = 0.0;
int frameWidth = 0, frameHeight = 0;  // the frame's size, as openDisplay was given it
std::vector<uint32_t> rgbaFrame;      // the frame as ImageData wants it
std::unique_ptr<FrameDamage> damage;  // which rows changed since the frame before
std::vector<int32_t> changedRows;     // [first, end) pairs for the page

constexpr double TEST_FRAME_SECONDS = 1.0 / 60.0;
constexpr double WHEEL_PIXELS_PER_NOTCH = 100.0;  // what a browser reports for one notch
constexpr double WHEEL_LINES_PER_NOTCH = 3.0;

int virtualKeyOf(const char* code) {
    struct Named {
        const char* code;
        int vk;
    };
    static const Named KEY_CODES[] = {{"Escape", VK_ESCAPE}, {"ArrowLeft", VK_LEFT}, {"ArrowUp", VK_UP},
                                   {"ArrowRight", VK_RIGHT}, {"ArrowDown", VK_DOWN}, {"PageUp", VK_PRIOR},
                                   {"PageDown", VK_NEXT},   {"End", VK_END},     {"Home", VK_HOME},
                                   {"Tab", VK_TAB},         {"ShiftLeft", VK_SHIFT}, {"ShiftRight", VK_SHIFT}};
    for (const Named& n : KEY_CODES)
        if (std::strcmp(code, n.code) == 0) return n.vk;
    if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == 0) return code[3];
    if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && code[6] == 0) return code[5];
    return -1;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    int vk = virtualKeyOf(e->code);
    if (vk < 0 || e->ctrlKey || e->altKey || e->metaKey) return EM_FALSE;
    bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    downKeys[vk] = down;
    input.push({down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, vk, 0, down && e->repeat});
    return EM_TRUE;  // arrows, Tab and the page keys do not scroll or move the focus
}

// Page coordinates to frame pixels, clamped to the frame in the black bars (the same floor rule as
// the desktop's).
EM_JS(void, korvaneCanvasBox, (double* box), {
    const r = Module.korvaneCanvas.getBoundingClientRect();
    HEAPF64[box >> 3] = r.left;
    HEAPF64[(box >> 3) + 1] = r.top;
    HEAPF64[(box >> 3) + 2] = r.width;
    HEAPF64[(box >> 3) + 3] = r.height;
});

void frameCoordinates(double px, double py, int* fx, int* fy) {
    double box[4];
    korvaneCanvasBox(box);
    double x = box[2] > 0 ? std::floor((px - box[0]) * frameWidth / box[2]) : px;
    double y = box[3] > 0 ? std::floor((py - box[1]) * frameHeight / box[3]) : py;
    *fx = static_cast<int>(std::clamp(x, 0.0, frameWidth - 1.0));
    *fy = static_cast<int>(std::clamp(y, 0.0, frameHeight - 1.0));
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
    int x = 0, y = 0;
    frameCoordinates(e->clientX, e->clientY, &x, &y);
    input.push({InputEvent::Kind::MouseMove, x, y});
    if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && e->button == 0)
        input.push({type == EMSCRIPTEN_EVENT_MOUSEDOWN ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp});
    return EM_FALSE;
}

// Notches, as the desktop counts them: one event per notch, positive away from the reader
// (scrolls up). Pixel and line deltas are gathered until they make a whole notch.
EM_BOOL onWheel(int, const EmscriptenWheelEvent* e, void*) {
    if (e->deltaY == 0.0) return EM_TRUE;  // a purely horizontal scroll is no wheel step
    double notches = -e->deltaY;
    if (e->deltaMode == DOM_DELTA_PIXEL) notches /= WHEEL_PIXELS_PER_NOTCH;
    else if (e->deltaMode == DOM_DELTA_LINE) notches /= WHEEL_LINES_PER_NOTCH;
    wheelRemainder += notches;
    int whole = static_cast<int>(std::trunc(wheelRemainder));
    wheelRemainder -= whole;
    for (int i = 0; i < std::abs(whole); ++i) input.push({InputEvent::Kind::Wheel, whole < 0 ? -1 : 1});
    return EM_TRUE;  // the page itself does not scroll
}

// A page that loses the focus sees no key or button release: let go of everything, as the
// desktop does when its window loses the focus.
EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void*) {
    for (int vk = 0; vk < 256; ++vk) {
        if (!downKeys[vk]) continue;
        downKeys[vk] = false;
        input.push({InputEvent::Kind::KeyUp, vk});
    }
    if (input.leftDown()) input.push({InputEvent::Kind::ButtonUp});
    return EM_FALSE;
}

EM_JS(int, korvaneOpenCanvas, (int width, int height), { return Module.korvaneOpenCanvas(width, height) ? 1 : 0; });
EM_JS(void, korvaneShowPointer, (int visible), { Module.korvaneShowPointer(visible != 0); });
EM_JS(int, korvanePresent, (const uint32_t* rgba, const int32_t* rows, int runs),
      { return Module.korvanePresent(HEAPU8, rgba, HEAP32.subarray(rows >> 2, (rows >> 2) + 2 * runs)) ? 1 : 0; });
EM_JS(void, korvaneEnd, (int status), { Module.korvaneEnd(status); });

}  // namespace

void webSetTestMode(bool on) {
    testMode = on;
    testClock = 0.0;
}

void setCloseRequestExits(bool) {}  // a page cannot keep its tab from closing, nor needs to
void setStartupMode(bool, bool) {}
void setWindowScale(int) {}

namespace {
void listen(bool on) {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, nullptr, EM_FALSE, on ? onKey : nullptr);
    emscripten_set_keyup_callback(window, nullptr, EM_FALSE, on ? onKey : nullptr);
    emscripten_set_mousemove_callback(window, nullptr, EM_FALSE, on ? onMouse : nullptr);
    emscripten_set_mousedown_callback(window, nullptr, EM_FALSE, on ? onMouse : nullptr);
    emscripten_set_mouseup_callback(window, nullptr, EM_FALSE, on ? onMouse : nullptr);
    emscripten_set_wheel_callback(window, nullptr, EM_FALSE, on ? onWheel : nullptr);
    emscripten_set_blur_callback(window, nullptr, EM_FALSE, on ? onBlur : nullptr);
}
}  // namespace

void webCloseDisplay() { listen(false); }

int openDisplay(const char*, int width, int height) {
    if (!korvaneOpenCanvas(width, height)) return 0;
    frameWidth = width;
    frameHeight = height;
    rgbaFrame.assign(static_cast<size_t>(width) * height, 0);
    damage = std::make_unique<FrameDamage>(width, height);
    listen(true);
    input.takeIn();
    return 1;
}

void showSystemPointer(bool visible) { korvaneShowPointer(visible ? 1 : 0); }

// The frame is composed whole every time; only the runs of rows that changed since the last one
// are converted and handed to the canvas (the ticker alone moves most of the time).
int presentFrame(const uint32_t* frame) {
    changedRows.clear();
    for (auto [first, end] : damage->update(frame)) {
        // 0x00RRGGBB words are B, G, R, 0 in memory; ImageData wants R, G, B, A.
        for (size_t i = static_cast<size_t>(first) * frameWidth, last = static_cast<size_t>(end) * frameWidth; i < last; ++i) {
            uint32_t p = frame[i];
            rgbaFrame[i] = 0xFF000000u | (p & 0x0000FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
        }
        changedRows.push_back(first);
        changedRows.push_back(end);
    }
    int ok = korvanePresent(rgbaFrame.data(), changedRows.data(), static_cast<int>(changedRows.size() / 2));
    if (testMode) testClock += TEST_FRAME_SECONDS;
    input.takeIn();
    return ok;
}

int mouseX() { return input.mouseX(); }
int mouseY() { return input.mouseY(); }
int mouseLeftDown() { return input.leftDown(); }
void setWheel(int step, int position) { input.setWheel(step, position); }
int wheelPosition() { return input.wheelPosition(); }
int16_t keyState(int virtualKey) { return input.query(virtualKey); }

double clockSeconds() { return testMode ? testClock : emscripten_get_now() / 1000.0; }

TimeOfDay localTimeOfDay() {
    if (testMode) return {12, 34, 56};  // as the headless renderer's default, so frames compare
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

// A page never holds its thread: the animation frames pace the loops, the entry point waits the
// hand-over's pause out over frames, and the wheel's set-up needs no pause in a browser.
void pauseMilliseconds(int) {}

void endProcess(int status) {
    korvaneEnd(status);
    emscripten_force_exit(status & 0xFF);
}
