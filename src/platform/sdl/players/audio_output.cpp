#include "platform/sdl/players/audio_output.h"

#ifndef _WIN32
#include <dlfcn.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/fade_curve.h"
#include "platform/players.h"

namespace korvane::platform {

namespace {
std::atomic<CallbackObserver> observer{nullptr};

// How long a stop waits at most for the audio thread to play the fade out (a healthy thread takes
// one buffer and the fade); past it the output closes anyway.
constexpr Uint64 FADE_WAIT_LIMIT_MS = 250;

#ifndef _WIN32
// ALSA reports every step of a failed open on stderr (a dozen lines without a sound card); the
// players say it once, in one line of their own.
extern "C" void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

void keepAlsaQuiet() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);  // loaded by SDL's ALSA driver, if in use
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(quietAlsa);
    dlclose(alsa);
}
#else
void keepAlsaQuiet() {}
#endif

// SDL's own audio messages (its disk driver's warning, for one) stay off stderr too; the others
// go where they went.
SDL_LogOutputFunction sdlLogOutput = nullptr;
void* sdlLogUserdata = nullptr;
void logOutsideAudio(void* userdata, int category, SDL_LogPriority priority, const char* message) {
    if (category != SDL_LOG_CATEGORY_AUDIO && sdlLogOutput) sdlLogOutput(userdata, category, priority, message);
}

// The one line about a sound output that cannot be had, the first time only.
void sayNoSound() {
    static bool said = false;
    if (said) return;
    said = true;
    std::fprintf(stderr, "korvane: no sound output (%s); the magazine goes on silently\n", SDL_GetError());
}
}  // namespace

bool startAudioSubsystem() {
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) return true;
    if (!sdlLogOutput) {
        SDL_LogGetOutputFunction(&sdlLogOutput, &sdlLogUserdata);
        SDL_LogSetOutputFunction(logOutsideAudio, sdlLogUserdata);
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        sayNoSound();
        return false;
    }
    keepAlsaQuiet();
    return true;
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
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) sayNoSound();
    return device;
}

void closeOutputFading(SDL_AudioDeviceID device, OutputFade& fade, int fadeOutMs, bool running) {
    if (device == 0) return;
    if (running) {
        // The fade begins with the next buffer the callback fills and ends within it or the one
        // after. SDL hands every buffer a callback has filled to the device, even one filled just
        // before the close, so once the fade is silent its last sample reaches the speaker.
        fade.fadeOut(framesOf(fadeOutMs));
        Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(fadeOutMs) + FADE_WAIT_LIMIT_MS;
        while (!fade.silent() && SDL_GetTicks64() < deadline) SDL_Delay(1);
    }
    SDL_PauseAudioDevice(device, 1);  // waits for a callback that is running; no more are made
    SDL_CloseAudioDevice(device);
}

void stopPlayersFading() {
    stopSidTune();
    playModule(nullptr, 0, 0);
}

void setCallbackObserver(CallbackObserver callback) { observer.store(callback); }

void callbackFinished() {
    CallbackObserver callback = observer.load(std::memory_order_relaxed);
    if (callback) callback();
}

}  // namespace korvane::platform
