// The players' SDL audio outputs and the work their callbacks do, for the players' own files and
// for the tests that drive the same mixing code into memory.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

// Both players' output format: 44100 Hz, signed 16-bit, stereo interleaved, 1024 frames per
// callback (23 ms).
constexpr int OUTPUT_RATE = 44100;
constexpr int OUTPUT_CHANNELS = 2;
constexpr int OUTPUT_FRAMES = 1024;

// Brings up SDL's audio subsystem on its own, whether or not the video subsystem is up; false
// (with SDL's error text set) when no audio driver can be started.
bool startAudioSubsystem();

// Opens the default output in the players' format, paused, with the callback filling each buffer.
// 0 (with SDL's error text set) when it cannot be opened.
SDL_AudioDeviceID openOutput(SDL_AudioCallback callback, void* userdata);

// Called at the end of every player callback when set (tests observe the audio thread with it).
using CallbackObserver = void (*)();
void setCallbackObserver(CallbackObserver observer);
void callbackFinished();

// The XM player's mixing: libxmp renders the module from memory, looping forever at the restart
// position.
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

private:
    void* context_;
    bool loaded_ = false;
};

// The PSID player's rendering: libsidplayfp with the ReSIDfp emulation, PAL, no ROMs, a fixed
// power-on delay.
class SidMixer {
public:
    SidMixer();
    ~SidMixer();
    SidMixer(const SidMixer&) = delete;
    SidMixer& operator=(const SidMixer&) = delete;

    // songSelector counts from 0, as the tune's init routine receives it. False when the image is
    // no playable PSID tune or the emulation cannot be set up.
    bool load(const uint8_t* image, uint32_t size, int songSelector);
    void unload();
    bool loaded() const { return loaded_; }
    void render(int16_t* out, int frames);  // silence when nothing is loaded
    const char* error() const { return error_; }

private:
    struct Engine;
    std::unique_ptr<Engine> engine_;
    bool loaded_ = false;
    const char* error_ = "";
};

// How the SID player reports an output that cannot be opened. By default: a message box captioned
// "Error" with SDL's error text, over the program's window. Tests put a recorder in its place.
using FailureReporter = void (*)(const char* text);
void setSidFailureReporter(FailureReporter reporter);

// Whether each player has its output open now (main thread).
bool moduleOutputOpen();
bool sidOutputOpen();

// Builds one emulated chip on a thread of its own, so that the emulation's tables (about half a
// second of work on the first chip of a process) are ready when the intro starts its tune. The
// program calls it once its display is open; the first startSidTune waits for it.
void warmUpSidPlayer();
