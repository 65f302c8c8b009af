// Renders the tunes with the players' mixers, plainly from their start, as raw interleaved
// 16-bit stereo at 44.1 kHz: the reference the video tests hold korvane-shot's sound to.
//
//   korvane-mixer-render sid SAMPLE_FRAMES FILE        the intro tune (its start song)
//   korvane-mixer-render module N SAMPLE_FRAMES FILE   tune N (1..4)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/assets.h"
#include "platform/mixers/mixers.h"

namespace {

constexpr int INTRO_SONG_SELECTOR = 2;
// Rendered in pieces of another length than a video frame's 735, so that the comparison also
// shows that the pieces' length does not change the sound.
constexpr int PIECE = 1024;

template <typename Mixer>
bool renderTo(Mixer& mixer, long frames, const char* path) {
    FILE* out = std::fopen(path, "wb");
    if (!out) return false;
    std::vector<int16_t> piece(PIECE * OUTPUT_CHANNELS);
    bool ok = true;
    for (long done = 0; done < frames && ok; done += PIECE) {
        int n = static_cast<int>(std::min<long>(PIECE, frames - done));
        mixer.render(piece.data(), n);
        ok = std::fwrite(piece.data(), sizeof(int16_t), static_cast<size_t>(n) * OUTPUT_CHANNELS, out) ==
             static_cast<size_t>(n) * OUTPUT_CHANNELS;
    }
    return std::fclose(out) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::string what = argc > 1 ? argv[1] : "";
    if (what == "sid" && argc == 4) {
        SidMixer mixer;
        if (!mixer.load(IntroSidTune.data, IntroSidTune.size, INTRO_SONG_SELECTOR)) return 1;
        return renderTo(mixer, std::atol(argv[2]), argv[3]) ? 0 : 1;
    }
    if (what == "module" && argc == 5) {
        int n = std::atoi(argv[2]);
        ModuleMixer mixer;
        if (n < 1 || n > 4 || !mixer.load(TuneModules[n].data, TuneModules[n].size)) return 1;
        return renderTo(mixer, std::atol(argv[3]), argv[4]) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: korvane-mixer-render sid FRAMES FILE | module N FRAMES FILE\n");
    return 2;
}
