#include "platform/sdl/players/message_box.h"

#include <SDL.h>

#include "platform/sdl/sdl_window.h"

#ifndef _WIN32
#include <dlfcn.h>
#include <poll.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>
#include <future>
#include <thread>
#include <type_traits>

// Only Xlib's types: its functions are looked up in the library SDL loaded (the program has no X11
// link dependency).
#include <X11/Xlib.h>

namespace korvane::platform {

namespace {

// SDL's box is a window of its own, on a connection of its own. A window manager gives it the
// keyboard; without one the keyboard stays with the program's window, whose key presses the box
// never sees. So where no window manager runs, a thread with its own connection to the X server
// watches for the box's window to be mapped, hands it the keyboard, and gives the keyboard back to
// where it was once the box has been answered.
struct Xlib {
    Display* (*openDisplay)(const char*);
    int (*closeDisplay)(Display*);
    Window (*defaultRootWindow)(Display*);
    Atom (*internAtom)(Display*, const char*, Bool);
    int (*getWindowProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                             unsigned long*, unsigned char**);
    int (*free)(void*);
    int (*selectInput)(Display*, Window, long);
    int (*sync)(Display*, Bool);
    int (*pending)(Display*);
    int (*nextEvent)(Display*, XEvent*);
    int (*getInputFocus)(Display*, Window*, int*);
    int (*setInputFocus)(Display*, Window, int, Time);
    int (*connectionNumber)(Display*);
    XErrorHandler (*setErrorHandler)(XErrorHandler);
};

bool loadXlib(Xlib* x) {
    void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!lib) return false;
    bool all = true;
    auto find = [&](auto& call, const char* name) {
        call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(lib, name));
        all = all && call;
    };
    find(x->openDisplay, "XOpenDisplay");
    find(x->closeDisplay, "XCloseDisplay");
    find(x->defaultRootWindow, "XDefaultRootWindow");
    find(x->internAtom, "XInternAtom");
    find(x->getWindowProperty, "XGetWindowProperty");
    find(x->free, "XFree");
    find(x->selectInput, "XSelectInput");
    find(x->sync, "XSync");
    find(x->pending, "XPending");
    find(x->nextEvent, "XNextEvent");
    find(x->getInputFocus, "XGetInputFocus");
    find(x->setInputFocus, "XSetInputFocus");
    find(x->connectionNumber, "XConnectionNumber");
    find(x->setErrorHandler, "XSetErrorHandler");
    dlclose(lib);  // only drops the reference taken here; SDL keeps the library loaded
    return all;
}

// A window manager announces itself on the root window (EWMH's supporting-WM check).
bool windowManagerRuns(const Xlib& x, Display* d, Window root) {
    Atom check = x.internAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    x.getWindowProperty(d, root, check, 0, 1, False, AnyPropertyType, &type, &format, &items, &after, &value);
    if (value) x.free(value);
    return type != None && items > 0;
}

// The focus calls may meet a window that has just gone; such an error on the watcher's own
// connection is no fault of the program's. Any other goes to the handler that was there.
Display* watcherDisplay = nullptr;
XErrorHandler earlierHandler = nullptr;
int ignoreWatcherErrors(Display* d, XErrorEvent* e) {
    if (d == watcherDisplay) return 0;
    return earlierHandler ? earlierHandler(d, e) : 0;
}

void setFocusQuietly(const Xlib& x, Display* d, Window window) {
    watcherDisplay = d;
    earlierHandler = x.setErrorHandler(ignoreWatcherErrors);
    x.setInputFocus(d, window, RevertToParent, CurrentTime);
    x.sync(d, False);
    x.setErrorHandler(earlierHandler);
}

constexpr int BOX_WAIT_MS = 10000;  // the box maps within a few milliseconds of being asked for

// Runs beside the box until `answered` becomes readable.
void keyboardToTheBox(Xlib x, Display* d, int answered, std::promise<void> watching) {
    Window root = x.defaultRootWindow(d);
    x.selectInput(d, root, SubstructureNotifyMask);
    Window before = None;
    int revert = 0;
    x.getInputFocus(d, &before, &revert);
    x.sync(d, False);
    watching.set_value();

    bool handed = false;
    pollfd waits[2] = {{x.connectionNumber(d), POLLIN, 0}, {answered, POLLIN, 0}};
    for (;;) {
        while (!handed && x.pending(d) > 0) {
            XEvent e;
            x.nextEvent(d, &e);
            if (e.type == MapNotify && !e.xmap.override_redirect) {
                setFocusQuietly(x, d, e.xmap.window);
                handed = true;
            }
        }
        if (poll(waits, 2, handed ? -1 : BOX_WAIT_MS) <= 0 || (waits[1].revents & POLLIN)) break;
    }
    if (handed) setFocusQuietly(x, d, before);
    x.closeDisplay(d);
}

// SDL shows the box from a child process of its own. Should the program end while the box is up
// (a signal, the display lost), the child would stay behind with the box; it ends with the
// program instead.
std::atomic<pid_t> boxParent{0};
void childGoesWithItsParent() {
    pid_t parent = boxParent.load();
    if (parent == 0) return;  // another fork: not the box's
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);  // the program ended before the child could ask
}

}  // namespace

void showErrorBox(const char* text) {
    static std::once_flag registered;
    std::call_once(registered, [] { pthread_atfork(nullptr, nullptr, childGoesWithItsParent); });
    Xlib x{};
    Display* d = nullptr;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0 && loadXlib(&x)) d = x.openDisplay(nullptr);
    if (d && windowManagerRuns(x, d, x.defaultRootWindow(d))) {
        x.closeDisplay(d);
        d = nullptr;
    }
    int answered[2] = {-1, -1};
    std::thread watcher;
    if (d && pipe(answered) == 0) {
        std::promise<void> watching;
        std::future<void> ready = watching.get_future();
        watcher = std::thread(keyboardToTheBox, x, d, answered[0], std::move(watching));
        ready.wait();  // the watcher sees the box's window from its first map on
    } else if (d) {
        x.closeDisplay(d);
    }
    boxParent.store(getpid());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text, sdlProgramWindow());
    boxParent.store(0);
    if (watcher.joinable()) {
        ssize_t written = write(answered[1], "", 1);
        (void)written;
        watcher.join();
        close(answered[0]);
        close(answered[1]);
    }
}

}  // namespace korvane::platform
#else

namespace korvane::platform {

void showErrorBox(const char* text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text, sdlProgramWindow());
}

}  // namespace korvane::platform
#endif
