// The PSID mixing: libsidplayfp emulates the machine into the caller's buffer, then the DC
// blocker, the output gain and the fade.
#include <sidplayfp/SidConfig.h>
#include <sidplayfp/SidInfo.h>
#include <sidplayfp/SidTune.h>
#include <sidplayfp/SidTuneInfo.h>
#include <sidplayfp/builders/resid.h>
#include <sidplayfp/builders/residfp.h>
#include <sidplayfp/sidplayfp.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>

#include "platform/mixers/mixers.h"
#include "platform/players.h"

namespace korvane::platform {

// The machine starts this many cycles after power-on every time (the library's default is a random
// delay), so a tune renders the same samples on every run.
constexpr uint_least16_t SID_POWER_ON_DELAY = 0;
constexpr unsigned SID_RANDOM_SEED = 1;

// Declared so that the player goes first: it hands its chips back to the builder and lets go of
// the tune.
struct SidMixer::Engine {
    explicit Engine(SidEmulation emulation) {
        if (emulation == SidEmulation::ReSIDfp || emulation == SidEmulation::ReSIDfpResampled)
            builder = std::make_unique<ReSIDfpBuilder>("KORVANE");
        else
            builder = std::make_unique<ReSIDBuilder>("KORVANE");
    }
    std::unique_ptr<sidbuilder> builder;
    std::unique_ptr<SidTune> tune;
    sidplayfp player;
};

SidMixer::SidMixer() = default;
SidMixer::~SidMixer() { unload(); }

bool SidMixer::load(const uint8_t* image, uint32_t size, int songSelector, SidEmulation emulation) {
    unload();
    if (!image || size == 0) {
        error_ = "no tune";
        return false;
    }
    // A fresh machine for every start, so nothing of an earlier tune lingers in the emulation.
    engine_ = std::make_unique<Engine>(emulation);
    Engine& e = *engine_;
    e.builder->create(e.player.info().maxsids());
    if (auto* fp = dynamic_cast<ReSIDfpBuilder*>(e.builder.get())) fp->filter(true);
    if (auto* classic = dynamic_cast<ReSIDBuilder*>(e.builder.get())) classic->filter(true);
    if (!e.builder->getStatus()) {
        error_ = e.builder->error();
        return false;
    }
    SidConfig config;
    config.frequency = OUTPUT_RATE;
    config.playback = SidConfig::STEREO;
    config.samplingMethod =
        emulation == SidEmulation::ReSIDfpResampled ? SidConfig::RESAMPLE_INTERPOLATE : SidConfig::INTERPOLATE;
    config.fastSampling = emulation == SidEmulation::ReSIDFastSampling;
    // PAL whatever the tune's header says: a tune driven by the vertical blank then calls its play
    // routine 50 times per second.
    config.defaultC64Model = SidConfig::PAL;
    config.forceC64Model = true;
    // The 6581 for a tune that names no chip model (its filter is set by ear for that chip).
    config.defaultSidModel = SidConfig::MOS6581;
    config.powerOnDelay = SID_POWER_ON_DELAY;
    config.sidEmulation = e.builder.get();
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
    seedDither_ = true;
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
    // The library dithers every sample with the C library's random numbers, which the whole
    // process shares. Seeding them as the tune's first buffer renders, on the thread that renders
    // it, makes every start sound exactly alike, even while another start's machine is being set
    // up on a thread of its own (and where each thread has numbers of its own).
    if (seedDither_ && loaded_) {
        std::srand(SID_RANDOM_SEED);
        seedDither_ = false;
    }
    uint_least32_t made = loaded_ && !fade_.silent() ? engine_->player.play(out, samples) : 0;
    if (made < samples) std::memset(out + made, 0, (samples - made) * sizeof(int16_t));
    // y[n] = x[n] - x[n-1] + r y[n-1]: the chip's offset decays with the corner's time constant.
    const double r = 1.0 - 2.0 * std::numbers::pi * SID_DC_BLOCK_HZ / OUTPUT_RATE;
    for (uint_least32_t i = 0; i < made; ++i) {
        int c = static_cast<int>(i % OUTPUT_CHANNELS);
        double in = out[i];
        blockOut_[c] = in - blockIn_[c] + r * blockOut_[c];
        if (std::abs(blockOut_[c]) < 1e-6) blockOut_[c] = 0.0;  // no denormals after a long silence
        blockIn_[c] = in;
        out[i] = static_cast<int16_t>(std::clamp(std::lround(blockOut_[c] * SID_OUTPUT_GAIN), -32768L, 32767L));
    }
    fade_.apply(out, frames);
}

}  // namespace korvane::platform
