// The XM module player: libxmp mixes the module on SDL's audio thread, straight into the stream.
// The main thread only starts and stops it; while the output is open it touches nothing the
// callback uses but the fade's atomics, and closing the output waits for the callback.
#include <xmp.h>

#include <cstring>
#include <mutex>

#include "platform/players.h"
#include "platform/sdl/players/audio_output.h"

namespace korvane::platform {

namespace {

// Created on first use and never freed: the process may end while the output still runs.
ModuleMixer* mixer = nullptr;
SDL_AudioDeviceID device = 0;
// Starting and stopping come from the main thread; the program's end may stop from elsewhere.
std::mutex control;

void fillStream(void* userdata, Uint8* stream, int len) {
    static_cast<ModuleMixer*>(userdata)->render(reinterpret_cast<int16_t*>(stream),
                                                len / (OUTPUT_CHANNELS * static_cast<int>(sizeof(int16_t))));
    callbackFinished();
}

void stopModule() {
    // Returns once the callback has finished; none runs after it.
    if (device != 0) closeOutputFading(device, mixer->fade(), MODULE_FADE_OUT_MS, true);
    device = 0;
    if (mixer) mixer->unload();
}

}  // namespace

bool moduleOutputOpen() { return device != 0; }

int playModule(const uint8_t* image, uint32_t size, int source) {
    std::lock_guard<std::mutex> hold(control);
    stopModule();
    if (!image && size == 0 && source == 0) return 1;
    if (source != 1 || !image || size == 0) return 0;
    if (!mixer) mixer = new ModuleMixer();
    if (!mixer->load(image, size)) return 0;
    if (!startAudioSubsystem()) {
        mixer->unload();
        return 0;
    }
    device = openOutput(fillStream, mixer);
    if (device == 0) {
        mixer->unload();
        return 0;
    }
    SDL_PauseAudioDevice(device, 0);
    return 1;
}

}  // namespace korvane::platform
