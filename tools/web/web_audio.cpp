// korvane-web-audio: the web edition's audio made by the desktop's own players.
//
//   korvane-web-audio sid OUTDIR               writes OUTDIR/intro-sid.wav and OUTDIR/intro-sid.json
//   korvane-web-audio module N FRAMES FILE     the first FRAMES frames of tune N as the desktop
//                                              player mixes them (16-bit stereo, raw), for tests
//
// sid: the intro's tune with the desktop's SID player (the same emulation and settings, the tune's
// own start song), for the browser, which has no SID emulator, with the point where it repeats so
// the page can play it as a seamless loop.
// The rendering starts at power-on; the loop runs from LOOP_FROM_SECONDS to the first point after it where
// the music comes round again, found by comparing the sound's envelopes in four bands. The emulated oscillators
// and filters do not come back to the very same state, so the last half second before the loop's
// end is blended into the sound before its start: the jump back lands on the samples that follow.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "content/assets.h"
#include "content/content.h"
#include "platform/sdl/players/audio_output.h"

namespace {

constexpr int RATE = OUTPUT_RATE;
constexpr int RENDER_SECONDS = 150;
constexpr int LOOP_FROM_SECONDS = 8;       // past the tune's first bars
constexpr int SHORTEST_LOOP_SECONDS = 4;
constexpr int COMPARED_SECONDS = 24;        // envelope stretch compared for each candidate
constexpr int ENVELOPE_RATE = 200;          // envelope values per second
constexpr int BLEND_FRAMES = RATE / 2;      // half a second

uint32_t imageHash(const uint8_t* image, uint32_t size) {
    uint32_t h = 2166136261u;
    for (uint32_t i = 0; i < size; ++i) h = (h ^ image[i]) * 16777619u;
    return h;
}

bool writeWav(const std::string& path, const std::vector<int16_t>& samples) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(OUTPUT_CHANNELS);
    u32(RATE);
    u32(RATE * OUTPUT_CHANNELS * 2);
    u16(OUTPUT_CHANNELS * 2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
    return static_cast<bool>(out);
}

}  // namespace

int renderModule(int tune, long frames, const std::string& path) {
    if (tune < 1 || tune > TUNE_COUNT || frames <= 0) return 2;
    ModuleMixer mixer;
    if (!mixer.load(TuneModules[tune].data, TuneModules[tune].size)) {
        std::fprintf(stderr, "korvane-web-audio: tune %d is no module\n", tune);
        return 1;
    }
    std::vector<int16_t> pcm(static_cast<size_t>(frames) * OUTPUT_CHANNELS);
    for (long at = 0; at < frames; at += OUTPUT_FRAMES)
        mixer.render(&pcm[static_cast<size_t>(at) * OUTPUT_CHANNELS], static_cast<int>(std::min<long>(OUTPUT_FRAMES, frames - at)));
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * 2));
    return out ? 0 : 1;
}

int renderSid(const std::string& dir) {
    const uint8_t* image = IntroSidTune.data;
    const uint32_t size = IntroSidTune.size;
    if (!image || size < 0x12) {
        std::fprintf(stderr, "korvane-web-audio: the issue has no SID tune\n");
        return 1;
    }
    // The intro plays the tune's own start song (header word 0x10, counted from 1).
    const int selector = std::max((image[0x10] << 8 | image[0x11]) - 1, 0);
    const uint32_t hash = imageHash(image, size);
    const std::string json = dir + "/intro-sid.json";
    char stamp[128];
    std::snprintf(stamp, sizeof stamp, "\"size\": %u, \"hash\": %u, \"selector\": %d", size, hash, selector);
    {
        std::ifstream old(json);
        std::string text((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
        if (text.find(stamp) != std::string::npos) return 0;  // already rendered from this tune
    }

    SidMixer mixer;
    if (!mixer.load(image, size, selector)) {
        std::fprintf(stderr, "korvane-web-audio: %s\n", mixer.error());
        return 1;
    }
    const size_t frames = static_cast<size_t>(RENDER_SECONDS) * RATE;
    std::vector<int16_t> pcm(frames * OUTPUT_CHANNELS);
    for (size_t at = 0; at < frames; at += OUTPUT_FRAMES)
        mixer.render(&pcm[at * OUTPUT_CHANNELS], static_cast<int>(std::min<size_t>(OUTPUT_FRAMES, frames - at)));

    // Envelopes: the mean absolute level of the mono sum per 1/200 s in four bands (below 250 Hz,
    // to 1 kHz, to 4 kHz, above), as logarithms. One envelope of the whole sum cannot tell the
    // tune's loop from any other stretch over the same beat when the voices sound without gaps;
    // the bands follow the bass, the chords and the melody apart.
    const int hop = RATE / ENVELOPE_RATE;
    const size_t points = frames / hop;
    constexpr int BANDS = 4;
    const double corners[BANDS - 1] = {250.0, 1000.0, 4000.0};
    double pole[BANDS - 1], low[BANDS - 1] = {};
    for (int b = 0; b < BANDS - 1; ++b) pole[b] = std::exp(-2.0 * 3.141592653589793 * corners[b] / RATE);
    std::vector<double> env(points * BANDS);
    for (size_t i = 0; i < points; ++i) {
        double sum[BANDS] = {};
        for (int k = 0; k < hop; ++k) {
            const size_t f = i * hop + k;
            const double v = static_cast<double>(pcm[2 * f]) + pcm[2 * f + 1];
            double below = 0.0;
            for (int b = 0; b < BANDS - 1; ++b) {
                low[b] = (1.0 - pole[b]) * v + pole[b] * low[b];
                sum[b] += std::fabs(low[b] - below);
                below = low[b];
            }
            sum[BANDS - 1] += std::fabs(v - below);
        }
        for (int b = 0; b < BANDS; ++b) env[i * BANDS + b] = std::log1p(sum[b] / hop);
    }
    const size_t from = LOOP_FROM_SECONDS * ENVELOPE_RATE, span = COMPARED_SECONDS * ENVELOPE_RATE;
    std::vector<double> diff;
    const size_t shortest = SHORTEST_LOOP_SECONDS * ENVELOPE_RATE;
    for (size_t lag = shortest; from + lag + span <= points; ++lag) {
        double d = 0;
        for (size_t i = from * BANDS; i < (from + span) * BANDS; ++i) d += std::fabs(env[i] - env[i + lag * BANDS]);
        diff.push_back(d);
    }
    if (diff.empty()) return 1;
    double meanDiff = 0;
    for (double d : diff) meanDiff += d / diff.size();
    // Every multiple of the loop matches as well: the shortest lag within a hair of the best.
    const double least = *std::min_element(diff.begin(), diff.end());
    size_t bestLag = shortest;
    for (size_t k = 0; k < diff.size(); ++k)
        if (diff[k] <= least * 1.05 + 1e-9) {
            bestLag = shortest + k;
            break;
        }
    const size_t loopStart = from * hop;
    const size_t loopEnd = loopStart + bestLag * hop;

    pcm.resize(loopEnd * OUTPUT_CHANNELS);
    for (int f = 0; f < BLEND_FRAMES; ++f) {
        const double w = static_cast<double>(f + 1) / BLEND_FRAMES;  // towards what follows the jump
        const size_t at = loopEnd - BLEND_FRAMES + f, before = loopStart - BLEND_FRAMES + f;
        for (int c = 0; c < 2; ++c) {
            double v = (1 - w) * pcm[2 * at + c] + w * pcm[2 * before + c];
            pcm[2 * at + c] = static_cast<int16_t>(std::lround(std::clamp(v, -32768.0, 32767.0)));
        }
    }
    if (!writeWav(dir + "/intro-sid.wav", pcm)) {
        std::fprintf(stderr, "korvane-web-audio: cannot write %s/intro-sid.wav\n", dir.c_str());
        return 1;
    }
    std::ofstream out(json);
    out << "{\"file\": \"intro-sid.opus\", \"rate\": " << RATE << ", \"frames\": " << loopEnd
        << ", \"loopStart\": " << loopStart << ", \"loopEnd\": " << loopEnd 
        << ", " << stamp << "}\n";
    std::printf("intro tune: loop of %.3f s from %.3f s (envelope difference %.2f of the mean)\n",
                static_cast<double>(loopEnd - loopStart) / RATE, static_cast<double>(loopStart) / RATE,
                diff[bestLag - shortest] / meanDiff);
    return out ? 0 : 1;
}

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "sid" && argc == 3) return renderSid(argv[2]);
    if (mode == "module" && argc == 5) return renderModule(std::atoi(argv[2]), std::atol(argv[3]), argv[4]);
    std::fprintf(stderr, "usage: korvane-web-audio sid OUTDIR | module N FRAMES FILE\n");
    return 2;
}
