// The XM module player: libxmp mixes the module on SDL's audio thread, straight into the stream.
// The main thread only starts and stops it; while the output is open it touches nothing the
// callback uses but the fade's atomics, and closing the output waits for the callback.
#include <xmp.h>

#include <cstring>
#include <mutex>

#include "platform/players.h"
#include "platform/sdl/players/audio_output.h"

ModuleMixer::ModuleMixer() : context_(xmp_create_context()) {}

ModuleMixer::~ModuleMixer() {
    unload();
    xmp_free_context(static_cast<xmp_context>(context_));
}

bool ModuleMixer::load(const uint8_t* image, uint32_t size) {
    unload();
    if (!image || size == 0) return false;
    auto context = static_cast<xmp_context>(context_);
    // libxmp copies what it needs; the image is only read.
    if (xmp_load_module_from_memory(context, image, static_cast<long>(size)) != 0) return false;
    if (xmp_start_player(context, OUTPUT_RATE, 0) != 0) {
        xmp_release_module(context);
        return false;
    }
    fade_.restart(framesOf(MODULE_FADE_IN_MS));
    loaded_ = true;
    return true;
}

void ModuleMixer::unload() {
    if (!loaded_) return;
    auto context = static_cast<xmp_context>(context_);
    xmp_end_player(context);
    xmp_release_module(context);
    loaded_ = false;
}

void ModuleMixer::render(int16_t* out, int frames) {
    int bytes = frames * OUTPUT_CHANNELS * static_cast<int>(sizeof(int16_t));
    // Loop argument 0: no end of song; after the last order the player goes on at the restart
    // position (libxmp takes the first order when the restart is not below the song length).
    if (!loaded_ || fade_.silent() || xmp_play_buffer(static_cast<xmp_context>(context_), out, bytes, 0) != 0)
        std::memset(out, 0, static_cast<size_t>(bytes));
    fade_.apply(out, frames);
}

int ModuleMixer::loopCount() const {
    if (!loaded_) return 0;
    xmp_frame_info info;
    xmp_get_frame_info(static_cast<xmp_context>(context_), &info);
    return info.loop_count;
}

int ModuleMixer::orderPosition() const {
    if (!loaded_) return 0;
    xmp_frame_info info;
    xmp_get_frame_info(static_cast<xmp_context>(context_), &info);
    return info.pos;
}

int ModuleMixer::durationMs() const {
    if (!loaded_) return 0;
    xmp_frame_info info;
    xmp_get_frame_info(static_cast<xmp_context>(context_), &info);
    return info.total_time;
}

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
