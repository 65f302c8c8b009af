// The platform layer in the browser: the frame goes to a canvas through ImageData, input comes
// from the page's keyboard, mouse and wheel events through InputState, the clock is the page's
// monotonic time. The page's script (korvane.js) owns the canvas, its scaling and the cards; this
// file talks to it through the functions it puts on the module.
#include <emscripten.h>
#include <emscripten/html5.h>
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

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

namespace korvane::platform {

namespace {

InputState input;
bool downKeys[256] = {};
bool testMode = false;
double testClock = 0.0;
double wheelRemainder = 0.0;
int frameWidth = 0, frameHeight = 0;  // the frame's size, as openDisplay was given it
int shownMultiple = 0;                // the whole multiple of the frame the canvas is drawn at
std::vector<uint32_t> rgbaFrame;      // the frame as the canvas shows it: R, G, B, A, enlarged
std::unique_ptr<FrameDamage> damage;  // which rows changed since the frame before
std::vector<int32_t> changedRows;     // [first, end) pairs of canvas rows for the page
const uint32_t* shownFrame = nullptr; // the frame presented last (the engine's own buffer)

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
EM_JS(int, korvaneCanvasMultiple, (), { return Module.korvaneCanvasMultiple(); });
EM_JS(int, korvanePresent, (const uint32_t* rgba, int width, int height, const int32_t* rows, int runs), {
    return Module.korvanePresent(HEAPU8, rgba, width, height, HEAP32.subarray(rows >> 2, (rows >> 2) + 2 * runs)) ? 1 : 0;
});
EM_JS(void, korvaneEnd, (int status), { Module.korvaneEnd(status); });

// 0x00RRGGBB words are B, G, R, 0 in memory; the canvas takes R, G, B, A.
inline uint32_t canvasPixel(uint32_t p) { return 0xFF000000u | (p & 0x0000FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16; }

// One row of the frame in the canvas's order, every pixel `multiple` times (a nearest enlargement).
void canvasRow(const uint32_t* in, uint32_t* out, int width, int multiple) {
    int x = 0;
#if defined(__wasm_simd128__)
    const v128_t opaque = wasm_i32x4_splat(static_cast<int32_t>(0xFF000000u));
    auto four = [&](int at) {
        v128_t p = wasm_v128_load(in + at);
        return wasm_v128_or(wasm_i8x16_shuffle(p, p, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15), opaque);
    };
    if (multiple == 1) {
        for (; x + 4 <= width; x += 4) wasm_v128_store(out + x, four(x));
    } else if (multiple == 2) {
        for (; x + 4 <= width; x += 4) {
            v128_t p = four(x);
            wasm_v128_store(out + 2 * x, wasm_i32x4_shuffle(p, p, 0, 0, 1, 1));
            wasm_v128_store(out + 2 * x + 4, wasm_i32x4_shuffle(p, p, 2, 2, 3, 3));
        }
    }
#endif
    for (; x < width; ++x) std::fill_n(out + static_cast<size_t>(x) * multiple, multiple, canvasPixel(in[x]));
}

// Hands the page the rows of `frame` that changed since the last one (all of them when `whole`),
// at the multiple the page draws the canvas at now.
int showFrame(const uint32_t* frame, bool whole) {
    const int multiple = std::max(1, korvaneCanvasMultiple());
    const size_t canvasWidth = static_cast<size_t>(frameWidth) * multiple;
    if (multiple != shownMultiple) {
        shownMultiple = multiple;
        rgbaFrame.assign(canvasWidth * frameHeight * multiple, 0);
        whole = true;
    }
    if (whole) damage->invalidate();
    shownFrame = frame;
    changedRows.clear();
    for (auto [first, end] : damage->update(frame)) {
        for (int y = first; y < end; ++y) {
            uint32_t* out = rgbaFrame.data() + canvasWidth * y * multiple;
            canvasRow(frame + static_cast<size_t>(y) * frameWidth, out, frameWidth, multiple);
            for (int k = 1; k < multiple; ++k) std::memcpy(out + canvasWidth * k, out, canvasWidth * sizeof(uint32_t));
        }
        changedRows.push_back(first * multiple);
        changedRows.push_back(end * multiple);
    }
    return korvanePresent(rgbaFrame.data(), static_cast<int>(canvasWidth), frameHeight * multiple, changedRows.data(),
                          static_cast<int>(changedRows.size() / 2));
}

}  // namespace

extern "C" {
// The page's layout changed the canvas (its size clears it): the last frame again, whole.
EMSCRIPTEN_KEEPALIVE void korvaneRedraw() {
    if (shownFrame && damage) showFrame(shownFrame, true);
}
}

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

void webCloseDisplay() {
    listen(false);
    shownFrame = nullptr;
}

int openDisplay(const char*, int width, int height) {
    if (!korvaneOpenCanvas(width, height)) return 0;
    frameWidth = width;
    frameHeight = height;
    shownMultiple = 0;
    shownFrame = nullptr;
    damage = std::make_unique<FrameDamage>(width, height);
    listen(true);
    input.takeIn();
    return 1;
}

void showSystemPointer(bool visible) { korvaneShowPointer(visible ? 1 : 0); }

// The frame is composed whole every time; only the runs of rows that changed since the last one
// are converted (enlarged to the canvas's whole multiple) and handed to the canvas: the ticker
// alone moves most of the time.
int presentFrame(const uint32_t* frame) {
    int ok = showFrame(frame, false);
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

}  // namespace korvane::platform
