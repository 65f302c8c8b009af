// The platform layer on SDL2: a full-screen window that shows the frame 1:1 on a desktop of the
// frame's size and letterboxed, pixel-crisp, on any other (presenter.cpp); input through
// InputState; pacing to the display's refresh where retrace sync is not effective.
#include <SDL.h>
#ifndef _WIN32
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

#include "platform/input_state.h"
#include "platform/platform.h"
#include "platform/sdl/players/audio_output.h"
#include "platform/sdl/presenter.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/unix_desktop.h"
#include "platform/sdl/windows_console.h"

namespace korvane::platform {

namespace {

struct Display {
    SDL_Window* window = nullptr;
    int frameWidth = 0;   // the frames' size, as openDisplay was given it
    int frameHeight = 0;
    // Frames left in which a switch to full screen checks that the window covers the desktop: a
    // window manager reports the borders it took away only later, and places the window by them.
    int settlingFrames = 0;
    SDL_Rect fullScreen{};
    double framePeriod = 1.0 / 60.0;
    double lastPresent = 0.0;
};

Display display;
InputState input;
bool closeRequestExits = true;
bool closeRequestExitsInFullScreen = true;  // as start-up set it: in a window it always exits
bool windowedMode = false;
int windowScale = 0;           // 0: the largest whole scale that fits the desktop
bool systemPointerHidden = false;
bool systemPointerShown = true;  // what SDL shows now

int virtualKeyOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_TAB: return VK_TAB;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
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

// In a window the system pointer is hidden only over the frame, so it can still reach the
// window's borders and the bars around a resized frame. In full screen it stays hidden.
void showSystemPointerAt(int wx, int wy) {
    if (!windowedMode || !systemPointerHidden) return;
    bool overFrame = presenterShowsFrameAt(wx, wy);
    if (overFrame == !systemPointerShown) return;
    systemPointerShown = !overFrame;
    SDL_ShowCursor(systemPointerShown ? SDL_ENABLE : SDL_DISABLE);
}

// The wheel counts an event by the sign of its delta. The precise delta keeps the direction of a
// fractional step (touchpads, high-resolution wheels), whose whole-number step is 0.
int wheelDelta(const SDL_MouseWheelEvent& wheel) {
    float y = wheel.preciseY;
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
    return y > 0.0f ? 1 : (y < 0.0f ? -1 : 0);
}

bool isFullScreenSwitch(const SDL_KeyboardEvent& key);
void switchFullScreen();
void placeFullScreen();

void takeInWindowEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            if (closeRequestExits) endProcess(0);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) presenterWindowResized();
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED) presenterWindowExposed();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.type == SDL_KEYDOWN && isFullScreenSwitch(event.key)) {
                switchFullScreen();
                break;
            }
            int vk = virtualKeyOf(event.key.keysym.sym);
            if (vk < 0) break;
            InputEvent e{event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, vk, 0,
                         event.key.repeat != 0};
            input.push(e);
            break;
        }
        case SDL_MOUSEMOTION: {
            int x = 0, y = 0;
            presenterFrameCoordinates(event.motion.x, event.motion.y, &x, &y);
            showSystemPointerAt(event.motion.x, event.motion.y);
            input.push({InputEvent::Kind::MouseMove, x, y});
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            input.push({event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp});
            break;
        case SDL_MOUSEWHEEL: {
            int delta = wheelDelta(event.wheel);
            if (delta == 0 && event.wheel.preciseX != 0.0f) break;  // a purely horizontal scroll is no wheel step
            input.push({InputEvent::Kind::Wheel, delta});
            break;
        }
        default:
            break;
        }
    }
    input.takeIn();
    if (display.settlingFrames > 0) {
        --display.settlingFrames;
        placeFullScreen();
    }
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

// The largest of 1..3 whose window fits the desktop's usable area with room for the window
// manager's title bar and borders (not known before the window is up); 1 when none does, 0 when
// the desktop's size is not known.
int largestFittingScale(int width, int height) {
    constexpr int FRAME_ALLOWANCE = 48;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return 0;
    int scale = 1;
    for (int s = 2; s <= 3; ++s)
        if (width * s + FRAME_ALLOWANCE <= usable.w && height * s + FRAME_ALLOWANCE <= usable.h) scale = s;
    return scale;
}

// The asked-for window scale, or without one the largest that fits. An asked-for scale whose window
// would not fit (its title bar off the screen) gives way to the largest that does; `say` writes a
// line about it.
int windowScaleFor(int width, int height, bool say) {
    int fitting = largestFittingScale(width, height);
    if (windowScale == 0) return fitting > 0 ? fitting : 1;
    if (fitting == 0 || windowScale <= fitting) return windowScale;
    if (say)
        std::fprintf(stderr, "korvane: a window of %d x %d does not fit the desktop; scale %d (%d x %d) instead\n",
                     width * windowScale, height * windowScale, fitting, width * fitting, height * fitting);
    return fitting;
}

constexpr int FULL_SCREEN_SETTLING_FRAMES = 30;

// Puts the window on the desktop's rectangle where it is not yet.
void placeFullScreen() {
    const SDL_Rect& d = display.fullScreen;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(display.window, &x, &y);
    SDL_GetWindowSize(display.window, &w, &h);
    if (x != d.x || y != d.y) SDL_SetWindowPosition(display.window, d.x, d.y);
    if (w != d.w || h != d.h) SDL_SetWindowSize(display.window, d.w, d.h);
}

// Alt+Enter and F11 switch between full screen and a window. Full screen is the borderless window
// of the desktop's size that openDisplay makes; the window is the one --window makes, whose close
// button ends the program.
void switchFullScreen() {
    SDL_Window* w = display.window;
    windowedMode = !windowedMode;
    display.settlingFrames = 0;
    if (windowedMode) {
        int scale = windowScaleFor(display.frameWidth, display.frameHeight, false);
        SDL_SetWindowBordered(w, SDL_TRUE);
        SDL_SetWindowResizable(w, SDL_TRUE);
        SDL_SetWindowSize(w, display.frameWidth * scale, display.frameHeight * scale);
        SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        closeRequestExits = true;
    } else {
        SDL_Rect desktop;
        int index = SDL_GetWindowDisplayIndex(w);
        if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &desktop) != 0) desktop = {0, 0, display.frameWidth, display.frameHeight};
        SDL_SetWindowResizable(w, SDL_FALSE);
        SDL_SetWindowBordered(w, SDL_FALSE);
        display.fullScreen = desktop;
        display.settlingFrames = FULL_SCREEN_SETTLING_FRAMES;
        placeFullScreen();
        closeRequestExits = closeRequestExitsInFullScreen;
        // Full screen hides the system pointer everywhere, bars too.
        if (systemPointerHidden && systemPointerShown) {
            systemPointerShown = false;
            SDL_ShowCursor(SDL_DISABLE);
        }
    }
}

bool isFullScreenSwitch(const SDL_KeyboardEvent& key) {
    if (key.repeat) return false;
    SDL_Keycode sym = key.keysym.sym;
    return sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT));
}

#ifndef _WIN32
// Without a session bus address libdbus (which SDL asks for the screen saver and input methods)
// would run the first `dbus-launch` found on the PATH. Where the user's bus is not at its usual
// place, no bus is looked for at all: the address names no transport, and connecting fails at once.
void keepDbusFromLaunching() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string bus = runtime && *runtime ? std::string(runtime) + "/bus" : "";
    struct stat st {};
    if (!bus.empty() && stat(bus.c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + bus).c_str(), 1);
    else
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

// When the X server goes away, Xlib calls its I/O error handler, whose default calls exit(): the
// static destructors would then run while the audio threads still render. This one ends the
// process the way every other exit does (players stopped first, no destructors) with the status
// the program documents for a lost display. It never returns (Xlib would exit if it did).
int displayConnectionLost(void* /*display*/) {
    sayDisplayLost();
    endProcess(DISPLAY_LOST_STATUS);
}

// Installed in the Xlib SDL already uses (looked up, not linked: the program has no X11 build
// dependency of its own).
void handleLostXDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return;
    using IOErrorHandler = int (*)(void*);
    using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);
    if (auto set = reinterpret_cast<SetIOErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"))) set(displayConnectionLost);
    dlclose(xlib);  // only drops the reference taken here; SDL keeps the library loaded
}
#else
// Windows has neither a session bus nor an X connection to lose.
void keepDbusFromLaunching() {}
void handleLostXDisplay() {}
#endif

// Start-up's one failure: the reason in one line, and openDisplay's 0.
int noDisplay(const std::string& why) {
    std::fprintf(stderr, "korvane: no display to open: %s\n", why.c_str());
    return 0;
}

}  // namespace

void setCloseRequestExits(bool exits) { closeRequestExits = closeRequestExitsInFullScreen = exits; }

// askQuestion is not read: start-up never asks (platform.h).
void setStartupMode(bool /*askQuestion*/, bool windowed) { windowedMode = windowed; }

void setWindowScale(int scale) { windowScale = scale; }

int openDisplay(const char* title, int width, int height) {
    // First, while the process has no other thread.
    startGpuProbe();
    // Overlaps the SID emulation's set-up, when the intro's tune will play, with the display's.
    allowSidWarmUp();
    // SIGINT and SIGTERM end the process, the music faded out, whatever the environment asks of
    // SDL (whose handlers would only post a quit event).
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    endOnSignalsWithFade();
    keepDbusFromLaunching();
    // The video driver: the one the environment names, else X11 where DISPLAY names a server, else
    // Wayland's. Without either there is nothing to show on, and SDL is not asked: its search
    // would print the Wayland library's complaints and end on a driver that shows nothing.
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    if (requested && !*requested) requested = nullptr;
    std::string where;
#ifdef _WIN32
    // Windows has one video driver, and it always starts: a missing display shows when the window
    // cannot be made.
    if (!requested) where = "the Windows desktop";
#else
    if (!requested) {
        if (const char* x = std::getenv("DISPLAY"); x && *x) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
            where = std::string("the X display ") + x;
        } else if (const char* w = std::getenv("WAYLAND_DISPLAY"); w && *w) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
            where = std::string("the Wayland display ") + w;
        } else {
            return noDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set (start it from a desktop session)");
        }
    }
#endif
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return noDisplay(!where.empty() ? "cannot reach " + where + " (" + SDL_GetError() + ")"
                               : std::string("SDL_VIDEODRIVER=") + requested + ": " + SDL_GetError());
    // Asked for by name (as tests do), a driver that shows nothing counts as a display.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return noDisplay("SDL started no video driver");
    handleLostXDisplay();
    if (std::strcmp(driver, "x11") == 0) endOnLostXWindow();

    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) display.framePeriod = 1.0 / mode.refresh_rate;

    // Full screen is a borderless window of the desktop's size: it fills the screen at once, with
    // a window manager or without one (which would never resize a full-screen window). A window
    // shows the frame at a whole scale and may be resized.
    display.frameWidth = width;
    display.frameHeight = height;
    SDL_Rect desktop = {0, 0, width, height};
    if (windowedMode) {
        int scale = windowScaleFor(width, height, true);
        display.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * scale,
                                          height * scale, SDL_WINDOW_RESIZABLE);
    } else if (SDL_GetDisplayBounds(0, &desktop) != 0 || desktop.w <= 0 || desktop.h <= 0) {
        display.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    } else {
        display.window = SDL_CreateWindow(title, desktop.x, desktop.y, desktop.w, desktop.h, SDL_WINDOW_BORDERLESS);
    }
    if (!display.window) return noDisplay(std::string("the window could not be made (") + SDL_GetError() + ")");
    setSdlProgramWindow(display.window);
    if (!openPresenter(display.window, width, height))
        return noDisplay(std::string("the window cannot show frames (") + SDL_GetError() + ")");
    SDL_StopTextInput();
    returnParentConsole();
    return 1;
}

void showSystemPointer(bool visible) {
    systemPointerHidden = !visible;
    systemPointerShown = visible;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

int presentFrame(const uint32_t* frame) {
    takeInWindowEvents();
    endIfSignalled();
    int ok = presentOnScreen(frame) ? 1 : 0;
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
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

void pauseMilliseconds(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    endIfSignalled();
}

void endProcess(int status) {
    // The music fades out first: cut off mid-waveform it would end with a click. Nothing else is
    // released: the system takes back the screen and the audio devices, and no destructors run.
    stopPlayersFading();
    std::fflush(nullptr);
#ifdef _WIN32
    // A Windows status is 32 bits wide: -1 reaches the caller as -1 (0xFFFFFFFF).
    std::_Exit(status);
#else
    std::_Exit(status & 0xFF);
#endif
}

}  // namespace korvane::platform
