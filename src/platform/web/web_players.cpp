// The two players in the browser. The XM modules are mixed by libxmp here, at the desktop's rate
// and format, and pulled by the page's audio node (korvaneAudioRender); the intro's SID tune,
// which has no emulator in the browser, was rendered at build time by the desktop's own SID
// player (its fade in included) and is played by the page as a seamless loop. Both fade out as
// the desktop's players do.
#include <emscripten.h>
#include <xmp.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/fade_curve.h"
#include "platform/players.h"
#include "platform/web/web_players.h"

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

EM_JS(int, korvaneSidPrepare, (uint32_t size, uint32_t hash, int selector),
      { return Module.korvaneSid.prepare(size, hash, selector) ? 1 : 0; });
EM_JS(void, korvaneSidResume, (), { Module.korvaneSid.resume(); });
EM_JS(void, korvaneSidStop, (int fadeOutMs), { Module.korvaneSid.stop(fadeOutMs / 1000); });

// FNV-1a over the image: the page plays the rendering only for the tune it was made from.
uint32_t imageHash(const uint8_t* image, uint32_t size) {
    uint32_t h = 2166136261u;
    for (uint32_t i = 0; i < size; ++i) h = (h ^ image[i]) * 16777619u;
    return h;
}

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
    korvaneSidPrepare(size, imageHash(image, size), songSelector);
}

void resumeSidTune() { korvaneSidResume(); }
void warmUpSidPlayer() {}  // the browser plays the tune rendered beforehand
void stopSidTune() { korvaneSidStop(SID_FADE_OUT_MS); }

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
