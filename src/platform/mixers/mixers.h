// The two players' mixing, which knows no audio output: the SDL players' callbacks run it, and
// korvane-shot runs the same code to render a video's sound in step with its frames.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/fade_curve.h"

namespace korvane::platform {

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
    bool seedDither_ = false;  // the first render after a load seeds the library's dither
    const char* error_ = "";
    OutputFade fade_;
    // The DC blocker's state, one per channel: the last input and output.
    double blockIn_[OUTPUT_CHANNELS] = {};
    double blockOut_[OUTPUT_CHANNELS] = {};
};

}  // namespace korvane::platform
