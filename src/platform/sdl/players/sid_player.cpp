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
#include "platform/sdl/players/message_box.h"

namespace korvane::platform {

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

namespace {
bool warmUpWanted = false;   // main thread only
bool warmUpAllowed = false;
}  // namespace

void warmUpSidPlayer() {
    warmUpWanted = true;
    if (warmUpAllowed) warmUpStarted();
}

void allowSidWarmUp() {
    warmUpAllowed = true;
    if (warmUpWanted) warmUpStarted();
}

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

}  // namespace korvane::platform
