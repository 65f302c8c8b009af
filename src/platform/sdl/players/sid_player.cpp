// The PSID player: libsidplayfp emulates the machine on SDL's audio thread, refilling each buffer
// in the callback. The main thread only starts, resumes and stops it.
#include <sidplayfp/SidConfig.h>
#include <sidplayfp/SidInfo.h>
#include <sidplayfp/SidTune.h>
#include <sidplayfp/SidTuneInfo.h>
#include <sidplayfp/builders/resid.h>
#include <sidplayfp/builders/residfp.h>
#include <sidplayfp/sidplayfp.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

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
    // A fresh machine for every start, so nothing of an earlier tune lingers in the emulation. The
    // library draws on the C library's random numbers while it builds the machine; seeding them
    // here makes a second start in a process sound exactly like the first.
    std::srand(SID_RANDOM_SEED);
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
        if (std::abs(blockOut_[c]) < 1e-6) blockOut_[c] = 0.0;  // no denormals after a long silence
        blockIn_[c] = in;
        out[i] = static_cast<int16_t>(std::clamp(std::lround(blockOut_[c] * SID_OUTPUT_GAIN), -32768L, 32767L));
    }
    fade_.apply(out, frames);
}

namespace {

// The first chip built in a process computes the emulation's tables: about half a second of work,
// longer than the program takes to its first frame. The warm-up builds one on a thread of its own;
// every start sets up its tune once the tables are ready. Set-up threads may still be waiting on
// them when the process ends, so the two are never destroyed.
std::mutex& warmUpLock = *new std::mutex;
std::shared_future<void>& tablesBuilt = *new std::shared_future<void>;

std::shared_future<void> warmUpStarted() {
    std::lock_guard<std::mutex> hold(warmUpLock);
    if (!tablesBuilt.valid()) {
        std::packaged_task<void()> build([] {
            ReSIDfpBuilder builder("warm-up");
            builder.create(1);
        });
        tablesBuilt = build.get_future().share();
        std::thread(std::move(build)).detach();  // the process may end while it runs
    }
    return tablesBuilt;
}

void showErrorBox(const char* text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text, sdlProgramWindow());
}

FailureReporter reportFailure = showErrorBox;

// One start of the tune. Its emulation is set up on a thread of its own while the output already
// runs (silent); the callback lets the tune sound, from its beginning, once it is ready. The player
// and the set-up thread share it, so a stop never waits for the set-up: the last of the two to let
// go frees it.
struct TuneStart {
    std::vector<uint8_t> image;
    int songSelector = 0;
    SidMixer mixer;
    std::atomic<bool> ready{false};
    // Under the output's lock: the callback has begun to render the tune; a stop has come.
    bool sounding = false;
    bool stopping = false;
};

std::shared_ptr<TuneStart> current;
SDL_AudioDeviceID device = 0;
// Starting and stopping come from the main thread; the program's end may stop from elsewhere.
std::mutex control;

void fillStream(void* userdata, Uint8* stream, int len) {
    auto* start = static_cast<TuneStart*>(userdata);
    if (!start->sounding && !start->stopping && start->ready.load(std::memory_order_acquire)) start->sounding = true;
    if (start->sounding)
        start->mixer.render(reinterpret_cast<int16_t*>(stream), len / (OUTPUT_CHANNELS * static_cast<int>(sizeof(int16_t))));
    else
        std::memset(stream, 0, static_cast<size_t>(len));
    callbackFinished();
}

void setUp(std::shared_ptr<TuneStart> start) {
    warmUpStarted().wait();
    if (start->mixer.load(start->image.data(), static_cast<uint32_t>(start->image.size()), start->songSelector))
        start->ready.store(true, std::memory_order_release);
}

void stopTune() {
    if (device == 0) return;
    SDL_LockAudioDevice(device);
    current->stopping = true;
    bool sounding = current->sounding;
    SDL_UnlockAudioDevice(device);
    // A tune that has not begun to sound stops at once; one that sounds fades out.
    closeOutputFading(device, current->mixer.fade(), SID_FADE_OUT_MS, sounding);
    device = 0;
    current.reset();
}

}  // namespace

void warmUpSidPlayer() { warmUpStarted(); }

void setSidFailureReporter(FailureReporter reporter) { reportFailure = reporter ? reporter : showErrorBox; }

bool sidOutputOpen() { return device != 0; }

bool sidTuneSounding() {
    std::lock_guard<std::mutex> hold(control);
    if (device == 0) return false;
    SDL_LockAudioDevice(device);
    bool sounding = current->sounding;
    SDL_UnlockAudioDevice(device);
    return sounding;
}

void startSidTune(const uint8_t* image, uint32_t size, int songSelector) {
    bool failed = false;
    std::string failure;  // copied: showing the box may set another error
    {
        std::lock_guard<std::mutex> hold(control);
        stopTune();
        if (!image || size == 0) return;
        // Only the tune's header is read here: an image that is no playable tune opens no output.
        SidTune check(image, size);
        if (!check.getStatus()) return;
        if (!startAudioSubsystem()) {
            failed = true;
            failure = SDL_GetError();
        } else {
            auto start = std::make_shared<TuneStart>();
            start->image.assign(image, image + size);
            start->songSelector = songSelector;
            device = openOutput(fillStream, start.get());  // stays paused until resumed
            if (device == 0) {
                failed = true;
                failure = SDL_GetError();
            } else {
                current = start;
                std::thread(setUp, std::move(start)).detach();
            }
        }
    }
    // Reported outside the lock: a display lost while the box shows ends the program, which
    // stops the players first.
    if (failed) reportFailure(failure.c_str());
}

void resumeSidTune() {
    std::lock_guard<std::mutex> hold(control);
    if (device != 0) SDL_PauseAudioDevice(device, 0);
}

void stopSidTune() {
    std::lock_guard<std::mutex> hold(control);
    stopTune();
}
