// The PSID player: libsidplayfp emulates the machine on SDL's audio thread, refilling each buffer
// in the callback. The main thread only starts, resumes and stops it.
#include <sidplayfp/SidConfig.h>
#include <sidplayfp/SidInfo.h>
#include <sidplayfp/SidTune.h>
#include <sidplayfp/SidTuneInfo.h>
#include <sidplayfp/builders/residfp.h>
#include <sidplayfp/sidplayfp.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <numbers>
#include <string>
#include <thread>

#include "platform/players.h"
#include "platform/sdl/players/audio_output.h"
#include "platform/sdl/sdl_window.h"

// The machine starts this many cycles after power-on every time (the library's default is a random
// delay), so a tune renders the same samples on every run.
constexpr uint_least16_t SID_POWER_ON_DELAY = 0;
constexpr unsigned SID_RANDOM_SEED = 1;

// Declared so that the player goes first: it hands its chips back to the builder and lets go of
// the tune.
struct SidMixer::Engine {
    ReSIDfpBuilder builder{"KORVANE"};
    std::unique_ptr<SidTune> tune;
    sidplayfp player;
};

SidMixer::SidMixer() = default;
SidMixer::~SidMixer() { unload(); }

bool SidMixer::load(const uint8_t* image, uint32_t size, int songSelector) {
    unload();
    if (!image || size == 0) {
        error_ = "no tune";
        return false;
    }
    // A fresh machine for every start, so nothing of an earlier tune lingers in the emulation. The
    // library draws on the C library's random numbers while it builds the machine; seeding them
    // here makes a second start in a process sound exactly like the first.
    std::srand(SID_RANDOM_SEED);
    engine_ = std::make_unique<Engine>();
    Engine& e = *engine_;
    e.builder.create(e.player.info().maxsids());
    e.builder.filter(true);
    if (!e.builder.getStatus()) {
        error_ = e.builder.error();
        return false;
    }
    SidConfig config;
    config.frequency = OUTPUT_RATE;
    config.playback = SidConfig::STEREO;
    config.samplingMethod = SidConfig::INTERPOLATE;
    // PAL whatever the tune's header says: a tune driven by the vertical blank then calls its play
    // routine 50 times per second.
    config.defaultC64Model = SidConfig::PAL;
    config.forceC64Model = true;
    config.powerOnDelay = SID_POWER_ON_DELAY;
    config.sidEmulation = &e.builder;
    if (!e.player.config(config)) {
        error_ = e.player.error();
        return false;
    }
    // SidTune keeps its own copy of the image; no ROM is needed for a PSID tune.
    e.tune = std::make_unique<SidTune>(image, size);
    if (!e.tune->getStatus()) {
        error_ = e.tune->statusString();
        e.tune.reset();
        return false;
    }
    // The selector is what the init routine gets in A; the library numbers songs from 1.
    e.tune->selectSong(static_cast<unsigned int>(songSelector + 1));
    if (!e.player.load(e.tune.get())) {
        error_ = e.player.error();
        e.tune.reset();
        return false;
    }
    fade_.restart(framesOf(SID_FADE_IN_MS));
    for (int c = 0; c < OUTPUT_CHANNELS; ++c) blockIn_[c] = blockOut_[c] = 0.0;
    loaded_ = true;
    return true;
}

void SidMixer::unload() {
    if (!loaded_) return;
    engine_->player.load(nullptr);
    engine_->tune.reset();
    loaded_ = false;
}

void SidMixer::render(int16_t* out, int frames) {
    uint_least32_t samples = static_cast<uint_least32_t>(frames * OUTPUT_CHANNELS);
    uint_least32_t made = loaded_ && !fade_.silent() ? engine_->player.play(out, samples) : 0;
    if (made < samples) std::memset(out + made, 0, (samples - made) * sizeof(int16_t));
    // y[n] = x[n] - x[n-1] + r y[n-1]: the chip's offset decays with the corner's time constant.
    const double r = 1.0 - 2.0 * std::numbers::pi * SID_DC_BLOCK_HZ / OUTPUT_RATE;
    for (uint_least32_t i = 0; i < made; ++i) {
        int c = static_cast<int>(i % OUTPUT_CHANNELS);
        double in = out[i];
        blockOut_[c] = in - blockIn_[c] + r * blockOut_[c];
        blockIn_[c] = in;
        out[i] = static_cast<int16_t>(std::clamp(std::lround(blockOut_[c] * SID_OUTPUT_GAIN), -32768L, 32767L));
    }
    fade_.apply(out, frames);
}

namespace {

// The first chip built in a process computes the emulation's tables, about half a second; the
// warm-up builds one on a thread of its own and the first start waits for it.
std::thread* warmUp = nullptr;  // never freed: the process may end while it runs

void waitForWarmUp() {
    if (warmUp && warmUp->joinable()) warmUp->join();
}

void showErrorBox(const char* text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text, sdlProgramWindow());
}

FailureReporter reportFailure = showErrorBox;

// Created on first use and never freed: the process may end while the output still runs.
SidMixer* mixer = nullptr;
SDL_AudioDeviceID device = 0;
bool resumed = false;  // the output has been let run since it opened
// Starting and stopping come from the main thread; the program's end may stop from elsewhere.
std::mutex control;

void fillStream(void* userdata, Uint8* stream, int len) {
    static_cast<SidMixer*>(userdata)->render(reinterpret_cast<int16_t*>(stream),
                                             len / (OUTPUT_CHANNELS * static_cast<int>(sizeof(int16_t))));
    callbackFinished();
}

void stopTune() {
    if (device == 0) return;
    closeOutputFading(device, mixer->fade(), SID_FADE_OUT_MS, resumed);
    device = 0;
    resumed = false;
    mixer->unload();
}

void reportOutputFailure() {
    std::string text = SDL_GetError();  // copied: showing the box may set another error
    reportFailure(text.c_str());
}

}  // namespace

void warmUpSidPlayer() {
    if (warmUp) return;
    warmUp = new std::thread([] {
        ReSIDfpBuilder builder("warm-up");
        builder.create(1);
    });
}

void setSidFailureReporter(FailureReporter reporter) { reportFailure = reporter ? reporter : showErrorBox; }

bool sidOutputOpen() { return device != 0; }

void startSidTune(const uint8_t* image, uint32_t size, int songSelector) {
    std::lock_guard<std::mutex> hold(control);
    stopTune();
    waitForWarmUp();
    if (!mixer) mixer = new SidMixer();
    if (!mixer->load(image, size, songSelector)) return;  // nothing to play: stays silent
    if (!startAudioSubsystem()) {
        mixer->unload();
        reportOutputFailure();
        return;
    }
    device = openOutput(fillStream, mixer);  // stays paused until resumed
    if (device == 0) {
        mixer->unload();
        reportOutputFailure();
    }
}

void resumeSidTune() {
    std::lock_guard<std::mutex> hold(control);
    if (device == 0) return;
    SDL_PauseAudioDevice(device, 0);
    resumed = true;
}

void stopSidTune() {
    std::lock_guard<std::mutex> hold(control);
    stopTune();
}
