#include "platform/sdl/unix_desktop.h"

#ifndef _WIN32
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/sdl/players/audio_output.h"

// Only Xlib's types and error codes: its functions are looked up in the library SDL loaded.
#include <X11/Xlib.h>

namespace korvane::platform {

namespace {

// The signal being answered, 0 while none is.
std::atomic<int> pendingSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "read in a signal handler");

// How long the main thread has to fade the music out and end (it comes by every frame, and the
// fade takes 15 ms) before the signal ends the process without it.
constexpr unsigned SIGNAL_GRACE_SECONDS = 1;

[[noreturn]] void endBySignal(int signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);  // not reached: the default action ends the process
}

void noteSignal(int signal) {
    int none = 0;
    if (pendingSignal.compare_exchange_strong(none, signal)) alarm(SIGNAL_GRACE_SECONDS);
}

void graceOver(int) { endBySignal(pendingSignal.load()); }

}  // namespace

void endOnSignalsWithFade() {
    struct sigaction answer {};
    sigemptyset(&answer.sa_mask);
    answer.sa_flags = SA_RESTART;
    answer.sa_handler = graceOver;
    sigaction(SIGALRM, &answer, nullptr);
    answer.sa_handler = noteSignal;
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction before {};
        sigaction(signal, nullptr, &before);
        if (before.sa_handler == SIG_IGN) continue;  // as a background job's SIGINT is
        sigaction(signal, &answer, nullptr);
    }
}

void endIfSignalled() {
    int signal = pendingSignal.load();
    if (signal == 0) return;
    stopPlayersFading();
    std::fflush(nullptr);
    endBySignal(signal);
}

void sayDisplayLost() {
    // Once: with the sound's error box up, its own connection to the display is lost too, and
    // both connections' handlers come here.
    static std::atomic<bool> said{false};
    if (said.exchange(true)) return;
    static const char LOST_MESSAGE[] = "KORVANE: the connection to the display was lost\n";
    ssize_t written = write(STDERR_FILENO, LOST_MESSAGE, sizeof LOST_MESSAGE - 1);
    (void)written;
}

namespace {

using XErrorHandlerCall = int (*)(Display*, XErrorEvent*);
XErrorHandlerCall earlierXErrorHandler = nullptr;

// A request on a window or drawable that no longer exists: the program's window has been destroyed
// from outside. Any other error goes to the handler that was there before (SDL's, which ends the
// process as Xlib does).
int answerXError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        sayDisplayLost();
        endProcess(DISPLAY_LOST_STATUS);
    }
    return earlierXErrorHandler ? earlierXErrorHandler(display, error) : 0;
}

}  // namespace

void endOnLostXWindow() {
    // Looked up in the Xlib SDL has loaded, not linked: the program has no X11 link dependency.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return;
    using SetErrorHandler = XErrorHandlerCall (*)(XErrorHandlerCall);
    if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"))) earlierXErrorHandler = set(answerXError);
    dlclose(xlib);  // only drops the reference taken here
}

}  // namespace korvane::platform
#else

namespace korvane::platform {

void endOnSignalsWithFade() {}
void endIfSignalled() {}
void endOnLostXWindow() {}
void sayDisplayLost() {}

}  // namespace korvane::platform
#endif
