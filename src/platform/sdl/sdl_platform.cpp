// The platform layer on SDL2: a full-screen window that shows the 800 x 600 frame 1:1 on an
// 800 x 600 desktop and letterboxed, pixel-crisp, on any other; input through InputState; pacing to
// the display's refresh where retrace sync is not effective.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "platform/input_state.h"
#include "platform/platform.h"
#include "platform/sdl/players/audio_output.h"
#include "platform/sdl/sdl_window.h"

namespace {

struct Display {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* frame = nullptr;      // 800 x 600, updated every frame
    SDL_Texture* prescaled = nullptr;  // 800k x 600k nearest copy, scaled linearly to the screen
    int prescale = 0;
    SDL_Rect target = {0, 0, DISPLAY_WIDTH, DISPLAY_HEIGHT};  // where the frame lands, window pixels
    double framePeriod = 1.0 / 60.0;
    double lastPresent = 0.0;
};

Display display;
InputState input;
bool closeRequestExits = true;
bool windowedMode = false;

int virtualKeyOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    default: break;
    }
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + static_cast<int>(key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + static_cast<int>(key - SDLK_0);
    return -1;
}

// The frame fills the output with its aspect kept. A whole-number scale is shown nearest-neighbour;
// any other goes through a nearest prescale to the next whole multiple and a linear scale down, so
// pixels stay crisp without a blurry stretch.
void updateLayout() {
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(display.renderer, &outW, &outH) != 0 || outW <= 0 || outH <= 0) return;
    double scale = std::min(static_cast<double>(outW) / DISPLAY_WIDTH, static_cast<double>(outH) / DISPLAY_HEIGHT);
    int w = static_cast<int>(std::lround(DISPLAY_WIDTH * scale));
    int h = static_cast<int>(std::lround(DISPLAY_HEIGHT * scale));
    display.target = {(outW - w) / 2, (outH - h) / 2, w, h};

    bool whole = w % DISPLAY_WIDTH == 0 && h % DISPLAY_HEIGHT == 0 && w / DISPLAY_WIDTH == h / DISPLAY_HEIGHT;
    int wanted = whole ? 0 : std::max(1, static_cast<int>(std::ceil(scale)));
    if (wanted == display.prescale) return;
    if (display.prescaled) SDL_DestroyTexture(display.prescaled);
    display.prescaled = nullptr;
    display.prescale = 0;
    if (wanted == 0) return;
    display.prescaled = SDL_CreateTexture(display.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                          DISPLAY_WIDTH * wanted, DISPLAY_HEIGHT * wanted);
    if (!display.prescaled) return;  // falls back to a plain nearest scale
    SDL_SetTextureScaleMode(display.prescaled, SDL_ScaleModeLinear);
    display.prescale = wanted;
}

// Window pixels to frame pixels, clamped to the frame in the black bars.
void frameCoordinates(int wx, int wy, int* fx, int* fy) {
    const SDL_Rect& t = display.target;
    double x = t.w > 0 ? std::floor((wx - t.x) * static_cast<double>(DISPLAY_WIDTH) / t.w) : wx;
    double y = t.h > 0 ? std::floor((wy - t.y) * static_cast<double>(DISPLAY_HEIGHT) / t.h) : wy;
    *fx = static_cast<int>(std::clamp(x, 0.0, DISPLAY_WIDTH - 1.0));
    *fy = static_cast<int>(std::clamp(y, 0.0, DISPLAY_HEIGHT - 1.0));
}

void takeInWindowEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            if (closeRequestExits) endProcess(0);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateLayout();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int vk = virtualKeyOf(event.key.keysym.sym);
            if (vk < 0) break;
            InputEvent e{event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, vk, 0,
                         event.key.repeat != 0};
            input.push(e);
            break;
        }
        case SDL_MOUSEMOTION: {
            int x = 0, y = 0;
            frameCoordinates(event.motion.x, event.motion.y, &x, &y);
            input.push({InputEvent::Kind::MouseMove, x, y});
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            input.push({event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp});
            break;
        case SDL_MOUSEWHEEL: {
            int delta = event.wheel.y;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
            if (delta == 0 && event.wheel.x != 0) break;  // a purely horizontal scroll is no wheel step
            input.push({InputEvent::Kind::Wheel, delta});
            break;
        }
        default:
            break;
        }
    }
    input.takeIn();
}

// True when OpenGL here is a software rasterizer (llvmpipe, softpipe: Xvfb, VMs, remote desktops).
// Asked on a hidden window of its own, so the program's window never becomes a GL window.
bool openglIsSoftware() {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!probe) return true;
    bool software = true;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        using GetString = const unsigned char* (*)(unsigned int);
        auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* name = glGetString ? glGetString(0x1F01 /* GL_RENDERER */) : nullptr;
        if (name) {
            const char* text = reinterpret_cast<const char*>(name);
            software = std::strstr(text, "llvmpipe") || std::strstr(text, "softpipe") || std::strstr(text, "Software");
        }
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return software;
}

// A GPU renderer with retrace sync where there is a GPU; where GL is a software rasterizer SDL's
// own software renderer (straight to the window through shared memory) is ten times cheaper.
SDL_Renderer* createRenderer(SDL_Window* window) {
    SDL_Renderer* renderer = nullptr;
    if (!openglIsSoftware())
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    return renderer;
}

void sleepUntil(double seconds) {
    double now = clockSeconds();
    if (seconds > now) std::this_thread::sleep_for(std::chrono::duration<double>(seconds - now));
}

// Where presenting did not wait for the retrace (no vsync, hidden window, dummy driver) the frame
// loop would spin: hold every frame to at least one refresh period.
void paceFrame() {
    double now = clockSeconds();
    double due = display.lastPresent + display.framePeriod;
    if (display.lastPresent > 0.0 && now < due - 0.002) {
        sleepUntil(due);
        display.lastPresent = due;
    } else {
        display.lastPresent = now;
    }
}

}  // namespace

SDL_Window* sdlProgramWindow() { return display.window; }

void setCloseRequestExits(bool exits) { closeRequestExits = exits; }

void setStartupMode(bool /*askQuestion*/, bool windowed) { windowedMode = windowed; }

int openDisplay(const char* title, int width, int height) {
    // Overlaps the SID emulation's set-up with the display's.
    warmUpSidPlayer();
    // SIGINT and SIGTERM keep their default meaning: they end the process.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 0;

    // Without a display SDL falls back to drivers that show nothing; only an explicit request
    // for one of them (as tests make) counts as a display.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (!driver || (invisible && !(requested && *requested))) {
        SDL_Quit();
        return 0;
    }

    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) display.framePeriod = 1.0 / mode.refresh_rate;

    Uint32 flags = windowedMode ? 0u : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP);
    display.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!display.window) return 0;
    display.renderer = createRenderer(display.window);
    if (!display.renderer) return 0;
    display.frame = SDL_CreateTexture(display.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                      DISPLAY_WIDTH, DISPLAY_HEIGHT);
    if (!display.frame) return 0;
    SDL_SetTextureScaleMode(display.frame, SDL_ScaleModeNearest);
    SDL_StopTextInput();
    updateLayout();
    return 1;
}

void showSystemPointer(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

int presentFrame(const uint32_t* frame) {
    takeInWindowEvents();
    int ok = SDL_UpdateTexture(display.frame, nullptr, frame, DISPLAY_WIDTH * 4) == 0 ? 1 : 0;
    SDL_SetRenderDrawColor(display.renderer, 0, 0, 0, 255);
    SDL_RenderClear(display.renderer);
    if (display.prescaled) {
        SDL_SetRenderTarget(display.renderer, display.prescaled);
        SDL_RenderCopy(display.renderer, display.frame, nullptr, nullptr);
        SDL_SetRenderTarget(display.renderer, nullptr);
        SDL_RenderCopy(display.renderer, display.prescaled, nullptr, &display.target);
    } else {
        SDL_RenderCopy(display.renderer, display.frame, nullptr, &display.target);
    }
    SDL_RenderPresent(display.renderer);
    paceFrame();
    return ok;
}

int mouseX() { return input.mouseX(); }
int mouseY() { return input.mouseY(); }
int mouseLeftDown() { return input.leftDown(); }
void setWheel(int step, int position) { input.setWheel(step, position); }
int wheelPosition() { return input.wheelPosition(); }
int16_t keyState(int virtualKey) { return input.query(virtualKey); }

double clockSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

TimeOfDay localTimeOfDay() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

void pauseMilliseconds(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void endProcess(int status) {
    // Nothing is released: the system takes back the screen and the audio output. The audio
    // threads may still be running, so no destructors run either.
    std::fflush(nullptr);
    std::_Exit(status & 0xFF);
}
