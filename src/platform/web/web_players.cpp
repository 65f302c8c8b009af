// The two players in the browser. The XM modules are mixed by libxmp here, at the desktop's rate
// and format, and pulled by the page (korvaneAudioRender), which hands the blocks to its audio
// worklet; the intro's SID tune is emulated on the audio thread itself, by the desktop's own SID
// mixing built as a module of its own (worklet/sid_voice.cpp): this side only hands the page the
// tune and passes on resume and stop. Both fade in and out as the desktop's players do.
#include <emscripten.h>
#include <xmp.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/fade_curve.h"
#include "platform/players.h"
#include "platform/web/web_players.h"

namespace korvane::platform {

namespace {

constexpr int MAX_RENDER_FRAMES = 16384;

// One module being mixed: the one playing, or the one fading out after a stop.
struct ModuleVoice {
    xmp_context context = nullptr;
    bool loaded = false;
    OutputFade fade;

    void unload() {
        if (!loaded) return;
        xmp_end_player(context);
        xmp_release_module(context);
        loaded = false;
    }
};

ModuleVoice voices[2];
int playing = -1;  // index of the playing voice, -1 when none
int16_t mixed[MAX_RENDER_FRAMES * OUTPUT_CHANNELS];
int16_t scratch[MAX_RENDER_FRAMES * OUTPUT_CHANNELS];

// What the tests read: the first samples of the latest module exactly as libxmp made them.
std::vector<int16_t> captured;
size_t captureLimit = 0;

// Renders `frames` of a voice into scratch; a voice whose stop has faded to silence is released.
bool renderVoice(ModuleVoice& v, int frames) {
    if (!v.loaded) return false;
    int bytes = frames * OUTPUT_CHANNELS * static_cast<int>(sizeof(int16_t));
    if (xmp_play_buffer(v.context, scratch, bytes, 0) != 0) std::memset(scratch, 0, static_cast<size_t>(bytes));
    v.fade.apply(scratch, frames);
    if (v.fade.silent()) v.unload();
    return true;
}

// The page copies the image for the audio thread.
EM_JS(void, korvaneSidStart, (const uint8_t* image, uint32_t size, int selector),
      { Module.korvaneSid.start(HEAPU8.slice(image, image + size), selector); });
EM_JS(void, korvaneSidResume, (), { Module.korvaneSid.resume(); });
EM_JS(void, korvaneSidStop, (), { Module.korvaneSid.stop(); });

}  // namespace

int playModule(const uint8_t* image, uint32_t size, int source) {
    if (playing >= 0) voices[playing].fade.fadeOut(framesOf(MODULE_FADE_OUT_MS));
    playing = -1;
    if (!image && size == 0 && source == 0) return 1;
    if (source != 1 || !image || size == 0) return 0;
    // The other voice takes the new module; one still fading there is cut short.
    int index = 0;
    if (voices[0].loaded && !voices[1].loaded) index = 1;
    else if (voices[0].loaded && voices[1].loaded) index = 0;
    ModuleVoice& v = voices[index];
    v.unload();
    if (!v.context) v.context = xmp_create_context();
    if (xmp_load_module_from_memory(v.context, image, static_cast<long>(size)) != 0) return 0;
    if (xmp_start_player(v.context, OUTPUT_RATE, 0) != 0) {
        xmp_release_module(v.context);
        return 0;
    }
    v.loaded = true;
    v.fade.restart(framesOf(MODULE_FADE_IN_MS));
    playing = index;
    captured.clear();
    return 1;
}

void startSidTune(const uint8_t* image, uint32_t size, int songSelector) {
    stopSidTune();
    if (!image || size == 0) return;
    korvaneSidStart(image, size, songSelector);
}

void resumeSidTune() { korvaneSidResume(); }
void warmUpSidPlayer() {}  // the page's audio worklet builds the emulation's tables at load
void stopSidTune() { korvaneSidStop(); }

extern "C" {

// The next `frames` stereo frames of the module mix, 16-bit interleaved; the page's audio node
// calls it for every buffer it hands to the browser.
EMSCRIPTEN_KEEPALIVE const int16_t* korvaneAudioRender(int frames) {
    frames = std::clamp(frames, 0, MAX_RENDER_FRAMES);
    int samples = frames * OUTPUT_CHANNELS;
    std::fill(mixed, mixed + samples, 0);
    for (int i = 0; i < 2; ++i) {
        if (!renderVoice(voices[i], frames)) continue;
        if (i == playing && captured.size() < captureLimit) {
            size_t take = std::min(captureLimit - captured.size(), static_cast<size_t>(samples));
            captured.insert(captured.end(), scratch, scratch + take);
        }
        for (int s = 0; s < samples; ++s) mixed[s] = static_cast<int16_t>(std::clamp(mixed[s] + scratch[s], -32768, 32767));
    }
    return mixed;
}

// Tests: keep the first `frames` frames of every module started from now on.
EMSCRIPTEN_KEEPALIVE void korvaneCaptureModule(int frames) {
    captureLimit = static_cast<size_t>(std::max(frames, 0)) * OUTPUT_CHANNELS;
    captured.clear();
}
EMSCRIPTEN_KEEPALIVE const int16_t* korvaneCapturedSamples() { return captured.data(); }
EMSCRIPTEN_KEEPALIVE int korvaneCapturedCount() { return static_cast<int>(captured.size()); }

}  // extern "C"

}  // namespace korvane::platform
