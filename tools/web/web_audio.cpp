// korvane-web-audio: the desktop players' mixing rendered to a file, for the web edition's tests,
// which hold the browser's sound to it sample for sample.
//
//   korvane-web-audio module N FRAMES FILE     the first FRAMES frames of tune N
//   korvane-web-audio sid FRAMES FILE          the first FRAMES frames of the intro's SID tune
//
// Both as the desktop's mixers make them from a fresh start: 16-bit stereo, raw.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "content/assets.h"
#include "content/content.h"
#include "platform/sdl/players/audio_output.h"

using namespace korvane::content;
using namespace korvane::platform;

namespace {

template <class Mixer>
int renderTo(Mixer& mixer, long frames, const std::string& path) {
    std::vector<int16_t> pcm(static_cast<size_t>(frames) * OUTPUT_CHANNELS);
    for (long at = 0; at < frames; at += OUTPUT_FRAMES)
        mixer.render(&pcm[static_cast<size_t>(at) * OUTPUT_CHANNELS], static_cast<int>(std::min<long>(OUTPUT_FRAMES, frames - at)));
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * 2));
    return out ? 0 : 1;
}

int renderModule(int tune, long frames, const std::string& path) {
    if (tune < 1 || tune > TUNE_COUNT || frames <= 0) return 2;
    ModuleMixer mixer;
    if (!mixer.load(TuneModules[tune].data, TuneModules[tune].size)) {
        std::fprintf(stderr, "korvane-web-audio: tune %d is no module\n", tune);
        return 1;
    }
    return renderTo(mixer, frames, path);
}

int renderSid(long frames, const std::string& path) {
    const uint8_t* image = IntroSidTune.data;
    const uint32_t size = IntroSidTune.size;
    if (!image || size < 0x12 || frames <= 0) {
        std::fprintf(stderr, "korvane-web-audio: the issue has no SID tune\n");
        return 1;
    }
    // The intro plays the tune's own start song (header word 0x10, counted from 1).
    const int selector = std::max((image[0x10] << 8 | image[0x11]) - 1, 0);
    SidMixer mixer;
    if (!mixer.load(image, size, selector)) {
        std::fprintf(stderr, "korvane-web-audio: %s\n", mixer.error());
        return 1;
    }
    return renderTo(mixer, frames, path);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "sid" && argc == 4) return renderSid(std::atol(argv[2]), argv[3]);
    if (mode == "module" && argc == 5) return renderModule(std::atoi(argv[2]), std::atol(argv[3]), argv[4]);
    std::fprintf(stderr, "usage: korvane-web-audio module N FRAMES FILE | sid FRAMES FILE\n");
    return 2;
}
