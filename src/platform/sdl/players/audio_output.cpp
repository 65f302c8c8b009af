#include "platform/sdl/players/audio_output.h"

#include <atomic>

namespace {
std::atomic<CallbackObserver> observer{nullptr};
}

bool startAudioSubsystem() {
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) return true;
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

SDL_AudioDeviceID openOutput(SDL_AudioCallback callback, void* userdata) {
    SDL_AudioSpec want{};
    want.freq = OUTPUT_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = OUTPUT_CHANNELS;
    want.samples = OUTPUT_FRAMES;
    want.callback = callback;
    want.userdata = userdata;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to what the device takes, so the callbacks always render
    // the players' own format straight into the stream. A device opens paused.
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

void setCallbackObserver(CallbackObserver callback) { observer.store(callback); }

void callbackFinished() {
    CallbackObserver callback = observer.load(std::memory_order_relaxed);
    if (callback) callback();
}
