// The players' SDL audio outputs and the work their callbacks do, for the players' own files and
// for the tests that drive the same mixing code into memory.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/fade_curve.h"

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

// The XM player's mixing: libxmp renders the module from memory, looping forever at the restart
// position. Every load fades in from silence; the output's fade is the last thing the sound passes.
class ModuleMixer {
public:
    ModuleMixer();
    ~ModuleMixer();
    ModuleMixer(const ModuleMixer&) = delete;
    ModuleMixer& operator=(const ModuleMixer&) = delete;

    bool load(const uint8_t* image, uint32_t size);  // false when the image is no module
    void unload();
    bool loaded() const { return loaded_; }
    void render(int16_t* out, int frames);           // silence when nothing is loaded
    int loopCount() const;                           // times the song has gone back to its restart
    int durationMs() const;                          // one pass through the order table
    int orderPosition() const;                       // where in the order table the song stands
    OutputFade& fade() { return fade_; }

private:
    void* context_;
    bool loaded_ = false;
    OutputFade fade_;
};

// The PSID player's rendering: libsidplayfp with the ReSIDfp emulation, PAL, no ROMs, a fixed
// power-on delay; then the DC blocker, the output gain and the output's fade, which every load
// starts from silence.
// The chip emulations libsidplayfp offers. The player plays ReSIDfp at 44.1 kHz by interpolation:
// classic reSID costs a fifth less but renders the tune's 6581 filter sweeps a good deal darker
// (their spectral centroid 0.6-0.9 of ReSIDfp's), its fast sampling adds aliasing above 10 kHz,
// and ReSIDfp's resampling costs a third more for a difference only above 14 kHz.
enum class SidEmulation { ReSIDfp, ReSIDfpResampled, ReSID, ReSIDFastSampling };

class SidMixer {
public:
    SidMixer();
    ~SidMixer();
    SidMixer(const SidMixer&) = delete;
    SidMixer& operator=(const SidMixer&) = delete;

    // songSelector counts from 0, as the tune's init routine receives it. False when the image is
    // no playable PSID tune or the emulation cannot be set up. The player always takes the default
    // emulation; the others are there to be compared with it.
    bool load(const uint8_t* image, uint32_t size, int songSelector, SidEmulation emulation = SidEmulation::ReSIDfp);
    void unload();
    bool loaded() const { return loaded_; }
    void render(int16_t* out, int frames);  // silence when nothing is loaded
    const char* error() const { return error_; }
    OutputFade& fade() { return fade_; }

private:
    struct Engine;
    std::unique_ptr<Engine> engine_;
    bool loaded_ = false;
    const char* error_ = "";
    OutputFade fade_;
    // The DC blocker's state, one per channel: the last input and output.
    double blockIn_[OUTPUT_CHANNELS] = {};
    double blockOut_[OUTPUT_CHANNELS] = {};
};

// How the SID player reports an output that cannot be opened. By default: a message box captioned
// "Error" with SDL's error text, over the program's window. Tests put a recorder in its place.
using FailureReporter = void (*)(const char* text);
void setSidFailureReporter(FailureReporter reporter);

// Whether each player has its output open now (main thread).
bool moduleOutputOpen();
bool sidOutputOpen();

// Starts building the SID emulation's tables (about half a second of work on the first chip of a
// process) on a thread of its own. The program calls it as early as it can; a start of the SID tune opens its output at once and lets the tune sound, from
// its beginning, once the tables are ready.
void warmUpSidPlayer();

// Whether the SID tune has begun to sound (its emulation is ready and the output runs).
bool sidTuneSounding();
