// The players' SDL audio outputs, for the players' own files and for the tests that drive them;
// the mixing their callbacks do is in platform/mixers/mixers.h.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/fade_curve.h"
#include "platform/mixers/mixers.h"

namespace korvane::platform {

// Both players' outputs take the format of fade_curve.h, 1024 frames per callback (23 ms).
constexpr int OUTPUT_FRAMES = 1024;

// Brings up SDL's audio subsystem on its own, whether or not the video subsystem is up; false
// (with SDL's error text set) when no audio driver can be started.
bool startAudioSubsystem();

// Opens the default output in the players' format, paused, with the callback filling each buffer.
// 0 (with SDL's error text set) when it cannot be opened.
SDL_AudioDeviceID openOutput(SDL_AudioCallback callback, void* userdata);

// Fades the open output to silence, then pauses and closes it; returns once it is closed and no
// callback runs any more. `running` is false for an output that has never been let run (nothing
// to fade). Gives up waiting for the fade after a while when the audio thread does not call back.
void closeOutputFading(SDL_AudioDeviceID device, OutputFade& fade, int fadeOutMs, bool running);

// Stops both players, each fading out, and returns once no output is open. For the program's
// end: the platform calls it before the process goes.
void stopPlayersFading();

// Called at the end of every player callback when set (tests observe the audio thread with it).
using CallbackObserver = void (*)();
void setCallbackObserver(CallbackObserver observer);
void callbackFinished();

// How the SID player reports an output that cannot be opened. By default: a message box captioned
// "Error" with SDL's error text, over the program's window. Tests put a recorder in its place.
using FailureReporter = void (*)(const char* text);
void setSidFailureReporter(FailureReporter reporter);

// Whether each player has its output open now (main thread).
bool moduleOutputOpen();
bool sidOutputOpen();

// warmUpSidPlayer (players.h) builds the SID emulation's tables on a thread of its own; a start of
// the SID tune opens its output at once and lets the tune sound, from its beginning, once the
// tables are ready. Asked for before the display opens, the warm-up waits for this call, which
// openDisplay makes once the threads that must come first are started.
void allowSidWarmUp();

// Whether the SID tune has begun to sound (its emulation is ready and the output runs).
bool sidTuneSounding();

}  // namespace korvane::platform
