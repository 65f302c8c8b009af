// The XM mixing: libxmp renders the module from memory, straight into the caller's buffer.
#include <xmp.h>

#include <cstring>

#include "platform/mixers/mixers.h"
#include "platform/players.h"

namespace korvane::platform {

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

}  // namespace korvane::platform
