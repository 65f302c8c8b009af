// The intro's SID tune in the browser: the desktop's own SID mixing (libsidplayfp, the DC blocker,
// the gain, the fades), built as a WebAssembly module of its own that the page's audio worklet
// runs on the audio thread. The worklet hands it the tune's image, asks for each block of output
// and passes on the stop; nothing here knows the browser.
#include <sidplayfp/builders/residfp.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/mixers/mixers.h"
#include "platform/players.h"

namespace korvane::platform {

namespace {

// The emulation renders in the desktop output's blocks: libsidplayfp clocks the machine in steps of
// a few thousand cycles and overruns a request for fewer frames than one step makes (a 128-frame
// block, the worklet's, writes out of bounds). The worklet's smaller blocks are served from it.
constexpr int RENDER_FRAMES = 1024;
constexpr int MAX_BLOCK_FRAMES = RENDER_FRAMES;

std::unique_ptr<SidMixer> mixer;
int16_t rendered[RENDER_FRAMES * OUTPUT_CHANNELS];
int renderedAt = RENDER_FRAMES;  // frames of `rendered` already handed out
int16_t block[MAX_BLOCK_FRAMES * OUTPUT_CHANNELS];

}  // namespace

extern "C" {

// Room for an image the worklet copies in before sidLoad.
__attribute__((export_name("sidAllocate"))) uint8_t* sidAllocate(uint32_t size) {
    return static_cast<uint8_t*>(std::malloc(size));
}
__attribute__((export_name("sidRelease"))) void sidRelease(uint8_t* image) { std::free(image); }

// Builds the emulation once with no tune: the first chip computes the emulation's tables, which
// takes a good part of a second; done before the click, the tune then starts at once.
__attribute__((export_name("sidWarmUp"))) void sidWarmUp() {
    ReSIDfpBuilder builder("warm-up");
    builder.create(1);
}

// A fresh machine for the tune (the mixer keeps its own copy of the image); 0 when it is no
// playable tune.
__attribute__((export_name("sidLoad"))) int sidLoad(const uint8_t* image, uint32_t size, int songSelector) {
    mixer = std::make_unique<SidMixer>();
    renderedAt = RENDER_FRAMES;
    if (mixer->load(image, size, songSelector)) return 1;
    mixer.reset();
    return 0;
}

// The next `frames` stereo frames, 16-bit interleaved; silence once a stop has faded out.
__attribute__((export_name("sidRender"))) const int16_t* sidRender(int frames) {
    if (frames > MAX_BLOCK_FRAMES) frames = MAX_BLOCK_FRAMES;
    for (int at = 0; at < frames;) {
        if (renderedAt == RENDER_FRAMES) {
            if (mixer) mixer->render(rendered, RENDER_FRAMES);
            else std::fill(std::begin(rendered), std::end(rendered), int16_t{0});
            renderedAt = 0;
        }
        int take = std::min(frames - at, RENDER_FRAMES - renderedAt);
        std::copy_n(rendered + renderedAt * OUTPUT_CHANNELS, take * OUTPUT_CHANNELS, block + at * OUTPUT_CHANNELS);
        renderedAt += take;
        at += take;
    }
    if (mixer && mixer->fade().silent()) mixer.reset();
    return block;
}

__attribute__((export_name("sidStop"))) void sidStop() {
    if (mixer) mixer->fade().fadeOut(framesOf(SID_FADE_OUT_MS));
}

}  // extern "C"

}  // namespace korvane::platform
